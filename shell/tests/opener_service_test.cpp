// Showing an item in its folder: only items inside the application's own folders, after links
// are resolved; everything else gets one answer, whether or not anything is there.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "bridge/command_grant.h"
#include "bridge/command_router.h"
#include "opener/opener_service.h"
#include "config/app_identity.h"

using namespace vask;
using nlohmann::json;

// Builds a temporary tree with a data folder, a downloads folder, an outside folder, and a
// directory link from inside data to the outside folder. The opener commands are registered on a
// router with a SystemOpener whose reveal callback only records the path it gets. Each case goes
// through router.dispatch as a reveal_item_in_dir command. The reply fills an optional, and no
// reply at all counts as the failure "no answer". Only the three existing items inside the two
// folders reach the recorder, and the first of them is recorded as the canonical path of
// report.csv.
TEST(OpenerService, RevealsOnlyItemsInsideTheApplicationsFolders) {
  QTemporaryDir base;
  namespace fs = std::filesystem;
  const fs::path root = base.path().toStdString();
  fs::create_directories(root / "data" / "exports");
  fs::create_directories(root / "downloads");
  fs::create_directories(root / "elsewhere");
  std::ofstream(root / "data" / "exports" / "report.csv") << "x";
  std::ofstream(root / "downloads" / "statement.pdf") << "x";
  std::ofstream(root / "elsewhere" / "secret.txt") << "x";
  // A path that starts under data can resolve through this link into elsewhere, and it must still
  // be refused.
  fs::create_directory_symlink(root / "elsewhere", root / "data" / "link-out");

  std::vector<QString> revealed;
  bridge::CommandRouter router(bridge::CommandGrant::forMainWindow(false));
  // Opening always succeeds and revealing records its argument, so revealed holds exactly the
  // requests that passed every check.
  opener::SystemOpener system{[](const QUrl&) { return true; },
                              [&](const QString& path) {
                                revealed.push_back(path);
                                return true;
                              }};
  const QString data = QString::fromStdString((root / "data").string());
  const QString downloads = QString::fromStdString((root / "downloads").string());
  // The test expects no value back, which here means both folders were registered.
  ASSERT_FALSE(opener::registerOpenerCommands(router, system, {data, downloads}).has_value());

  auto reveal = [&](const std::string& path) {
    std::optional<std::pair<bool, std::string>> out;
    // Sent as the main window from the application's own origin, with the path as a JSON argument.
    router.dispatch("main", vask::config::kAppOrigin, "plugin:opener|reveal_item_in_dir", json({{"path", path}}).dump(),
                    bridge::CommandReply([&](bool ok, std::string payload) { out.emplace(ok, payload); }));
    // This reads out right after dispatch, so it relies on the reply coming before dispatch
    // returns.
    return out.value_or(std::make_pair(false, std::string("no answer")));
  };
  const std::string outside = "only items in the application's data or download folder can be shown";
  struct Case {
    std::string path;
    std::string error;  // empty: shown
  } cases[] = {
      {(root / "data" / "exports" / "report.csv").string(), ""},
      {(root / "data").string(), ""},
      {(root / "downloads" / "statement.pdf").string(), ""},
      {(root / "data" / "exports" / "missing.csv").string(), "there is nothing at that path"},
      // Outside: the same answer for what exists and for what does not.
      {(root / "elsewhere" / "secret.txt").string(), outside},
      {(root / "elsewhere" / "missing.txt").string(), outside},
      {"/etc/passwd", outside},
      {(root / "data" / ".." / "elsewhere" / "secret.txt").string(), outside},
      {(root / "data" / "link-out" / "secret.txt").string(), outside},
      {(root / "data-sibling" / "x").string(), outside},
      {"data/exports/report.csv", "`path` must be an absolute path"},
  };
  for (const auto& c : cases) {
    const auto [ok, payload] = reveal(c.path);
    if (c.error.empty()) {
      EXPECT_TRUE(ok) << c.path << ": " << payload;
    } else {
      EXPECT_FALSE(ok) << c.path;
      EXPECT_NE(payload.find(c.error), std::string::npos) << c.path << ": " << payload;
    }
  }
  // The missing file and every refused path never reach the reveal callback, which leaves three
  // calls.
  ASSERT_EQ(revealed.size(), 3u);
  // Compared against fs::canonical because the service records the resolved form, which can differ
  // from the spelled path when the temporary folder itself goes through a link.
  EXPECT_EQ(revealed[0].toStdString(), fs::canonical(root / "data" / "exports" / "report.csv").string());
}
