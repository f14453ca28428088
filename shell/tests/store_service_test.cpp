// The store commands end to end inside one process: a router, the resource table and the store
// service over a temporary data folder, with a credential store that is there, away, or hung.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "bridge/command_args.h"
#include "bridge/command_grant.h"
#include "bridge/command_router.h"
#include "bridge/resource_table.h"
#include "store/keychain_vault.h"
#include "store/store_folder.h"
#include "store/store_service.h"
#include "config/app_identity.h"

using namespace vask;
using nlohmann::json;

namespace {

// A credential store in memory; `online` false makes it answer "unavailable" as an absent one would.
class MemoryVault final : public store::SecretVault {
 public:
  // Keys used below join the store name and the entry key with '/', as in
  // "session.json/vask:accessToken", and each value is the token's JSON text, quotes included.
  std::map<QString, std::string> entries;
  // While false, every call answers Unavailable and leaves entries untouched.
  bool online = true;

  // A missing key answers Ok with nullopt, and only an offline vault answers Unavailable, so "no
  // such token" and "no credential store" stay distinct.
  void read(const QString& key, std::function<void(store::VaultOutcome, std::optional<std::string>)> done) override {
    later([this, key, done] {
      if (!online) return done(store::VaultOutcome::Unavailable, std::nullopt);
      auto it = entries.find(key);
      done(store::VaultOutcome::Ok, it == entries.end() ? std::nullopt : std::optional<std::string>(it->second));
    });
  }
  void write(const QString& key, const std::string& value, std::function<void(store::VaultOutcome)> done) override {
    later([this, key, value, done] {
      if (online) entries[key] = value;
      done(online ? store::VaultOutcome::Ok : store::VaultOutcome::Unavailable);
    });
  }
  void remove(const QString& key, std::function<void(store::VaultOutcome)> done) override {
    later([this, key, done] {
      if (online) entries.erase(key);
      done(online ? store::VaultOutcome::Ok : store::VaultOutcome::Unavailable);
    });
  }

 private:
  // Every answer is posted to the application's event loop with a zero-delay timer, never given
  // inside the call, so callers only see it once the loop runs, which is why Shell::wait spins it.
  static void later(std::function<void()> f) { QTimer::singleShot(0, QCoreApplication::instance(), std::move(f)); }
};

// The outcome of one command: on success value holds the parsed reply payload, on failure error
// holds the rejection text.
struct Result {
  bool ok = false;
  json value;
  std::string error;
};

// One running shell's worth of store: its own registry and handles over a shared folder and vault.
class Shell {
 public:
  // Registers the store commands and a resources|close command; registration returns an optional
  // error, so has_value() being false means it succeeded.
  Shell(const QString& dataDir, std::shared_ptr<store::SecretVault> vault)
      : router_(bridge::CommandGrant::forMainWindow(false)), service_(dataDir, resources_, std::move(vault)) {
    EXPECT_FALSE(service_.registerCommands(router_).has_value());
    EXPECT_FALSE(router_
                     .registerFamily("resources", {{"close", [this](const json& args, const bridge::CommandContext&,
                                                                   bridge::CommandReply reply) {
                                                     // Closing removes the id from the shared resource
                                                     // table, which is what makes a later command on that
                                                     // rid fail as invalid.
                                                     resources_.close(bridge::CommandArgs(args).rid());
                                                     reply.resolve(nullptr);
                                                   }}})
                     .has_value());
  }

