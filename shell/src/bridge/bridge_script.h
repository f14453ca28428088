#pragma once
#include <QString>

namespace vask::bridge {

// The script injected into the page's main world at document creation. It installs the two
// globals, __VASK_INTERNALS__ (invoke, transformCallback, metadata) and __VASK__ (core.invoke,
// event.listen/unlisten/emit), before any page script runs. Calls made before the channel is
// connected are queued and sent once it is.
QString bridgeScriptSource();

}  // namespace vask::bridge
