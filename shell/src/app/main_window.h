#pragma once
// The one window, "main": the web view fills it; the page draws everything else.
#include <QMainWindow>

class QWebEngineView;
class QWebEngineProfile;
class QWebChannel;

namespace vask::bridge {
class BridgeObject;
}

namespace vask::app {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(QWebEngineProfile* profile, bridge::BridgeObject* bridge, QWidget* parent = nullptr);

  QWebEngineView* view() const { return view_; }
  void loadEntryPage();

 private:
  QWebEngineView* view_;
  QWebChannel* channel_;
};

}  // namespace vask::app
