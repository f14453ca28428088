#include "app/run.h"

#include <sodium.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_commands.h"
#include "app/app_menu.h"
#include "app/event_commands.h"
#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/relaunch.h"
#include "app/shell_runtime.h"
#include "app/test_hooks.h"
#include "assets/asset_scheme_handler.h"
#include "assets/asset_table.h"
#include "bridge/bridge_object.h"
#include "bridge/command_router.h"
#include "config/app_identity.h"
#include "config/build_config.h"
#include "config/devtools_scrub.h"
#include "config/shell_config.h"
#include "crash/crash_reporting.h"
#include "signin/signin_families.h"
#include "window/window_commands.h"

namespace vask::app {

namespace {

[[noreturn]] void fatal(const std::string& what) {
  std::fprintf(stderr, "vask-terminal: fatal: %s\n", what.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

void prepareWebEngineEnvironment(int& argc, char** argv) {
  // Chromium refuses to start its sandbox as root (containers, CI); everything else keeps it.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  if (config::kTestHooks) {
    prepareTestEnvironment();
    return;
  }
  // Only test builds open a DevTools port; here nothing may ask the engine for one.
  const config::DevToolsScrub scrub = config::scrubRemoteDebugging(argc, argv);
  if (!scrub.removed.empty()) {
    std::string what;
    for (const auto& item : scrub.removed) what += (what.empty() ? "" : ", ") + item;
    std::fprintf(stderr, "vask-terminal: remote debugging is not available in this build; ignored: %s\n", what.c_str());
  }
}

QString applicationDataDir() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QString dir = base + QLatin1Char('/') + QString::fromUtf8(config::kBundleIdentifier.data());
  QDir().mkpath(dir);
  return dir;
}

// One persistent profile: local storage, IndexedDB and cookies survive restarts.
QWebEngineProfile* makeProfile(const QString& dataDir, QObject* parent) {
  auto* profile = new QWebEngineProfile(QStringLiteral("vask"), parent);
  profile->setPersistentStoragePath(dataDir + QStringLiteral("/webview"));
  profile->setCachePath(dataDir + QStringLiteral("/webview-cache"));
  profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
  return profile;
}

void emitMenuEvent(bridge::BridgeObject& bridge, const std::string& id) {
  if (id == kCheckForUpdatesId) bridge.emitToPage(QStringLiteral("menu-check-for-updates"), QStringLiteral("null"));
  // Every other item is handled by the platform itself.
}

// Runs once with the window in place: the menu, then the two own command families.
void setupStep(ShellRuntime& runtime) {
  buildApplicationMenu(*runtime.window, *runtime.window->view(),
                       [&bridge = runtime.bridge](const std::string& id) { emitMenuEvent(bridge, id); });
  if (config::kTestHooks && testSetupFailureRequested()) throw std::runtime_error("registering apple-signin: test failure");
  if (auto error = signin::registerAppleSignIn(runtime.router)) throw std::runtime_error("registering apple-signin: " + *error);
  if (auto error = signin::registerWebAuth(runtime.router, runtime.dataDir)) throw std::runtime_error("registering web-auth: " + *error);
}

int runApplication(int argc, char** argv, const config::ShellConfig& shellConfig, std::string& relaunch);

}  // namespace

int run(int argc, char** argv) {
  // 1-2: crash reporting stays bound until the event loop has returned.
  crash::CrashReportingGuard crashGuard = crash::initCrashReporting();
  crash::installPanicHook();

  if (sodium_init() < 0) fatal("libsodium failed to initialise");
  config::ShellConfig shellConfig;
  try {
    shellConfig = config::loadShellConfig();
  } catch (const std::exception& e) {
    fatal(e.what());
  }

  // 3-8 happen inside; a restart starts the next process only once the application object, its
  // web engine and the services are gone.
  std::string relaunch;
  const int code = runApplication(argc, argv, shellConfig, relaunch);
  if (!relaunch.empty() && !relaunchDetached(relaunch)) {
    std::fprintf(stderr, "vask-terminal: the restart could not start a new process\n");
  }
  // 8: crashGuard goes out of scope after this and flushes pending reports.
  return code;
}

namespace {

int runApplication(int argc, char** argv, const config::ShellConfig& shellConfig, std::string& relaunch) {
  // 3: the application object (the scheme must be known to the web engine before it exists).
  prepareWebEngineEnvironment(argc, argv);
  assets::AssetSchemeHandler::registerScheme();
  QApplication::setApplicationName(QString::fromUtf8(config::kPackageName.data()));
  QApplication::setApplicationDisplayName(QString::fromUtf8(config::kProductName.data()));
  QApplication::setApplicationVersion(QString::fromUtf8(config::kVersion.data()));
  QApplication::setDesktopFileName(QStringLiteral("vask-terminal"));
  QApplication app(argc, argv);

  const QString dataDir = applicationDataDir();
  bridge::CommandRouter router(bridge::CommandGrant::forMainWindow(config::kTestHooks));
  auto* bridgeObject = new bridge::BridgeObject(router, &app);
  ShellRuntime runtime{router, *bridgeObject, nullptr, dataDir, shellConfig.api, {}, app.arguments().mid(1)};
  if (config::kTestHooks) {
    if (auto url = testApiUrl()) {
      if (auto api = security::parseApiOrigin(*url)) runtime.api = *api;
    }
  }
  std::vector<std::unique_ptr<PlatformService>> services;

  try {
    // 4: the platform services, in their fixed order; the framework's own families first.
    registerEventCommands(runtime);
    registerAppCommands(runtime);
    registerResourceCommands(runtime);
    if (auto error = window::registerWindowCommands(router, [&runtime]() -> QWidget* { return runtime.window; })) {
      throw std::runtime_error(*error);
    }
    services = makePlatformServices();
    for (auto& service : services) {
      try {
        service->install(runtime);
      } catch (const InstanceHandedOver&) {
        throw;
      } catch (const std::exception& e) {
        throw std::runtime_error("installing the " + std::string(service->name()) + " service: " + e.what());
      }
    }
    if (config::kTestHooks) registerTestCommands(runtime);

    // 6-7: the window with the embedded page, then the setup step; the window shows only once
    // setup has succeeded, so a failed start leaves nothing on screen.
    QWebEngineProfile* profile = makeProfile(dataDir, &app);
    profile->installUrlSchemeHandler(
        QByteArray(config::kAppScheme.data(), static_cast<int>(config::kAppScheme.size())),
        new assets::AssetSchemeHandler(assets::embeddedAssets(), shellConfig.contentSecurityPolicy, profile));
    auto window = std::make_unique<MainWindow>(profile, bridgeObject);
    runtime.window = window.get();
    window->loadEntryPage();
    setupStep(runtime);
    for (auto& service : services) service->windowReady(runtime);
    window->show();

    const int code = app.exec();
    runtime.window = nullptr;
    window.reset();
    // Last installed, first gone: the single-instance lock is released only after the stores
    // have written their last changes.
    while (!services.empty()) services.pop_back();
    if (runtime.relaunchRequested) relaunch = QCoreApplication::applicationFilePath().toStdString();
    return code;
  } catch (const InstanceHandedOver&) {
    // A second launch: the running instance has its arguments and comes forward.
    return 0;
  } catch (const std::exception& e) {
    fatal(std::string("start failed: ") + e.what());
  }
}

}  // namespace

}  // namespace vask::app
