#pragma once
#include "app/shell_runtime.h"

namespace vask::app {

// The "app" family: name, version, identifier, bundle type and the framework's version, plus
// listener registration (this shell has no application events to deliver, so listeners stay quiet).
void registerAppCommands(ShellRuntime& runtime);

// The "resources" family: closing a handle the page holds (an open store, a request, a body).
void registerResourceCommands(ShellRuntime& runtime);

// The "process" family: restart after the event loop ends; exit exists but is not granted.
void registerProcessCommands(ShellRuntime& runtime);

}  // namespace vask::app
