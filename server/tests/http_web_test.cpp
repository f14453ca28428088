// Serving the built web UI: content types, caching, the page fallback and the root's boundary.
#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TempDir;
using testing::TestServer;

void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

class HttpWebTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = outside.path() / "dist";
    writeFile(root / "index.html", "<!doctype html><div id=\"root\"></div>");
    writeFile(root / "assets" / "index-3f9a.js", "console.log('app')");
    writeFile(root / "assets" / "index-3f9a.css", "body{}");
    writeFile(root / "manifest.webmanifest", "{}");
    writeFile(outside.path() / "secret.txt", "top secret");
    std::filesystem::create_symlink(outside.path() / "secret.txt", root / "assets" / "link.txt");
    server = std::make_unique<TestServer>([this](Config& c) { c.webRoot = root; });
  }

  Reply page(const std::string& path) { return server->request("GET", path, "", {{"Accept", "text/html,*/*"}}); }
  Reply asset(const std::string& path) { return server->request("GET", path, "", {{"Accept", "*/*"}}); }

  TempDir outside;
  std::filesystem::path root;
  std::unique_ptr<TestServer> server;
};

TEST_F(HttpWebTest, FilesGetTheirTypeAndHashedAssetsAreCachedForever) {
  const Reply index = page("/");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(index.header("Cache-Control"), "no-cache");
  const Reply js = asset("/assets/index-3f9a.js");
  EXPECT_EQ(js.status, 200);
  EXPECT_EQ(js.header("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(js.header("Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(asset("/assets/index-3f9a.css").header("Content-Type"), "text/css; charset=utf-8");
  EXPECT_EQ(asset("/manifest.webmanifest").header("Content-Type"), "application/manifest+json; charset=utf-8");
  EXPECT_EQ(page("/index.html").header("Cache-Control"), "no-cache");
}

TEST_F(HttpWebTest, PageNavigationsFallBackToIndexButApiPathsAndAssetsDoNot) {
  const Reply spa = page("/delete-account");
  EXPECT_EQ(spa.status, 200);
  EXPECT_NE(spa.body.find("id=\"root\""), std::string::npos);
  EXPECT_EQ(spa.header("Cache-Control"), "no-cache");
  struct Case {
    const char* what;
    Reply reply;
  } notFound[] = {
      {"script request for a missing file", asset("/assets/missing.js")},
      {"navigation under an API prefix", page("/auth/nothing-here")},
      {"navigation to a missing asset", page("/assets/missing.js")},
      {"POST to a page path", server->request("POST", "/delete-account", "{}", {{"Accept", "text/html"}})},
  };
  for (const auto& c : notFound) {
    EXPECT_EQ(c.reply.status, 404) << c.what;
    EXPECT_NE(c.reply.header("Content-Type").find("application/json"), std::string::npos) << c.what;
  }
  // The API keeps its routes even though it shares the /assets prefix with the web UI.
  EXPECT_NE(asset("/assets/search?q=AAPL").status, 404);
}

TEST_F(HttpWebTest, NothingOutsideTheRootIsEverServed) {
  for (const char* path : {"/../secret.txt", "/assets/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                           "/assets/..%2F..%2Fsecret.txt", "/assets/%2e%2e%5c%2e%2e%5csecret.txt",
                           "/assets/link.txt", "/%00index.html", "/assets/%zz"}) {
    for (const Reply& r : {page(path), asset(path)}) {
      EXPECT_EQ(r.body.find("top secret"), std::string::npos) << path;
      EXPECT_NE(r.status, 200) << path << " must not fall back to the page either";
    }
  }
}

TEST(HttpWebRootTest, AMissingWebRootServesNothingButTheApiStillWorks) {
  TempDir dir;
  TestServer server([&](Config& c) { c.webRoot = dir.path() / "not-built-yet"; });
  EXPECT_EQ(server.request("GET", "/", "", {{"Accept", "text/html"}}).status, 404);
  EXPECT_EQ(server.get("/app/config").status, 200);
}

}  // namespace
}  // namespace vask
