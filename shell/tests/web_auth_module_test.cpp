// The Linux web sign-in module's own checks, with a real application object on the offscreen
// platform: which URLs it opens, which navigations end it, the main-thread rule and the anchor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdlib>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "signin/linux/auth_anchor.h"
#include "signin/linux/web_auth_urls.h"
#include "signin/web_auth_bridge.h"

namespace {

std::string take(char* text) {
  std::string out = text ? text : "<null>";
  web_auth_free_string(text);
  return out;
}

// Runs web_auth_start on another thread while this one keeps the event loop turning.
std::string startFromWorker(const char* url, const char* scheme) {
  auto future = std::async(std::launch::async, [url, scheme] { return take(web_auth_start(url, scheme)); });
  while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return future.get();
}

TEST(WebAuthUrls, OpensOnlyAbsoluteHttpAndHttpsUrls) {
  const std::pair<const char*, bool> cases[] = {
      {"https://appleid.example/auth/authorize?client_id=a&state=b%7Cc", true},
      {"http://127.0.0.1:8787/dev-idp/google/o/oauth2/v2/auth?x=1", true},
      {"HTTPS://Upper.Example/", true},
      {"file:///etc/passwd", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"javascript:alert(1)", false},
      {"vaskapp://localhost/index.html", false},
      {"vask://auth-callback?x=1", false},
      {"/relative/path", false},
      {"https://", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(vask::signin::parseAuthUrl(QString::fromUtf8(text)).has_value(), ok) << text;
}

TEST(WebAuthUrls, OnlyTheCallbackSchemeEndsTheSheet) {
  using vask::signin::isCallbackUrl;
  EXPECT_TRUE(isCallbackUrl(QUrl("vask://auth-callback?a=1"), "vask"));
  EXPECT_TRUE(isCallbackUrl(QUrl("VASK://auth-callback"), "vask"));
  EXPECT_TRUE(isCallbackUrl(QUrl("vask://auth-callback"), "VASK"));
  EXPECT_FALSE(isCallbackUrl(QUrl("https://vask.example/"), "vask"));
  EXPECT_FALSE(isCallbackUrl(QUrl("vaskapp://localhost/"), "vask"));
  EXPECT_FALSE(isCallbackUrl(QUrl("vask://auth-callback"), ""));
}

TEST(WebAuthUrls, TheCallbackUrlComesBackByteForByte) {
  const char* urls[] = {
      "vask://auth-callback?accessToken=a.b.c&refreshToken=r-1&user=%7B%22id%22%3A%22u1%22%2C%22name%22%3A%22Ada%20L%22%7D&attempt=ab12",
      "vask://auth-callback?q=a+b%20c%2Bd%7Be%7D&empty=&flag",
      "vask://auth-callback?x=%25%26%3D#frag",
  };
  for (const char* text : urls) EXPECT_EQ(vask::signin::callbackUrlText(QUrl(QString::fromUtf8(text))).toStdString(), text);
}

TEST(WebAuthUrls, TheHostStripShowsHostAndUnusualPort) {
  using vask::signin::displayedHost;
  EXPECT_EQ(displayedHost(QUrl("https://accounts.example.com/o/auth?x")).toStdString(), "accounts.example.com");
  EXPECT_EQ(displayedHost(QUrl("https://accounts.example.com:443/")).toStdString(), "accounts.example.com");
  EXPECT_EQ(displayedHost(QUrl("http://127.0.0.1:28787/dev-idp")).toStdString(), "127.0.0.1:28787");
  EXPECT_EQ(displayedHost(QUrl("https://user:pw@idp.example/")).toStdString(), "idp.example");
  // A look-alike international name shows in its ASCII form.
  EXPECT_EQ(displayedHost(QUrl(QString::fromUtf8("https://\xD0\xB0pple.com/"))).toStdString(), "xn--pple-43d.com");
}

TEST(WebAuthModule, SupportIsTrueOnLinux) { EXPECT_EQ(take(web_auth_is_supported()), R"({"supported":true})"); }

TEST(WebAuthModule, RefusesAMissingOrUnsafeUrlAtOnce) {
  for (const char* url : {static_cast<const char*>(nullptr), "file:///etc/passwd", "javascript:alert(1)", "::"}) {
    EXPECT_EQ(take(web_auth_start(url, "vask")), R"({"error":"Invalid auth URL","code":"invalid_url"})")
        << (url ? url : "null");
  }
}

TEST(WebAuthModule, RefusesToWaitOnTheMainThread) {
  const auto json = nlohmann::json::parse(take(web_auth_start("https://idp.example/", "vask")));
  EXPECT_EQ(json.at("code"), "main_thread");
}

class WebAuthAnchor : public ::testing::Test {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) delete w;
  }
};

TEST_F(WebAuthAnchor, NoWindowOnScreenGivesNoAnchor) {
  EXPECT_EQ(startFromWorker("https://idp.example/", "vask"),
            R"({"error":"No window to present auth sheet","code":"no_anchor"})");
  auto* hidden = new QMainWindow;
  hidden->setObjectName("main");
  EXPECT_EQ(vask::signin::findAuthAnchor(), nullptr);
  hidden->show();
  hidden->showMinimized();
  QCoreApplication::processEvents();
  EXPECT_EQ(vask::signin::findAuthAnchor(), nullptr);
  EXPECT_EQ(nlohmann::json::parse(startFromWorker("https://idp.example/", "vask")).at("code"), "no_anchor");
}

TEST_F(WebAuthAnchor, PrefersTheMainWindowThenAnyWindowOnScreen) {
  auto* other = new QMainWindow;
  other->setObjectName("other");
  auto* main = new QMainWindow;
  main->setObjectName("main");
  other->show();
  main->show();
  QCoreApplication::processEvents();
  if (QWidget* active = QApplication::activeWindow()) {
    EXPECT_EQ(vask::signin::findAuthAnchor(), active);  // the active window comes first
  } else {
    EXPECT_EQ(vask::signin::findAuthAnchor(), main);
  }
  main->hide();
  QCoreApplication::processEvents();
  EXPECT_EQ(vask::signin::findAuthAnchor(), other);
  EXPECT_EQ(vask::signin::applicationWindowCount(), 2);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
