#pragma once
// The main window's page. Its main frame only ever shows the application's own documents: any
// other navigation is refused before it starts, and the page opens no windows. Frames inside the
// page (chart widgets) are left to the content security policy.
#include <QWebEnginePage>
#include <string>

namespace vask::app {

class AppPage final : public QWebEnginePage {
  Q_OBJECT
 public:
  using QWebEnginePage::QWebEnginePage;

  // "scheme://host[:port]" of the document the main frame shows now.
  std::string documentOrigin() const;

  // Whether the main frame may show `url`: the application's own scheme and host only.
  static bool isAppDocument(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
};

}  // namespace vask::app
