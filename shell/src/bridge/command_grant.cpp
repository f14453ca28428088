#include "bridge/command_grant.h"

#include <array>

#include "config/app_identity.h"

namespace vask::bridge {

CommandGrant CommandGrant::forMainWindow(bool includeTestCommands) {
  CommandGrant grant;
  static constexpr std::array kGranted = {
      "plugin:apple-signin|is_supported",
      "plugin:apple-signin|sign_in",
      "plugin:web-auth|is_supported",
      "plugin:web-auth|start",
      "plugin:event|listen",
      "plugin:event|unlisten",
      "plugin:event|emit",
      "plugin:event|emit_to",
  };
  for (const char* command : kGranted) grant.allow(command);
  if (includeTestCommands) {
    for (const char* command : {"plugin:__test|trigger_menu", "plugin:__test|resize", "plugin:__test|window_size"}) {
      grant.allow(command);
    }
  }
  return grant;
}

bool CommandGrant::allows(std::string_view windowLabel, std::string_view command) const {
  return windowLabel == config::kMainWindowLabel && commands_.find(command) != commands_.end();
}

}  // namespace vask::bridge
