#pragma once

namespace vask::app {

// The shell's single start routine: start crash reporting and the panic hook, install the
// platform services in order, build the window and menu, register the own command families, run
// the event loop until Quit. Returns the process exit code.
int run(int argc, char** argv);

}  // namespace vask::app
