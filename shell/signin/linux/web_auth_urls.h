#pragma once
// The URL rules of the web sign-in sheet: what it may open, and which navigation ends it.
#include <QString>
#include <QUrl>
#include <optional>

namespace vask::signin {

// The page the sheet opens: only an absolute http or https URL with a host. Anything else
// (file:, data:, javascript:, the application's own scheme, relative text) is refused.
std::optional<QUrl> parseAuthUrl(const QString& text);

// Whether a navigation to `url` ends the sheet: its scheme is the callback scheme (compared
// without regard to case, as URL schemes are). No scheme means nothing ends it but the user.
bool isCallbackUrl(const QUrl& url, const QString& callbackScheme);

// The URL handed back to the page: as navigated to, percent-encoding untouched.
QString callbackUrlText(const QUrl& url);

// The host strip's text: host (international names in their ASCII form, so look-alike letters
// show), with the port when it is not the scheme's default.
QString displayedHost(const QUrl& url);

}  // namespace vask::signin
