#include <gtest/gtest.h>

#include "bridge/command_grant.h"

using vask::bridge::CommandGrant;

TEST(CommandGrant, MainWindowGetsExactlyTheListedCommands) {
  const auto grant = CommandGrant::forMainWindow(false);
  struct Case {
    const char* command;
    bool allowed;
  };
  const Case cases[] = {
      {"plugin:apple-signin|sign_in", true},
      {"plugin:web-auth|start", true},
      {"plugin:http|fetch", true},
      {"plugin:http|fetch_cancel_body", true},
      {"plugin:store|load", true},
      {"plugin:store|get_store", true},
      {"plugin:store|reload", true},
      {"plugin:updater|download_and_install", true},
      {"plugin:process|restart", true},
      {"plugin:notification|is_permission_granted", true},
      {"plugin:notification|list_channels", true},
      {"plugin:opener|open_url", true},
      {"plugin:opener|reveal_item_in_dir", true},
      {"plugin:deep-link|get_current", true},
      {"plugin:event|emit_to", true},
      {"plugin:app|version", true},
      {"plugin:window|start_dragging", true},
      {"plugin:window|set_focus", true},
      {"plugin:resources|close", true},
      // Deliberately absent.
      {"plugin:process|exit", false},
      {"plugin:opener|open_path", false},
      {"plugin:window|minimize", false},
      {"plugin:window|close", false},
      {"plugin:window|set_title", false},
      {"plugin:fs|read_file", false},
      {"plugin:shell|execute", false},
      {"plugin:store|load ", false},
      {"PLUGIN:store|load", false},
      {"plugin:store|", false},
      {"plugin:__test|resize", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(grant.allows("main", c.command), c.allowed) << c.command;
}

TEST(CommandGrant, OtherWindowsGetNothing) {
  const auto grant = CommandGrant::forMainWindow(true);
  for (const char* label : {"", "Main", "settings", "main "}) {
    EXPECT_FALSE(grant.allows(label, "plugin:app|version")) << label;
  }
}

TEST(CommandGrant, TestCommandsOnlyInTestBuilds) {
  EXPECT_TRUE(CommandGrant::forMainWindow(true).allows("main", "plugin:__test|minimize"));
  EXPECT_FALSE(CommandGrant::forMainWindow(false).allows("main", "plugin:__test|minimize"));
  for (const auto& command : CommandGrant::forMainWindow(false).commands()) {
    EXPECT_EQ(command.find("__test"), std::string::npos) << command;
  }
}