  // Dispatches and runs the event loop until the answer is in.
  Result call(const std::string& command, const json& args = json::object()) {
    // The optional is shared with the reply callback so it stays alive even if a reply comes after
    // call has given up and returned.
    auto out = std::make_shared<std::optional<Result>>();
    dispatch(command, args, out);
    wait([&] { return out->has_value(); });
    // If the 10 s wait ends without a reply, the call reads as a failure with the error "no
    // answer".
    return out->value_or(Result{false, json(), "no answer"});
  }
  void dispatch(const std::string& command, const json& args, std::shared_ptr<std::optional<Result>> out) {
    // Commands go out from window "main" at the app origin with a "plugin:" prefix, so "store|get"
    // is sent as "plugin:store|get". A success payload is JSON text and is parsed; a failure keeps
    // the payload as the error.
    router_.dispatch("main", vask::config::kAppOrigin, "plugin:" + command, args.dump(), bridge::CommandReply([out](bool ok, std::string payload) {
                       *out = ok ? Result{true, json::parse(payload), ""} : Result{false, json(), payload};
                     }));
  }
  // A rejection records a test failure but still returns the null value, so the test goes on and
  // shows any further failures.
  json ok(const std::string& command, const json& args = json::object()) {
    const auto r = call(command, args);
    EXPECT_TRUE(r.ok) << command << ": " << r.error;
    return r.value;
  }
  // Options are added only when given, so a plain open sends just the path; the reply is the
  // resource id of the loaded store.
  std::uint32_t open(const std::string& name, json options = nullptr) {
    json args = {{"path", name}};
    if (!options.is_null()) args["options"] = options;
    return ok("store|load", args).get<std::uint32_t>();
  }
  void flush() { service_.flush(5000); }

