/*
 * Builds the single main window: a web view fills it and holds an AppPage on the given profile. A
 * web channel exposes the bridge as "vaskBridge", and the bridge script is injected at document
 * creation into the main world of the top frame only. The dark palette is set before any load.
 * Loading waits for a separate call to loadEntryPage after construction.
 */
#include "app/main_window.h"

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/app_page.h"
#include "bridge/bridge_object.h"
#include "bridge/bridge_script.h"
#include "config/app_identity.h"

namespace vask::app {

namespace {
const QColor kCanvas(0x09, 0x09, 0x0b);
}

MainWindow::MainWindow(QWebEngineProfile* profile, bridge::BridgeObject* bridge, QWidget* parent)
    : QMainWindow(parent), view_(new QWebEngineView(this)), channel_(new QWebChannel(this)) {
  setObjectName(QString::fromUtf8(config::kMainWindowLabel.data()));
  setWindowTitle(QString::fromUtf8(config::kProductName.data(), static_cast<int>(config::kProductName.size())));
  setMinimumSize(config::kMinimumWidth, config::kMinimumHeight);
  resize(config::kInitialWidth, config::kInitialHeight);

  // Dark before the first byte of the page arrives, so the window never flashes white.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kCanvas);
  setPalette(palette);
  setAutoFillBackground(true);

  auto* page = new AppPage(profile, view_);
  // Calls are accepted from the application's own document only, whatever the page says.
  bridge->setCallerOrigin([page = QPointer<AppPage>(page)] { return page ? page->documentOrigin() : std::string(); });
  page->setBackgroundColor(kCanvas);
  channel_->registerObject(QStringLiteral("vaskBridge"), bridge);
  // The channel sits in the main world, the same world the bridge script is injected into below,
  // so the script can reach it.
  page->setWebChannel(channel_, QWebEngineScript::MainWorld);

  QWebEngineScript script;
  script.setName(QStringLiteral("vask-bridge"));
  script.setSourceCode(bridge::bridgeScriptSource());
  // At DocumentCreation the bridge is defined before any of the page's own scripts run. With
  // subframes excluded, frames inside the page do not get it.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  page->scripts().insert(script);

  page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  view_->setPage(page);
  setCentralWidget(view_);
}

void MainWindow::loadEntryPage() {
  view_->setUrl(QUrl(QString::fromUtf8(config::kEntryUrl.data(), static_cast<int>(config::kEntryUrl.size()))));
}

}  // namespace vask::app
