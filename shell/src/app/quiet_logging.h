#pragma once

namespace vask::app {

// Routes Qt's and the web engine's log output through the terminal filter (config/log_filter.h).
// Installed before the application object, so the engine's start-up output is filtered too.
void installLogFilter(bool verbose);

}  // namespace vask::app
