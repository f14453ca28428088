/*
 * Assembles the shell's platform services. Each one has a name and an install step that registers
 * its command family on the runtime's router, and a registration error becomes a
 * std::runtime_error. makePlatformServices returns them in a fixed order. Services that keep state
 * hold it in a member, so it lives as long as the service. The store service flushes its last
 * writes, within a time limit, when it is destroyed.
 */
#include "app/platform_services.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <stdexcept>

#include "app/app_commands.h"
#include "app/test_hooks.h"
#include "config/app_identity.h"
#include "config/build_config.h"
#include "deeplink/deep_link_service.h"
#include "http/http_service.h"
#include "instance/single_instance_service.h"
#include "notify/notification_service.h"
#include "opener/opener_service.h"
#include "security/url_scope.h"
#include "store/keychain_vault.h"
#include "store/store_folder.h"
#include "store/store_service.h"
#include "updater/updater_platform.h"

#if defined(Q_OS_MACOS)
#include "notify/macos_notifier.h"
#else
#include "dbus/session_bus.h"
#include "notify/freedesktop_notifier.h"
#endif

namespace vask::app {

namespace {

// A credential store that has not answered by then is treated as absent (see KeychainVault).
constexpr int kKeychainTimeoutMs = 1500;
// How long the last writes of the stores may take when the application quits.
constexpr int kStoreFlushMs = 3000;

void check(const std::optional<std::string>& error) {
  if (error) throw std::runtime_error(*error);
}

class ProcessService final : public PlatformService {
 public:
  std::string_view name() const override { return "process"; }
  void install(ShellRuntime& runtime) override { registerProcessCommands(runtime); }
};

class StorePlatformService final : public PlatformService {
 public:
  std::string_view name() const override { return "store"; }
  void install(ShellRuntime& runtime) override {
    // The vault is shared with the store service and is keyed by the bundle identifier; a
    // credential store that takes longer than 1500 ms to answer is treated as absent.
    auto vault = std::make_shared<store::KeychainVault>(QString::fromUtf8(config::kBundleIdentifier.data()), kKeychainTimeoutMs);
    // The store folder is prepared under the runtime's data folder before the service is created
    // over it.
    const auto folder = store::prepareStoreFolder(runtime.dataDir.toStdString());
    service_ = std::make_unique<store::StoreService>(QString::fromStdString(folder.string()), runtime.resources, std::move(vault));
    check(service_->registerCommands(runtime.router));
  }
  ~StorePlatformService() override {
    // service_ is set only by install, so a service that was never installed flushes nothing; the
    // flush may take up to 3000 ms.
    if (service_) service_->flush(kStoreFlushMs);
  }

 private:
  std::unique_ptr<store::StoreService> service_;
};

class OpenerPlatformService final : public PlatformService {
 public:
  std::string_view name() const override { return "opener"; }
  void install(ShellRuntime& runtime) override {
    opener::SystemOpener system = opener::platformOpener();
    // In builds with test hooks, a recorder replaces the system opener whenever one is available.
    if (config::kTestHooks) {
      if (auto recorder = testOpenerRecorder()) system = *recorder;
    }
#if !defined(Q_OS_MACOS)
    // The file manager is asked over the session bus, which may only be used once a probe has
    // found it answering: start that probe now rather than at the first reveal.
    dbus::SessionBus::whenKnown(QCoreApplication::instance(), [](bool) {});
#endif
    // A download folder configured as the home folder itself would open the whole home.
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // QDir compares the two paths, so a download folder that resolves to the home folder is passed
    // on as an empty string.
    if (QDir(downloads) == QDir::home()) downloads.clear();
    // The opener is given two folders: the application's data folder and, when kept, the download
    // folder.
    check(opener::registerOpenerCommands(runtime.router, std::move(system), {runtime.dataDir, downloads}));
  }
};

class HttpPlatformService final : public PlatformService {
 public:
  std::string_view name() const override { return "http"; }
  void install(ShellRuntime& runtime) override {
    // The HTTP scope is derived from the runtime's api settings before the service is created.
    service_ = std::make_unique<http::HttpService>(security::httpScopeFor(runtime.api), runtime.resources);
    check(service_->registerCommands(runtime.router));
  }

 private:
  std::unique_ptr<http::HttpService> service_;
};

class NotificationPlatformService final : public PlatformService {
 public:
  std::string_view name() const override { return "notification"; }
  void install(ShellRuntime& runtime) override {
#if defined(Q_OS_MACOS)
    auto notifier = notify::makeMacNotifier();
#else
    auto notifier = std::make_unique<notify::FreedesktopNotifier>(QString::fromUtf8(config::kProductName.data()));
#endif
    service_ = std::make_unique<notify::NotificationService>(std::move(notifier));
    check(service_->registerCommands(runtime.router));
  }

 private:
  std::unique_ptr<notify::NotificationService> service_;
};

}  // namespace

std::vector<std::unique_ptr<PlatformService>> makePlatformServices() {
  std::vector<std::unique_ptr<PlatformService>> services;
  auto singleInstance = std::make_unique<instance::SingleInstanceService>();
  // The deep-link service takes a reference to the single-instance service before that service is
  // moved into the vector. Moving the unique_ptr does not move the object, so the reference stays
  // valid for as long as the vector owns it.
  auto deepLink = std::make_unique<deeplink::DeepLinkService>(*singleInstance);
  services.push_back(std::move(singleInstance));
  services.push_back(updater::makeUpdaterService());
  services.push_back(std::move(deepLink));
  // From here on, each service is independent of the others and is added in the order its families
  // are registered at install.
  services.push_back(std::make_unique<ProcessService>());
  services.push_back(std::make_unique<StorePlatformService>());
  services.push_back(std::make_unique<OpenerPlatformService>());
  services.push_back(std::make_unique<HttpPlatformService>());
  services.push_back(std::make_unique<NotificationPlatformService>());
  return services;
}

}  // namespace vask::app
