#include "updater/updater_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "bridge/bridge_object.h"
#include "config/app_identity.h"
#include "config/build_config.h"
#include "updater/updater_service.h"

namespace vask::updater {

namespace {

std::string publicKeyText() {
  if constexpr (config::kTestHooks) {
    // Test builds only: the suites sign their packages with a key made for the test.
    if (const char* key = std::getenv("VASK_TEST_UPDATER_PUBKEY")) return key;
  }
  return std::string(config::kUpdaterPublicKey);
}

void removePartialDownloads(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".part") std::filesystem::remove(entry.path(), ec);
  }
}

class UpdaterPlatformService final : public app::PlatformService {
 public:
  std::string_view name() const override { return "updater"; }

  void install(app::ShellRuntime& runtime) override {
    UpdaterSettings settings;
    settings.endpoint = runtime.api.origin() + "/updater/latest";
    settings.scope = security::httpScopeFor(runtime.api);
    if (const std::string key = publicKeyText(); !key.empty()) {
      std::string why;
      settings.key = parseConfiguredPublicKey(key, &why);
      if (!settings.key) throw std::runtime_error("the update public key of this build is not valid: " + why);
    }
    settings.productName = std::string(config::kPackageName);
    settings.platform = std::string(currentPlatformKey());
    settings.running = *parseSemanticVersion(config::kVersion);
    // Resolved now, while it still names the installed folder: the restart after an update
    // starts whatever this path holds then, which is the new version.
    const std::string executable = QCoreApplication::applicationFilePath().toStdString();
    settings.installation = locateInstallation(executable, &settings.notInstalledReason);
    if (settings.installation) {
      removeUpdateLeftovers(*settings.installation);
      // Test builds report the version their install.json names, so a suite can package this
      // same executable as a newer release.
      if constexpr (config::kTestHooks) settings.running = settings.installation->manifest.version;
    }
    settings.downloadDir = std::filesystem::path(runtime.dataDir.toStdString()) / "updates";
    removePartialDownloads(settings.downloadDir);

    bridge::BridgeObject* bridge = &runtime.bridge;
    service_ = std::make_unique<UpdaterService>(std::move(settings), [bridge](const std::string& event, const nlohmann::json& payload) {
      bridge->emitToPage(QString::fromStdString(event), QString::fromStdString(payload.dump()));
    });
    if (auto error = service_->registerCommands(runtime.router)) throw std::runtime_error(*error);
  }

 private:
  std::unique_ptr<UpdaterService> service_;
};

}  // namespace

std::unique_ptr<app::PlatformService> makeUpdaterService() { return std::make_unique<UpdaterPlatformService>(); }

}  // namespace vask::updater
