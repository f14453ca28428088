#pragma once
// The web sign-in sheet: a window-modal dialog over the anchor window holding a web view on the
// sheet's own persistent profile. It ends when the page navigates to the callback scheme (the
// navigation is refused and its URL handed back) or when the user closes it. It carries no bridge
// and none of our scripts: the page in it is a stranger's.
#include <QDialog>
#include <QString>
#include <QUrl>

#include "signin/common/result_hand_over.h"

class QLabel;
class QLineEdit;
class QWebEngineProfile;
class QWebEngineView;

namespace vask::signin {

class WebAuthSheet : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kObjectName = "web-auth-sheet";

  WebAuthSheet(QWidget* anchor, QWebEngineProfile* profile, QUrl authUrl, QString callbackScheme,
               ResultHandOver::Completion completion);
  ~WebAuthSheet() override;

  // Shows the sheet centred over its anchor and starts loading; false when it could not show.
  bool begin();

 protected:
  void done(int result) override;

 private:
  void finish(std::string json);
  void finishWithCallback(const QUrl& url);
  void showHost(const QUrl& url);

  QUrl authUrl_;
  QString callbackScheme_;
  ResultHandOver::Completion completion_;
  bool didFire_ = false;
  QWebEngineView* view_;
  QLabel* security_;
  QLineEdit* host_;
};

}  // namespace vask::signin
