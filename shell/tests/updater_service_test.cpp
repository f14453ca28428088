// The updater's commands end to end against a local release server: check, download with
// progress, signature check and installation into a real (temporary) application folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <map>
#include <mutex>
#include <thread>

#include "bridge/command_router.h"
#include "security/api_origin.h"
#include "support/temp_dir.h"
#include "support/update_fixtures.h"
#include "updater/updater_service.h"
#include "config/app_identity.h"

using namespace vask::updater;
using nlohmann::json;
using vask::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// How a package is served: whole with its length; with the full length declared but only the first
// half sent before the connection drops; or chunked with no length.
enum class Delivery { Whole, CutInHalf, Chunked };

// Serves the release description and packages; what it serves can change between calls.
class ReleaseServer {
 public:
  // Runs on its own thread, and the constructor waits for is_running so origin() can be used at
  // once. mutex_ guards what the handlers read against describe and serve called from the test
  // thread.
  ReleaseServer() {
    // Answers with whatever body and status describe last set; before any call, that is an empty
    // body with 200.
    server_.Get("/updater/latest", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      response.status = descriptionStatus_;
      response.set_content(description_, "application/json");
    });
    server_.Get(R"(/packages/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      // matches[1] is the name captured by the route pattern; an unknown name gets a 404 with no
      // body.
      const auto found = packages_.find(request.matches[1]);
      if (found == packages_.end()) {
        response.status = 404;
        return;
      }
      // The bytes are copied into a shared_ptr because the content providers run after this
      // handler returns and the lock is released.
      const auto bytes = std::make_shared<std::string>(found->second.first);
      switch (found->second.second) {
        case Delivery::Whole:
          response.set_content(*bytes, "application/gzip");
          break;
        case Delivery::CutInHalf:
          // The declared length is the full size, but only the first half is sent. The next call
          // returns false, so the client gets a body shorter than its Content-Length.
          response.set_content_provider(bytes->size(), "application/gzip", [bytes](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= bytes->size() / 2) return false;  // the connection drops
            sink.write(bytes->data(), bytes->size() / 2);
            return true;
          });
          break;
        case Delivery::Chunked:
          // Each call writes up to 100000 bytes from offset, then calls done once all are sent; no
          // total length is ever declared.
          response.set_chunked_content_provider("application/gzip", [bytes](size_t offset, httplib::DataSink& sink) {
            if (offset < bytes->size()) sink.write(bytes->data() + offset, std::min<size_t>(100000, bytes->size() - offset));
            else sink.done();
            return true;
          });
          break;
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ReleaseServer() {
    server_.stop();
    thread_.join();
  }

  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void describe(std::string description, int status = 200) {
    std::lock_guard lock(mutex_);
    description_ = std::move(description);
    descriptionStatus_ = status;
  }
  void serve(const std::string& name, std::string bytes, Delivery delivery = Delivery::Whole) {
    std::lock_guard lock(mutex_);
    packages_[name] = {std::move(bytes), delivery};
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string description_;
  int descriptionStatus_ = 200;
  std::map<std::string, std::pair<std::string, Delivery>> packages_;
};

// Filled in by the reply callback; settled tells call() to stop pumping events.
struct Outcome {
  bool settled = false;
  bool ok = false;
  json value;
  std::string error;
};

class UpdaterServiceTest : public ::testing::Test {
 protected:
  // Each test gets a fresh key, an installed 1.1.23 folder under apps, and a service started as
  // installed.
  void SetUp() override {
    key_ = vask::testing::makeSigningKey(dir_.path(), "release");
    root_ = vask::testing::makeInstallation(dir_ / "apps", "1.1.23");
    start(true);
  }

  // Can be called again to replace the router and service; the old ones are destroyed when the
  // unique_ptrs are reassigned.
  void start(bool installed) {
    UpdaterSettings settings;
    settings.endpoint = server_.origin() + "/updater/latest";
    // The scope comes from the local server's http origin, so package URLs on this server are in
    // scope and other hosts are not.
    settings.scope = vask::security::httpScopeFor(*vask::security::parseApiOrigin(server_.origin()));
    settings.key = parseConfiguredPublicKey(key_.configured);
    settings.productName = "vask-terminal";
    settings.running = *parseSemanticVersion("1.1.23");
    settings.platform = std::string(currentPlatformKey());
    settings.downloadDir = dir_ / "data" / "updates";
    if (installed) settings.installation = locateInstallation(root_ / "vask-terminal");
    else settings.notInstalledReason = "there is no install.json beside the executable";
    router_ = std::make_unique<vask::bridge::CommandRouter>(vask::bridge::CommandGrant::forMainWindow(false));
    // Emitted events are recorded in order, and the progress tests read them back.
    service_ = std::make_unique<UpdaterService>(std::move(settings), [this](const std::string& name, const json& payload) {
      events_.push_back({name, payload});
    });
    // registerCommands returns something that tests false on success, so a truthy result fails
    // setup.
    ASSERT_FALSE(service_->registerCommands(*router_));
  }

  // Makes a signed package of `version` and names it in the release description.
  std::string publish(const std::string& version, Delivery delivery = Delivery::Whole, const std::string& url = "") {
    const fs::path archive = dir_ / ("vask-terminal-" + version + ".tar.gz");
    // The executable echoes its version, so after an install its first line shows which release is
    // in place.
    vask::testing::writePackage(archive, vask::testing::applicationEntries(version, "#!/bin/sh\necho " + version + "\n" + std::string(700000, '#')));
    // The signature covers exactly the archive bytes that are served. minisign also leaves it
    // beside the archive as .minisig, which some cases read back.
    const std::string signature = vask::testing::signFile(key_, archive);
    const std::string name = archive.filename().string();
    server_.serve(name, vask::testing::readText(archive), delivery);
    server_.describe(json{{"version", version},
                          {"notes", "Release " + version},
                          {"pub_date", "2026-12-20T10:00:00Z"},
                          {"platforms",
                           {{std::string(currentPlatformKey()),
                             {{"url", url.empty() ? server_.origin() + "/packages/" + name : url}, {"signature", vask::testing::base64(signature)}}}}}}
                         .dump());
    return name;
  }

  // Dispatches as the main window from the app origin with the plugin:updater| prefix. It then
  // pumps the Qt event loop in 50 ms slices for up to 60 seconds until the reply arrives.
  Outcome call(const std::string& command, const json& args = json::object()) {
    // Shared so the reply callback can still write to it if it fires after call() has given up and
    // returned.
    auto outcome = std::make_shared<Outcome>();
    router_->dispatch("main", vask::config::kAppOrigin, "plugin:updater|" + command, args.dump(),
                      vask::bridge::CommandReply([outcome](bool ok, std::string payload) {
                        outcome->settled = true;
                        outcome->ok = ok;
                        // A successful reply carries JSON; a failure carries the error message as
                        // plain text.
                        if (ok) outcome->value = json::parse(payload);
                        else outcome->error = payload;
                      }));
    QElapsedTimer timer;
    timer.start();
    while (!outcome->settled && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(outcome->settled) << command << " never settled";
    return *outcome;
  }

  std::string installedExecutable() { return vask::testing::readText(root_ / "vask-terminal"); }

  // True only when the download folder exists and holds something; a missing folder counts as
  // nothing left.
  bool downloadsLeft() {
    std::error_code ec;
    return fs::exists(dir_ / "data" / "updates", ec) && !fs::is_empty(dir_ / "data" / "updates", ec);
  }

  // Declared first, so it is built before and destroyed after every member that uses its files.
  TempDir dir_{"vask-updater"};
  ReleaseServer server_;
  vask::testing::SigningKey key_;
  fs::path root_;
  std::unique_ptr<vask::bridge::CommandRouter> router_;
  std::unique_ptr<UpdaterService> service_;
  std::vector<std::pair<std::string, json>> events_;
};

}  // namespace

TEST_F(UpdaterServiceTest, DownloadsVerifiesAndInstallsANewerRelease) {
  publish("1.1.24");
  const Outcome checked = call("check");
  ASSERT_TRUE(checked.ok) << checked.error;
  EXPECT_EQ(checked.value["available"], true);
  EXPECT_EQ(checked.value["version"], "1.1.24");
  EXPECT_EQ(checked.value["currentVersion"], "1.1.23");
  EXPECT_EQ(checked.value["body"], "Release 1.1.24");
  EXPECT_EQ(checked.value["date"], "2026-12-20T10:00:00Z");

  // The rid from check names the offer, and every progress event must carry the given channel
  // name.
  const Outcome installed = call("download_and_install", {{"rid", checked.value["rid"]}, {"channel", "updater:progress/1"}});
  ASSERT_TRUE(installed.ok) << installed.error;
  // Compares the first 24 characters: the echoed version line plus the start of the filler.
  EXPECT_EQ(installedExecutable().substr(0, 24), "#!/bin/sh\necho 1.1.24\n##");

  // Expects at least Started, one Progress and Finished. Every event between them must be
  // Progress, and their chunk lengths must add up to the contentLength in Started.
  ASSERT_GE(events_.size(), 3u);
  for (const auto& [name, payload] : events_) EXPECT_EQ(name, "updater:progress/1");
  EXPECT_EQ(events_.front().second["event"], "Started");
  const auto total = events_.front().second["data"]["contentLength"].get<long long>();
  long long sum = 0;
  for (std::size_t i = 1; i + 1 < events_.size(); ++i) {
    EXPECT_EQ(events_[i].second["event"], "Progress");
    sum += events_[i].second["data"]["chunkLength"].get<long long>();
  }
  EXPECT_EQ(sum, total);
  EXPECT_EQ(events_.back().second["event"], "Finished");
  // The downloaded package is removed once installed.
  EXPECT_FALSE(downloadsLeft());
}

TEST_F(UpdaterServiceTest, AServerThatDoesNotSayTheLengthStillDownloadsInFull) {
  // Chunked serving sends no length, so Started carries a null contentLength.
  publish("1.1.24", Delivery::Chunked);
  const Outcome checked = call("check");
  ASSERT_TRUE(checked.ok) << checked.error;
  const Outcome downloaded = call("download", {{"rid", checked.value["rid"]}, {"channel", "progress"}});
  ASSERT_TRUE(downloaded.ok) << downloaded.error;
  ASSERT_FALSE(events_.empty());
  EXPECT_TRUE(events_.front().second["data"]["contentLength"].is_null());
  EXPECT_EQ(events_.back().second["event"], "Finished");
  // download alone stores the package without installing; install then uses the same rid.
  EXPECT_EQ(installedExecutable(), "#!/bin/sh\necho old\n");  // downloaded only

  const Outcome installed = call("install", {{"rid", checked.value["rid"]}});
  ASSERT_TRUE(installed.ok) << installed.error;
  EXPECT_EQ(installedExecutable().substr(0, 22), "#!/bin/sh\necho 1.1.24\n");
}

TEST_F(UpdaterServiceTest, TheRunningOrAnOlderVersionIsNoUpdate) {
  // Each publish replaces the description. Equal, older and a pre-release of the running version
  // all report no update, with only the current version.
  for (const char* version : {"1.1.23", "1.1.22", "1.1.23-rc.1"}) {
    publish(version);
    const Outcome checked = call("check");
    ASSERT_TRUE(checked.ok) << checked.error;
    EXPECT_EQ(checked.value, (json{{"available", false}, {"currentVersion", "1.1.23"}})) << version;
  }
  // An empty 204 answer means nothing is on offer, not an error.
  server_.describe("", 204);
  EXPECT_EQ(call("check").value["available"], false);
}

TEST_F(UpdaterServiceTest, BadDescriptionsFailTheCheck) {
  // Publishing first puts a real package on the server, so the URL case differs only in its host.
  const std::string name = publish("1.1.24");
  struct Case {
    std::string description;
    int status;
    const char* message;
  } cases[] = {
      {"<html>gateway</html>", 200, "not valid JSON"},
      {R"({"version":"1.1.24"})", 200, "has no platforms"},
      {json{{"version", "1.1.24"},
            {"platforms", {{std::string(currentPlatformKey()), {{"url", "http://downloads.example.com/" + name}, {"signature", "x"}}}}}}
           .dump(),
       200, "not allowed"},
      {"{}", 500, "answered HTTP 500"},
  };
  // Each of these fails in check itself, before any download.
  for (const auto& c : cases) {
    server_.describe(c.description, c.status);
    const Outcome checked = call("check");
    ASSERT_FALSE(checked.ok) << c.description;
    EXPECT_NE(checked.error.find(c.message), std::string::npos) << checked.error;
  }

  // A signature in a form this updater does not know.
  publish("1.1.24");
  const std::string signature = vask::testing::readText(dir_ / ("vask-terminal-1.1.24.tar.gz.minisig"));
  server_.describe(json{{"version", "1.1.24"},
                        {"platforms",
                         {{std::string(currentPlatformKey()),
                           {{"url", server_.origin() + "/packages/" + name},
                            {"signature", vask::testing::base64(vask::testing::withSignatureAlgorithm(signature, "Eg"))}}}}}}
                       .dump());
  // With the algorithm bytes replaced by an unknown marker, check fails on the signature and
  // nothing is installed.
  const Outcome checked = call("check");
  ASSERT_FALSE(checked.ok);
  EXPECT_NE(checked.error.find("unsupported algorithm"), std::string::npos) << checked.error;
  EXPECT_EQ(installedExecutable(), "#!/bin/sh\necho old\n");
}

TEST_F(UpdaterServiceTest, ABrokenOrForeignPackageLeavesTheRunningVersionInPlace) {
  struct Case {
    const char* what;
    std::function<void(const std::string& name)> spoil;
    const char* message;
  } cases[] = {
      {"cut off mid-download",
       [&](const std::string& name) { server_.serve(name, vask::testing::readText(dir_ / name), Delivery::CutInHalf); },
       "ended early"},
      {"tampered",
       [&](const std::string& name) {
         std::string bytes = vask::testing::readText(dir_ / name);
         // Flipping one bit in the middle changes the signed bytes but leaves the description and
         // signature as they were.
         bytes[bytes.size() / 2] ^= 0x20;
         server_.serve(name, bytes);
       },
       "signature does not verify"},
      {"signed by another key",
       [&](const std::string& name) {
         // A second key pair in the same folder; it makes the signature, but the service is
         // configured only with key_.
         const auto other = vask::testing::makeSigningKey(dir_.path(), "other");
         const std::string signature = vask::testing::signFile(other, dir_ / name);
         auto description = json::parse(R"({"version":"1.1.24","platforms":{}})");
         description["platforms"][std::string(currentPlatformKey())] = {{"url", server_.origin() + "/packages/" + name},
                                                                         {"signature", vask::testing::base64(signature)}};
         server_.describe(description.dump());
       },
       "signed by another key"},
      {"missing on the server",
       [&](const std::string& name) {
         auto description = json::parse(R"({"version":"1.1.24","platforms":{}})");
         // The URL names a package the server does not have, while the signature is the real one.
         description["platforms"][std::string(currentPlatformKey())] = {
             {"url", server_.origin() + "/packages/nothing-here"},
             {"signature", vask::testing::base64(vask::testing::readText(dir_ / (name + ".minisig")))}};
         server_.describe(description.dump());
       },
       "HTTP 404"},
  };
  // events_ is cleared for each case, so only this attempt's events are checked for Finished.
  for (const auto& c : cases) {
    events_.clear();
    const std::string name = publish("1.1.24");
    // Spoiling runs after publish and overrides the bytes or description that publish just set.
    c.spoil(name);
    const Outcome checked = call("check");
    ASSERT_TRUE(checked.ok) << c.what << ": " << checked.error;
    const Outcome installed = call("download_and_install", {{"rid", checked.value["rid"]}, {"channel", "progress"}});
    ASSERT_FALSE(installed.ok) << c.what;
    EXPECT_NE(installed.error.find(c.message), std::string::npos) << c.what << ": " << installed.error;
    EXPECT_EQ(installedExecutable(), "#!/bin/sh\necho old\n") << c.what;
    // Every failure must also remove whatever was downloaded, and no Finished event may have been
    // sent.
    EXPECT_FALSE(downloadsLeft()) << c.what;
    for (const auto& event : events_) EXPECT_NE(event.second["event"], "Finished") << c.what;
  }
}

TEST_F(UpdaterServiceTest, ACopyThatIsNotInstalledRefusesBeforeDownloading) {
  // Restarts the service as not installed, replacing the one SetUp made.
  start(false);
  publish("1.1.24");
  const Outcome checked = call("check");
  ASSERT_TRUE(checked.ok) << checked.error;
  const Outcome installed = call("download_and_install", {{"rid", checked.value["rid"]}, {"channel", "progress"}});
  ASSERT_FALSE(installed.ok);
  EXPECT_NE(installed.error.find("cannot update itself"), std::string::npos) << installed.error;
  // No events at all shows the refusal came before any download began.
  EXPECT_TRUE(events_.empty());
  // An unknown rid is refused as well.
  EXPECT_FALSE(call("download_and_install", {{"rid", 999}}).ok);
}