  // Spins the Qt event loop in 10 ms slices until done() holds or 10 s pass; vault answers and
  // command replies both arrive through this loop.
  static void wait(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

 private:
  // resources_ is declared before service_, so it is built before service_ is constructed with it
  // and destroyed after it.
  bridge::ResourceTable resources_;
  bridge::CommandRouter router_;
  store::StoreService service_;
};

// Reads the whole file into a string; a file that cannot be opened gives an empty string, which
// fileJson then fails to parse.
std::string fileText(const QString& path) {
  std::ifstream in(path.toStdString());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

json fileJson(const QString& path) { return json::parse(fileText(path)); }

// Session tokens: the tests expect their values in the vault rather than in the file whenever the
// vault answers.
const std::string kAccess = "vask:accessToken";
const std::string kRefresh = "vask:refreshToken";

// Each test gets a fresh temporary data folder and an online in-memory vault; several Shell
// objects in one test share both to act as restarts of the shell.
class StoreServiceTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::shared_ptr<MemoryVault> vault = std::make_shared<MemoryVault>();
  QString session() const { return dir.path() + "/session.json"; }
};

}  // namespace

TEST_F(StoreServiceTest, SessionTokensGoToTheCredentialStoreWhileThePageSeesOneStore) {
  {
    Shell shell(dir.path(), vault);
    const auto rid = shell.open("session.json", {{"autoSave", false}});
    shell.ok("store|set", {{"rid", rid}, {"key", kAccess}, {"value", "access-1"}});
    shell.ok("store|set", {{"rid", rid}, {"key", kRefresh}, {"value", "refresh-1"}});
    shell.ok("store|set", {{"rid", rid}, {"key", "vask:user"}, {"value", "{\"id\":\"u1\"}"}});
    shell.ok("store|save", {{"rid", rid}});
  }
  const json file = fileJson(session());
  // The file records that its secrets are in the keychain and keeps only the ordinary entry.
  EXPECT_EQ(file["secrets"], "keychain");
  EXPECT_EQ(file["entries"], json({{"vask:user", "{\"id\":\"u1\"}"}}));
  EXPECT_EQ(fileText(session()).find("access-1"), std::string::npos);
  // The vault value is the token's JSON encoding, hence the escaped quotes around access-1.
  EXPECT_EQ(vault->entries.at("session.json/" + QString::fromStdString(kAccess)), "\"access-1\"");

  Shell next(dir.path(), vault);
  const auto rid = next.open("session.json");
  // store|get answers [value, found], and keys and length count the vault-held tokens together
  // with the file's entries.
  EXPECT_EQ(next.ok("store|get", {{"rid", rid}, {"key", kAccess}}), json({"access-1", true}));
  EXPECT_EQ(next.ok("store|keys", {{"rid", rid}}), json({kAccess, kRefresh, "vask:user"}));
  EXPECT_EQ(next.ok("store|length", {{"rid", rid}}), 3);
}

TEST_F(StoreServiceTest, WithoutACredentialStoreTheTokensStayInAPrivateFileAndOneLineSaysSo) {
  // From here every vault call answers Unavailable, just as an absent credential store would.
  vault->online = false;
  testing::internal::CaptureStderr();
  {
    Shell shell(dir.path(), vault);
    const auto rid = shell.open("session.json", {{"autoSave", false}});
    // Saving twice with different tokens checks that the file keeps the latest one and that the
    // warning is printed once, not once per save.
    for (const char* token : {"access-1", "access-2"}) {
      shell.ok("store|set", {{"rid", rid}, {"key", kAccess}, {"value", token}});
      shell.ok("store|save", {{"rid", rid}});
    }
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fileJson(session())["secrets"], "file");
  EXPECT_EQ(fileJson(session())["entries"][kAccess], "access-2");
  struct stat info {};
  ASSERT_EQ(::stat(session().toUtf8().constData(), &info), 0);
  // A file holding tokens must be readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::size_t lines = 0;
  for (std::size_t at = log.find("no credential store answered"); at != std::string::npos;
       at = log.find("no credential store answered", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u) << log;
  // No token value may leak into the log.
  EXPECT_EQ(log.find("access-"), std::string::npos);
}

TEST_F(StoreServiceTest, WhatWasSavedWhileTheCredentialStoreWasAwayWinsWhenItReturns) {
  {
    Shell shell(dir.path(), vault);
    const auto rid = shell.open("session.json", {{"autoSave", false}});
    shell.ok("store|set", {{"rid", rid}, {"key", kAccess}, {"value", "old-access"}});
    shell.ok("store|set", {{"rid", rid}, {"key", kRefresh}, {"value", "old-refresh"}});
    shell.ok("store|save", {{"rid", rid}});
  }
  vault->online = false;
  {
    // A token refresh, then a sign-out of the refresh token, while nothing answers.
    Shell shell(dir.path(), vault);
    const auto rid = shell.open("session.json", {{"autoSave", false}});
    shell.ok("store|set", {{"rid", rid}, {"key", kAccess}, {"value", "new-access"}});
    shell.ok("store|delete", {{"rid", rid}, {"key", kRefresh}});
    shell.ok("store|save", {{"rid", rid}});
  }
  vault->online = true;
  {
    Shell shell(dir.path(), vault);
    const auto rid = shell.open("session.json", {{"autoSave", false}});
    // The file's later state wins over the vault's stale copies: new-access replaces old-access,
    // and the refresh token stays deleted although the vault still holds old-refresh.
    EXPECT_EQ(shell.ok("store|get", {{"rid", rid}, {"key", kAccess}}), json({"new-access", true}));
    EXPECT_EQ(shell.ok("store|get", {{"rid", rid}, {"key", kRefresh}}), json({nullptr, false}));
    shell.ok("store|save", {{"rid", rid}});
  }
  // The next save moves the tokens back and removes the one that was signed out.
  EXPECT_EQ(vault->entries.count("session.json/" + QString::fromStdString(kRefresh)), 0u);
  EXPECT_EQ(vault->entries.at("session.json/" + QString::fromStdString(kAccess)), "\"new-access\"");
  // After the vault is back, a save moves the secrets out of the file again.
  EXPECT_EQ(fileJson(session())["secrets"], "keychain");
  EXPECT_EQ(fileText(session()).find("new-access"), std::string::npos);
}

TEST_F(StoreServiceTest, HandlesAreSharedPerFileAndAClosedOneIsStale) {
  Shell shell(dir.path(), vault);
  // Two loads in flight at once end up on one store.
  auto first = std::make_shared<std::optional<Result>>();
  auto second = std::make_shared<std::optional<Result>>();
  shell.dispatch("store|load", {{"path", "prefs.json"}}, first);
  shell.dispatch("store|load", {{"path", "prefs.json"}}, second);
  // Both loads were dispatched before the loop ran, so they were in flight together when the
  // service answered them.
  Shell::wait([&] { return first->has_value() && second->has_value(); });
  const auto a = (*first)->value.get<std::uint32_t>();
  const auto b = (*second)->value.get<std::uint32_t>();
  // Each load gets its own resource id, yet both ids reach the same store, as the get through b
  // shows.
  EXPECT_NE(a, b);
  shell.ok("store|set", {{"rid", a}, {"key", "zoom"}, {"value", 1.5}});
  EXPECT_EQ(shell.ok("store|get", {{"rid", b}, {"key", "zoom"}}), json({1.5, true}));
  // get_store answers the id of a store already open under that name and null for one never
  // loaded.
  EXPECT_EQ(shell.ok("store|get_store", {{"path", "prefs.json"}}).is_number(), true);
  EXPECT_EQ(shell.ok("store|get_store", {{"path", "other.json"}}), json());

  shell.ok("resources|close", {{"rid", a}});
  const auto stale = shell.call("store|get", {{"rid", a}, {"key", "zoom"}});
  EXPECT_FALSE(stale.ok);
  EXPECT_NE(stale.error.find("resource id " + std::to_string(a) + " is invalid"), std::string::npos) << stale.error;
  // Closing one handle leaves the other handle on the same store working.
  EXPECT_EQ(shell.ok("store|get", {{"rid", b}, {"key", "zoom"}}), json({1.5, true}));
}

TEST_F(StoreServiceTest, ChangesAreSavedByThemselvesUnlessTheStoreSaysOtherwise) {
  {
    Shell shell(dir.path(), vault);
    // Without options the store saves by itself.
    const auto automatic = shell.open("auto.json");
    const auto manual = shell.open("manual.json", {{"autoSave", false}});
    shell.ok("store|set", {{"rid", automatic}, {"key", "k"}, {"value", "saved"}});
    shell.ok("store|set", {{"rid", manual}, {"key", "k"}, {"value", "not saved"}});
    // The automatic save happens later, so wait for the file to appear, then flush before the
    // shell is destroyed.
    Shell::wait([&] { return std::filesystem::exists((dir.path() + "/auto.json").toStdString()); });
    shell.flush();
  }
  EXPECT_EQ(fileJson(dir.path() + "/auto.json")["entries"]["k"], "saved");
  // The manual store never wrote a file because nothing called save on it.
  EXPECT_FALSE(std::filesystem::exists((dir.path() + "/manual.json").toStdString()));
}

TEST_F(StoreServiceTest, ResetRestoresDefaultsAndReloadForgetsUnsavedChanges) {
  Shell shell(dir.path(), vault);
  // The defaults are present as entries right after loading, before any set.
  const auto rid = shell.open("prefs.json", {{"autoSave", false}, {"defaults", {{"theme", "dark"}}}});
  EXPECT_EQ(shell.ok("store|entries", {{"rid", rid}}), json::array({json::array({"theme", "dark"})}));
  shell.ok("store|set", {{"rid", rid}, {"key", "theme"}, {"value", "light"}});
  shell.ok("store|set", {{"rid", rid}, {"key", "extra"}, {"value", 1}});
  shell.ok("store|save", {{"rid", rid}});
  // reset drops every entry and puts back only the defaults, leaving ["dark"].
  shell.ok("store|reset", {{"rid", rid}});
  EXPECT_EQ(shell.ok("store|values", {{"rid", rid}}), json::array({"dark"}));
  // reload rereads the file written by the last save, which undoes the reset and brings back extra
  // and theme.
  shell.ok("store|reload", {{"rid", rid}});
  EXPECT_EQ(shell.ok("store|values", {{"rid", rid}}), json::array({1, "light"}));
  shell.ok("store|clear", {{"rid", rid}});
  EXPECT_EQ(shell.ok("store|has", {{"rid", rid}, {"key", "theme"}}), false);
  // After clear, has and delete both answer false for theme, and the default is not put back.
  EXPECT_EQ(shell.ok("store|delete", {{"rid", rid}, {"key", "theme"}}), false);
}

TEST_F(StoreServiceTest, BadRequestsAreRefusedAndLoseNothing) {
  Shell shell(dir.path(), vault);
  const auto rid = shell.open("prefs.json", {{"autoSave", false}});
  shell.ok("store|set", {{"rid", rid}, {"key", "big"}, {"value", "kept"}});
  // A symbolic link inside the data folder that points outside it, for the "leads outside" case.
  std::filesystem::create_directory_symlink(std::filesystem::temp_directory_path(), (dir.path() + "/elsewhere").toStdString());
  struct Case {
    const char* command;
    json args;
    const char* expected;
  };
  // Each case must fail with a message containing the expected text. They cover an oversized value
  // for an existing key, a non-string key, a rid given as a string, absolute and '..' names, a
  // name reached through the link, names inside the shell's own folders and a badly typed option.
  const Case cases[] = {
      {"store|set", {{"rid", rid}, {"key", "big"}, {"value", std::string(store::kMaxStoreBytes, 'x')}}, "the value was not stored"},
      {"store|set", {{"rid", rid}, {"key", 7}, {"value", 1}}, "`key` must be a string"},
      {"store|get", {{"rid", "1"}, {"key", "big"}}, "`rid` must be a resource id"},
      {"store|load", {{"path", "/etc/passwd"}}, "not an absolute path"},
      {"store|load", {{"path", "../session.json"}}, "is not allowed"},
      {"store|load", {{"path", "elsewhere/x.json"}}, "leads outside the application's data folder"},
      // The data folder's other occupants are never store names.
      {"store|load", {{"path", "web-auth"}}, "belongs to the shell's own data"},
      {"store|load", {{"path", "web-auth/Cookies"}}, "belongs to the shell's own data"},
      {"store|load", {{"path", "crash-reports/x.envelope"}}, "belongs to the shell's own data"},
      {"store|load", {{"path", "updates/vask.tar.gz"}}, "belongs to the shell's own data"},
      {"store|load", {{"path", "webview"}}, "belongs to the shell's own data"},
      {"store|load", {{"path", "stores/session.json"}}, "belongs to the shell's own data"},
      {"store|load", {{"path", "../x"}}, "is not allowed"},
      {"store|load", {{"path", "prefs/../../x"}}, "is not allowed"},
      {"store|load", {{"path", "/tmp/x.json"}}, "not an absolute path"},
      {"store|load", {{"path", "prefs.json"}, {"options", {{"autoSave", "often"}}}}, "`autoSave`"},
  };
  for (const auto& c : cases) {
    const auto r = shell.call(c.command, c.args);
    EXPECT_FALSE(r.ok) << c.command;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
  }
  // None of the refusals changed the store, including the oversized set on the same key.
  EXPECT_EQ(shell.ok("store|get", {{"rid", rid}, {"key", "big"}}), json({"kept", true}));
}

// Stores of an earlier version lie at the top of the data folder: they move into "stores/" once,
// beside the folders of the web engine and the updater, which stay where they are.
TEST(StoreFolder, OldStoresMoveIntoTheirOwnFolderOnceAndNothingElseMoves) {
  QTemporaryDir dir;
  namespace fs = std::filesystem;
  const fs::path data = dir.path().toStdString();
  auto write = [](const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  };
  // A store of the earlier layout at the top of the data folder; it must be moved into stores/.
  write(data / "session.json", R"({"vaskStore":1,"entries":{"vask:user":"u1"}})");
  write(data / "prefs.json", "{}");
  write(data / "web-auth" / "Cookies", "cookies");
  write(data / "updates" / "vask.tar.gz", "package");
  write(data / "notes.txt", "not a store");
  // stores.migrating holds what an interrupted earlier run had already moved.
  write(data / "stores.migrating" / "prefs.json", "moved before an interruption");
  // A link with a store-like name, pointing outside the data folder; it must stay where it is and
  // not be moved.
  fs::create_symlink("/etc/passwd", data / "linked.json");

  const fs::path stores = store::prepareStoreFolder(data);
  EXPECT_EQ(stores, data / "stores");
  EXPECT_EQ(fileText(QString::fromStdString((stores / "session.json").string())), R"({"vaskStore":1,"entries":{"vask:user":"u1"}})");
  // What an interrupted start had moved already is kept; the older copy stays untouched.
  EXPECT_EQ(fileText(QString::fromStdString((stores / "prefs.json").string())), "moved before an interruption");
  // The top-level prefs.json is left in place because a moved copy already existed, and that copy
  // is not overwritten.
  EXPECT_TRUE(fs::exists(data / "prefs.json"));
  EXPECT_FALSE(fs::exists(data / "session.json"));
  // The stores.migrating folder is gone afterwards, and the link was neither moved nor replaced.
  EXPECT_FALSE(fs::exists(data / "stores.migrating"));
  EXPECT_FALSE(fs::exists(stores / "linked.json"));
  EXPECT_TRUE(fs::is_symlink(data / "linked.json"));
  EXPECT_TRUE(fs::exists(data / "web-auth" / "Cookies"));
  EXPECT_TRUE(fs::exists(data / "updates" / "vask.tar.gz"));
  EXPECT_TRUE(fs::exists(data / "notes.txt"));
  // The new folder is readable, writable and searchable by its owner only.
  EXPECT_EQ(fs::status(stores).permissions() & fs::perms::all, fs::perms::owner_all);

  // Once the folder is there, nothing moves again.
  write(data / "later.json", "{}");
  // Once stores exists a second call moves nothing, so later.json stays at the top.
  EXPECT_EQ(store::prepareStoreFolder(data), stores);
  EXPECT_TRUE(fs::exists(data / "later.json"));
  EXPECT_FALSE(fs::exists(stores / "later.json"));

  // The page reaches the moved store by its old name.
  auto vault = std::make_shared<MemoryVault>();
  // The shell is given the stores folder itself as its data folder and finds the moved session
  // under its old name.
  Shell shell(QString::fromStdString(stores.string()), vault);
  const auto rid = shell.open("session.json");
  EXPECT_EQ(shell.ok("store|get", {{"rid", rid}, {"key", "vask:user"}}), json({"u1", true}));
}

// A session bus that accepts the connection and then never says a word: the credential store
// hangs. The vault gives up within its time-out and answers every later call at once.
TEST(KeychainVault, ACredentialStoreThatNeverAnswersCountsAsAbsent) {
  QTemporaryDir dir;
  // A local socket server that accepts connections but never replies, standing in for the session
  // bus.
  QLocalServer silent;
  ASSERT_TRUE(silent.listen(dir.path() + "/bus"));
  std::vector<QLocalSocket*> held;
  QObject::connect(&silent, &QLocalServer::newConnection, [&] {
    while (auto* socket = silent.nextPendingConnection()) held.push_back(socket);
  });
  // Points D-Bus clients in this process at the silent socket instead of the real session bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.path() + "/bus").toUtf8());

  store::KeychainVault vault(QStringLiteral("com.vask.terminal.test"), 300);
  std::optional<store::VaultOutcome> first;
  vault.read(QStringLiteral("session.json/vask:accessToken"),
             [&](store::VaultOutcome outcome, std::optional<std::string>) { first = outcome; });
  Shell::wait([&] { return first.has_value(); });
  ASSERT_TRUE(first.has_value());
  // The first read must give up by itself and answer Unavailable before Shell::wait's 10 s
  // deadline.
  EXPECT_EQ(*first, store::VaultOutcome::Unavailable);

  std::optional<store::VaultOutcome> second;
  vault.write(QStringLiteral("session.json/vask:accessToken"), "\"x\"", [&](store::VaultOutcome outcome) { second = outcome; });
  // No event loop ran between the write and this check, so the answer must have been given inside
  // write itself.
  ASSERT_TRUE(second.has_value()) << "a later call waits for nothing";
  EXPECT_EQ(*second, store::VaultOutcome::Unavailable);
}

// The QCoreApplication must exist before the tests run because MemoryVault posts its answers to it
// and Shell spins its event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
