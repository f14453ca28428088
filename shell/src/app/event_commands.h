#pragma once
#include "app/shell_runtime.h"

namespace vask::app {

// The "event" family: listen, unlisten, emit and emit_to between the page and the shell.
void registerEventCommands(ShellRuntime& runtime);

// True for names like "menu-check-for-updates" or "vask:auth": letters, digits, '-', '_', ':', '/'.
bool isValidEventName(std::string_view name);

}  // namespace vask::app
