#pragma once
// The updater's commands for the page ("plugin:updater|..."), on Qt Network:
//
//   check                 {}                  -> {available: false, currentVersion}
//                                               | {available: true, rid, version, currentVersion, body, date}
//   download              {rid, channel?}     -> null   (the package is downloaded and its signature checked)
//   install               {rid}               -> null   (a downloaded package replaces the installation)
//   download_and_install  {rid, channel?}     -> null
//
// Progress goes to the page as events named by `channel` (an event name the page listens to):
//   {"event": "Started", "data": {"contentLength": <bytes or null>}}
//   {"event": "Progress", "data": {"chunkLength": <bytes>}}
//   {"event": "Finished"}                      (downloaded and verified)
// Failures reject with a message for the user. Only one download or installation runs at a time.
#include <QNetworkAccessManager>
#include <QObject>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "bridge/command_router.h"
#include "security/url_scope.h"
#include "updater/app_install.h"
#include "updater/minisign.h"
#include "updater/release_description.h"

namespace vask::updater {

struct UpdaterSettings {
  std::string endpoint;                  // the release description's URL
  security::UrlScope scope;              // where packages may be downloaded from
  std::optional<MinisignPublicKey> key;  // without one this build offers no updates
  std::string productName;               // "vask-terminal", as packages name it
  SemanticVersion running;
  std::string platform;                  // "linux-x86_64"
  std::filesystem::path downloadDir;
  std::optional<Installation> installation;  // without one this copy cannot replace itself
  std::string notInstalledReason;
};

// Sends one event to the page.
using PageEmitter = std::function<void(const std::string& event, const nlohmann::json& payload)>;

struct PendingUpdate;
struct DownloadJob;

class UpdaterService final : public QObject {
 public:
  UpdaterService(UpdaterSettings settings, PageEmitter emitEvent, QObject* parent = nullptr);
  ~UpdaterService() override;

  std::optional<std::string> registerCommands(bridge::CommandRouter& router);

  static constexpr qint64 kMaxDescriptionBytes = 1 << 20;
  static constexpr qint64 kMaxPackageBytes = 1ll << 30;
  // Progress events are grouped to this many bytes, so a large package does not flood the page.
  static constexpr qint64 kProgressStepBytes = 256 * 1024;
  static constexpr int kMaxPending = 8;

 private:
  void check(bridge::CommandReply reply);
  void download(int handle, std::string channel, bool thenInstall, bridge::CommandReply reply);
  void install(int handle, bridge::CommandReply reply);
  void downloadFinished();
  void failDownload(const std::string& message);
  void verified(int handle, std::filesystem::path file, std::optional<std::string> failure);
  void installed(int handle, std::optional<std::string> failure, bridge::CommandReply reply);
  void emitProgress(const std::string& channel, const nlohmann::json& payload);

  UpdaterSettings settings_;
  PageEmitter emit_;
  QNetworkAccessManager network_;
  std::map<int, std::shared_ptr<PendingUpdate>> pending_;
  int nextHandle_ = 1;
  std::unique_ptr<DownloadJob> job_;
  bool busy_ = false;  // a download, a check of its signature or an installation is under way
};

}  // namespace vask::updater
