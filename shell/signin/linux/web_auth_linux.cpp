// WebAuthBridge on Linux: the sign-in sheet is our own window-modal dialog with a web view (see
// web_auth_sheet.h). web_auth_start runs on a pool thread: it queues the sheet onto the main
// thread and waits for the one result the sheet hands over.
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWebEngineProfile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "signin/common/bridge_json.h"
#include "signin/common/result_hand_over.h"
#include "signin/linux/auth_anchor.h"
#include "signin/linux/web_auth_linux.h"
#include "signin/linux/web_auth_sheet.h"
#include "signin/linux/web_auth_urls.h"
#include "signin/web_auth_bridge.h"

namespace vask::signin {

namespace {

QString& dataFolder() {
  static QString folder;
  return folder;
}

void logLine(const QString& text) { std::fprintf(stderr, "vask-terminal: %s\n", text.toUtf8().constData()); }

// One profile for every sheet, kept on disk: a user already signed in at the provider is not
// asked again.
QWebEngineProfile* sheetProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (!profile) {
    QString base = dataFolder();
    if (base.isEmpty()) {
      base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/com.vask.terminal");
    }
    const QString folder = base + QStringLiteral("/web-auth");
    QDir().mkpath(folder);
    profile = new QWebEngineProfile(QStringLiteral("web-auth"), qApp);
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(base + QStringLiteral("/web-auth-cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
  }
  return profile;
}

// Main thread: choose the anchor, show the sheet, or say why not.
void presentSheet(const QUrl& authUrl, const std::optional<QString>& scheme, ResultHandOver::Completion completion) {
  QWidget* anchor = findAuthAnchor();
  const int windows = applicationWindowCount();
  if (!anchor) {
    logLine(QStringLiteral("[WebAuth] no_anchor windows=%1").arg(windows));
    completion.deliver(errorJsonString("No window to present auth sheet", "no_anchor"));
    return;
  }
  logLine(QStringLiteral("[WebAuth] anchor visible=%1 key=%2 windows=%3")
              .arg(anchor->isVisible() ? 1 : 0)
              .arg(anchor == QApplication::activeWindow() ? 1 : 0)
              .arg(windows));
  logLine(QStringLiteral("[WebAuth] starting ASWebAuthenticationSession (scheme=%1)").arg(scheme.value_or(QStringLiteral("nil"))));
  auto* sheet = new WebAuthSheet(anchor, sheetProfile(), authUrl, scheme.value_or(QString()), completion);
  const bool started = sheet->begin();
  logLine(QStringLiteral("[WebAuth] start returned %1").arg(started ? 1 : 0));
  if (!started) {
    completion.deliver(errorJsonString("ASWebAuthenticationSession.start returned false", "start_failed"));
    sheet->deleteLater();
  }
}

}  // namespace

void setWebAuthDataFolder(const QString& folder) { dataFolder() = folder; }

}  // namespace vask::signin

using namespace vask::signin;

extern "C" {

char* web_auth_is_supported(void) { return allocCString(R"({"supported":true})"); }

char* web_auth_start(const char* auth_url, const char* callback_scheme) {
  if (!auth_url) return jsonError("Invalid auth URL", "invalid_url");
  const std::optional<QUrl> url = parseAuthUrl(QString::fromUtf8(auth_url));
  if (!url) return jsonError("Invalid auth URL", "invalid_url");
  std::optional<QString> scheme;
  if (callback_scheme && *callback_scheme) scheme = QString::fromUtf8(callback_scheme);

  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    logLine(QStringLiteral("[WebAuth] no_anchor windows=0"));
    return jsonError("No window to present auth sheet", "no_anchor");
  }
  // The sheet runs on the main thread and this call waits for it: from the main thread it could
  // only wait forever.
  if (QThread::currentThread() == app->thread()) {
    return jsonError("web_auth_start must not be called on the main thread", "main_thread");
  }

  auto handOver = std::make_shared<ResultHandOver>();
  {
    // If the queued work is dropped unrun (the application is going away), dropping it abandons
    // the call and the wait below ends with no result.
    QMetaObject::invokeMethod(
        app, [url = *url, scheme, completion = handOver->completion()] { presentSheet(url, scheme, completion); },
        Qt::QueuedConnection);
  }
  const std::optional<std::string> json = handOver->wait();
  if (!json) return jsonError("No result from web auth", "no_result");
  return allocCString(*json);
}

void web_auth_free_string(char* text) { std::free(text); }

}  // extern "C"
