#include "signin/signin_families.h"

#include <QThreadPool>

#include "signin/apple_signin_bridge.h"
#include "signin/commands/sign_in_commands.h"
#include "signin/web_auth_bridge.h"
#if !defined(Q_OS_MACOS)
#include "signin/linux/web_auth_linux.h"
#endif

namespace vask::signin {

namespace {

// The sheets' own pool: each open sheet holds one thread for as long as it is up, so they never
// take threads from the pools the other services share. Destroyed only after the application
// object, by which time every sheet has been closed and every waiting thread released.
QThreadPool& sheetPool() {
  static QThreadPool pool;
  static const bool configured = [] {
    pool.setMaxThreadCount(16);
    pool.setObjectName(QStringLiteral("sign-in"));
    return true;
  }();
  (void)configured;
  return pool;
}

BlockingRunner poolRunner() {
  return [](std::function<void()> task) { sheetPool().start(std::move(task)); };
}

}  // namespace

std::optional<std::string> registerAppleSignIn(bridge::CommandRouter& router) {
  const AppleSignInModule module{&apple_signin_is_supported, &apple_signin_sign_in, &apple_signin_free_string};
  return router.registerFamily("apple-signin", appleSignInCommands(module, poolRunner()));
}

std::optional<std::string> registerWebAuth(bridge::CommandRouter& router, const QString& dataFolder) {
#if !defined(Q_OS_MACOS)
  setWebAuthDataFolder(dataFolder);
#else
  (void)dataFolder;  // the system's web-authentication session keeps its own cookies
#endif
  const WebAuthModule module{&web_auth_is_supported, &web_auth_start, &web_auth_free_string};
  return router.registerFamily("web-auth", webAuthCommands(module, poolRunner()));
}

}  // namespace vask::signin
