/*
 * Builds the set of full command names the window "main" may call by expanding a table of families
 * into "plugin:<family>|<command>" strings, and answers membership queries against that set. The
 * router checks it after finding a handler, so a command runs only when it is both registered and
 * granted. Test commands are added only when the caller asks for them.
 */
#include "bridge/command_grant.h"

#include <initializer_list>
#include <utility>

#include "config/app_identity.h"

namespace vask::bridge {

namespace {

// One family with the bare command names it contributes; allowFamily adds the prefix and the
// separator.
struct FamilyGrant {
  const char* family;
  std::initializer_list<const char*> commands;
};

// The whole grant of the window "main". Families no service of this build registers (web views,
// menus, tray icons, images, paths) stay listed: their commands answer "not found" instead.
// Not granted on purpose: process exit, opening a file path, opening a URL with a chosen program.
const std::initializer_list<FamilyGrant> kMainWindowGrant = {
    {"apple-signin", {"is_supported", "sign_in"}},
    {"web-auth", {"is_supported", "start"}},
    // The HTTP client; every request is also checked against the URL scope.
    {"http", {"fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body"}},
    {"store",
     {"load", "get_store", "set", "get", "has", "delete", "clear", "reset", "keys", "values", "entries", "length",
      "reload", "save"}},
    {"updater", {"check", "download", "install", "download_and_install"}},
    {"process", {"restart"}},
    {"notification",
     {"is_permission_granted", "request_permission", "permission_state", "check_permissions", "notify", "show",
      "batch", "cancel", "get_pending", "get_active", "remove_active", "register_action_types", "register_listener",
      "create_channel", "delete_channel", "list_channels"}},
    // URLs within the opener scope only.
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"deep-link", {"get_current"}},
    {"event", {"listen", "unlisten", "emit", "emit_to"}},
    {"app", {"name", "version", "identifier", "bundle_type", "framework_version", "register_listener", "remove_listener"}},
    {"window",
     {"get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size", "outer_size",
      "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable",
      "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled", "is_always_on_top", "title",
      "theme", "current_monitor", "primary_monitor", "monitor_from_point", "available_monitors", "cursor_position",
      "toggle_maximize", "maximize", "unmaximize", "start_dragging", "start_resize_dragging", "unminimize", "show",
      "set_focus"}},
    {"webview",
     {"get_all_webviews", "create_webview_window", "webview_position", "webview_size", "webview_show",
      "webview_hide", "webview_close", "internal_toggle_devtools"}},
    {"menu",
     {"new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup", "create_default",
      "set_as_app_menu", "set_as_window_menu", "text", "set_text", "is_enabled", "set_enabled", "set_accelerator",
      "is_checked", "set_checked", "set_icon"}},
    {"tray",
     {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title", "set_visible",
      "set_icon_as_template", "set_show_menu_on_left_click"}},
    {"image", {"new", "from_bytes", "from_path", "rgba", "size"}},
    {"path", {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute"}},
    {"resources", {"close"}},
};

// The "__test" family, granted only when forMainWindow is called with includeTestCommands set.
const FamilyGrant kTestGrant = {
    "__test", {"trigger_menu", "resize", "window_size", "minimize", "process_id", "hide_windows", "auth_sheet", "close_auth_sheet", "grab_screen"}};

// For example, family "http" and command "fetch" become "plugin:http|fetch", the same form the
// router registers handlers under.
void allowFamily(CommandGrant& grant, const FamilyGrant& family) {
  for (const char* command : family.commands) {
    grant.allow(std::string("plugin:") + family.family + "|" + command);
  }
}

}  // namespace

// A name listed twice collapses in the set, since only membership matters.
CommandGrant CommandGrant::forMainWindow(bool includeTestCommands) {
  CommandGrant grant;
  for (const auto& family : kMainWindowGrant) allowFamily(grant, family);
  if (includeTestCommands) allowFamily(grant, kTestGrant);
  return grant;
}

bool CommandGrant::allows(std::string_view windowLabel, std::string_view command) const {
  // Any label other than the main window's is refused whatever the command. The transparent
  // comparator lets a string_view be looked up without building a std::string.
  return windowLabel == config::kMainWindowLabel && commands_.find(command) != commands_.end();
}

}  // namespace vask::bridge
