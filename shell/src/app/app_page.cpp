/*
 * Implements AppPage's checks: which URLs count as the application's own document, the origin text
 * of the document on show, and refusing every main-frame navigation elsewhere.
 */
#include "app/app_page.h"

#include <cstdio>

#include "config/app_identity.h"
#include "security/url_scope.h"

namespace vask::app {

bool AppPage::isAppDocument(const QUrl& url) {
  // All four conditions must hold: an explicit port or any user info is refused even when the
  // scheme and host match.
  return url.isValid() && url.scheme() == QLatin1String(config::kAppScheme.data()) &&
         url.host() == QLatin1String(config::kAppHost.data()) && url.port() == -1 && url.userInfo().isEmpty();
}

std::string AppPage::documentOrigin() const {
  const QUrl current = url();
  // With no valid URL or no host, the origin is the text "null".
  if (!current.isValid() || current.host().isEmpty()) return "null";
  std::string origin = current.scheme().toStdString() + "://" + current.host().toStdString();
  if (current.port() != -1) origin += ":" + std::to_string(current.port());
  return origin;
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // Frames inside the page are always allowed here; only the main frame is held to the
  // application's documents.
  if (!isMainFrame || isAppDocument(url)) return true;
  // Only the origin: a query may carry credentials.
  std::fprintf(stderr, "vask-terminal: the main window does not leave the application: refused %s\n",
               security::describeForRefusal(url.toString(QUrl::FullyEncoded).toStdString()).c_str());
  return false;
}

QWebEnginePage* AppPage::createWindow(WebWindowType) { return nullptr; }

}  // namespace vask::app
