#include "signin/linux/web_auth_sheet.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "signin/common/bridge_json.h"
#include "signin/linux/web_auth_urls.h"

namespace vask::signin {

namespace {

constexpr int kSheetWidth = 520;
constexpr int kSheetHeight = 700;

// Refuses every navigation to the callback scheme, whatever started it (link, form post, script,
// server redirect), so the URL is never followed and never handed to the desktop's URL opener.
class CallbackInterceptingPage : public QWebEnginePage {
 public:
  CallbackInterceptingPage(QWebEngineProfile* profile, QString callbackScheme, std::function<void(const QUrl&)> onCallback,
                           QObject* parent)
      : QWebEnginePage(profile, parent), callbackScheme_(std::move(callbackScheme)), onCallback_(std::move(onCallback)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (!isCallbackUrl(url, callbackScheme_)) return true;
    // Only the page itself ends the sheet; a frame inside it cannot.
    if (isMainFrame) onCallback_(url);
    return false;
  }

  // The sheet is one page: no pop-ups, no new windows.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  QString callbackScheme_;
  std::function<void(const QUrl&)> onCallback_;
};

std::string successJson(const QUrl& url) {
  try {
    return nlohmann::json{{"url", callbackUrlText(url).toStdString()}}.dump();
  } catch (const nlohmann::json::exception&) {
    return errorJsonString("Failed to serialize callback", "serialize_failed");
  }
}

}  // namespace

WebAuthSheet::WebAuthSheet(QWidget* anchor, QWebEngineProfile* profile, QUrl authUrl, QString callbackScheme,
                           ResultHandOver::Completion completion)
    : QDialog(anchor),
      authUrl_(std::move(authUrl)),
      callbackScheme_(std::move(callbackScheme)),
      completion_(std::move(completion)),
      view_(new QWebEngineView(this)),
      security_(new QLabel(this)),
      host_(new QLineEdit(this)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(tr("Sign in"));
  setWindowModality(Qt::WindowModal);
  setAttribute(Qt::WA_DeleteOnClose);
  setSizeGripEnabled(true);
  resize(kSheetWidth, kSheetHeight);

  // The strip above the page: whom the user is typing into, and whether the connection is private.
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("web-auth-host-strip"));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(10, 6, 10, 6);
  stripLayout->setSpacing(8);
  security_->setObjectName(QStringLiteral("web-auth-security"));
  host_->setObjectName(QStringLiteral("web-auth-host"));
  host_->setReadOnly(true);
  host_->setFrame(false);
  host_->setFocusPolicy(Qt::ClickFocus);
  host_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; font-weight: 600; }"));
  stripLayout->addWidget(security_);
  stripLayout->addWidget(host_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(strip);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  layout->addWidget(rule);
  layout->addWidget(view_, 1);

  auto* page = new CallbackInterceptingPage(
      profile, callbackScheme_, [this](const QUrl& url) { finishWithCallback(url); }, view_);
  QWebEngineSettings* settings = page->settings();
  // Belt and braces: even a navigation that slipped past the check above is never given to the
  // desktop's URL opener.
  settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  view_->setPage(page);

  connect(page, &QWebEnginePage::urlChanged, this, &WebAuthSheet::showHost);
  connect(page, &QWebEnginePage::windowCloseRequested, this, &QDialog::reject);
  // The web engine does not consult acceptNavigationRequest for server redirects: a redirect to
  // the callback scheme surfaces as a load of that URL that the policy above stopped.
  connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    const bool ended = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ||
                       info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    if (ended && isCallbackUrl(info.url(), callbackScheme_)) {
      finishWithCallback(info.url());
    }
  });
  showHost(authUrl_);
}

WebAuthSheet::~WebAuthSheet() {
  // Destroyed without an answer (the application is quitting with the sheet up): the user did not
  // finish signing in.
  finish(errorJsonString("User cancelled", "user_cancelled"));
}

bool WebAuthSheet::begin() {
  if (QWidget* anchor = parentWidget()) {
    const QRect over = anchor->frameGeometry();
    QRect target(QPoint(0, 0), size());
    target.moveCenter(over.center());
    if (QScreen* screen = anchor->screen()) {
      const QRect available = screen->availableGeometry();
      target.moveTop(std::max(target.top(), available.top()));
      target.moveLeft(std::max(target.left(), available.left()));
    }
    move(target.topLeft());
  }
  view_->setUrl(authUrl_);
  show();
  raise();
  activateWindow();
  return isVisible();
}

void WebAuthSheet::done(int result) {
  // Closing the window, Escape, or the page closing itself: the user walked away.
  finish(errorJsonString("User cancelled", "user_cancelled"));
  QDialog::done(result);
}

void WebAuthSheet::finish(std::string json) {
  if (didFire_) return;
  didFire_ = true;
  completion_.deliver(std::move(json));
  completion_ = {};
}

void WebAuthSheet::finishWithCallback(const QUrl& url) {
  if (didFire_) return;
  finish(successJson(url));
  // Closing must not run inside the web engine's navigation callback.
  QMetaObject::invokeMethod(this, [this] { QDialog::done(QDialog::Accepted); }, Qt::QueuedConnection);
}

void WebAuthSheet::showHost(const QUrl& url) {
  if (url.isEmpty() || url.scheme() == QLatin1String("about")) return;
  const bool secure = url.scheme() == QLatin1String("https");
  security_->setText(secure ? tr("Secure · https") : tr("Not secure · %1").arg(url.scheme()));
  security_->setStyleSheet(secure ? QStringLiteral("QLabel { color: #15803d; font-weight: 600; }")
                                  : QStringLiteral("QLabel { color: #b45309; font-weight: 600; }"));
  host_->setText(displayedHost(url));
  host_->setCursorPosition(0);
  host_->setToolTip(url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
}

}  // namespace vask::signin
