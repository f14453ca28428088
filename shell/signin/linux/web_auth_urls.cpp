/*
 * Holds the URL rules of the web sign-in sheet: which pages it may open, which navigations end it,
 * and how callback URLs and hosts become text.
 */
#include "signin/linux/web_auth_urls.h"

namespace vask::signin {

std::optional<QUrl> parseAuthUrl(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return std::nullopt;
  const QString scheme = url.scheme();
  if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
  if (url.host().isEmpty()) return std::nullopt;
  return url;
}

bool isCallbackUrl(const QUrl& url, const QString& callbackScheme) {
  // An empty callback scheme matches nothing, so the sheet then ends only when the user closes it.
  if (callbackScheme.isEmpty()) return false;
  return url.scheme().compare(callbackScheme, Qt::CaseInsensitive) == 0;
}

QString callbackUrlText(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

QString displayedHost(const QUrl& url) {
  QString host = url.host(QUrl::FullyEncoded);
  const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1;
  if (url.port() != -1 && url.port() != defaultPort) host += QLatin1Char(':') + QString::number(url.port());
  return host;
}

}  // namespace vask::signin
