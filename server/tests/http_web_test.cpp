// Serving the built web UI: content types, caching, the page fallback and the root's boundary.
#include <gtest/gtest.h>

#include <barrier>
#include <fstream>
#include <thread>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TempDir;
using testing::TestServer;

// Creates missing parent folders so nested paths under assets can be written. The stream is a
// temporary, so it is flushed and closed at the end of the statement, before any request reads the
// file. An existing file is overwritten, which the rebuild test relies on.
void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Each test gets a fresh web root inside a temporary folder, with a secret file beside the root
// rather than in it and a symbolic link in assets pointing at that secret, and then a server whose
// webRoot is that root.
class HttpWebTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The root is a subfolder, so the temporary folder around it is outside the root and gives
    // path escapes a real target.
    root = outside.path() / "dist";
    writeFile(root / "index.html", "<!doctype html><div id=\"root\"></div>");
    writeFile(root / "assets" / "index-3f9a.js", "console.log('app')");
    writeFile(root / "assets" / "index-3f9a.css", "body{}");
    writeFile(root / "manifest.webmanifest", "{}");
    writeFile(outside.path() / "secret.txt", "top secret");
    // The link lies inside the root by path but resolves outside it; the boundary test expects it
    // never to be served.
    std::filesystem::create_symlink(outside.path() / "secret.txt", root / "assets" / "link.txt");
    // The server starts only after every file exists; the lambda adjusts its Config first.
    server = std::make_unique<TestServer>([this](Config& c) { c.webRoot = root; });
  }

  // page and asset differ only in Accept. text/html marks a navigation, and that decides whether a
  // missing path may fall back to index.html.
  Reply page(const std::string& path) { return server->request("GET", path, "", {{"Accept", "text/html,*/*"}}); }
  Reply asset(const std::string& path) { return server->request("GET", path, "", {{"Accept", "*/*"}}); }

  // Members are destroyed in reverse order, so server is torn down before outside, the folder it
  // serves from.
  TempDir outside;
  std::filesystem::path root;
  std::unique_ptr<TestServer> server;
};

// The entry page is revalidated on every load, while files under assets get a long-lived immutable
// policy.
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
  // A navigation to a path with no file gets index.html, along with its no-cache header.
  const Reply spa = page("/delete-account");
  EXPECT_EQ(spa.status, 200);
  EXPECT_NE(spa.body.find("id=\"root\""), std::string::npos);
  EXPECT_EQ(spa.header("Cache-Control"), "no-cache");
  // Each reply is fetched while the array is initialised, in listed order, before the loop checks
  // any of them.
  struct Case {
    const char* what;
    Reply reply;
  } notFound[] = {
      {"script request for a missing file", asset("/assets/missing.js")},
      {"navigation under an API prefix", page("/auth/nothing-here")},
      {"navigation to a missing asset", page("/assets/missing.js")},
      {"POST to a page path", server->request("POST", "/delete-account", "{}", {{"Accept", "text/html"}})},
  };
  // Each must be a JSON 404 rather than the page, so the fallback applies only to GET navigations
  // for paths that are neither API routes nor missing assets.
  for (const auto& c : notFound) {
    EXPECT_EQ(c.reply.status, 404) << c.what;
    EXPECT_NE(c.reply.header("Content-Type").find("application/json"), std::string::npos) << c.what;
  }
  // The API keeps its routes even though it shares the /assets prefix with the web UI.
  EXPECT_NE(asset("/assets/search?q=AAPL").status, 404);
}

TEST_F(HttpWebTest, NothingOutsideTheRootIsEverServed) {
  // Escape attempts: dot-dot segments, percent-encoded dots, slashes and backslashes, a symbolic
  // link out of the root, an encoded NUL byte and an invalid percent escape.
  for (const char* path : {"/../secret.txt", "/assets/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                           "/assets/..%2F..%2Fsecret.txt", "/assets/%2e%2e%5c%2e%2e%5csecret.txt",
                           "/assets/link.txt", "/%00index.html", "/assets/%zz"}) {
    // Each path is tried as a navigation and as an asset request. Any 200 fails, even if the body
    // is index.html, so the page fallback cannot cover a rejected path.
    for (const Reply& r : {page(path), asset(path)}) {
      EXPECT_EQ(r.body.find("top secret"), std::string::npos) << path;
      EXPECT_NE(r.status, 200) << path << " must not fall back to the page either";
    }
  }
}

// Brotli bodies are compressed once per file version and kept; see web/compressed_file_cache.h.
class HttpWebCompressionTest : public HttpWebTest {
protected:
  // The answer as it came over the wire (`decode` false) or as the client decoded it.
  Reply fetch(const std::string& path, const std::string& acceptEncoding, bool decode = false,
              httplib::Headers extra = {}) {
    // A separate client lets the test choose Accept-Encoding and decompression, and see the bytes
    // as they were sent.
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(30, 0);
    client.set_decompress(decode);
    extra.emplace("Accept", "*/*");
    extra.emplace("Accept-Encoding", acceptEncoding);
    auto res = client.Get(path, extra);
    Reply r;
    // A failed connection yields an empty Reply, so the checks fail rather than reading a null
    // result.
    if (!res) return r;
    r.status = res->status;
    r.body = res->body;
    r.headers = res->headers;
    return r;
  }
  // Counters come from the web root's compression cache and build up over the life of this test's
  // server.
  web::CompressedFileCache::Stats stats() { return server->app().http().webRoot().compressionStats(); }

  // Text that Brotli shrinks, different for every seed.
  static std::string script(int seed, std::size_t lines) {
    // Each line is about thirty bytes and embeds seed * 7919 + i, so different seeds give
    // different files and the repeated text compresses well.
    std::string out;
    for (std::size_t i = 0; i < lines; ++i)
      out += "export const value" + std::to_string(i) + " = " + std::to_string(seed * 7919 + i) + ";\n";
    return out;
  }
};

TEST_F(HttpWebCompressionTest, ASecondRequestIsAnsweredFromTheCacheWithTheSameBytes) {
  const std::string js = script(1, 2000);
  writeFile(root / "assets" / "app-1.js", js);
  const Reply first = fetch("/assets/app-1.js", "gzip, deflate, br");
  const Reply second = fetch("/assets/app-1.js", "gzip, deflate, br");
  ASSERT_EQ(first.status, 200);
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(first.header("Content-Encoding"), "br");
  EXPECT_EQ(second.header("Content-Encoding"), "br");
  // The Brotli body must be under a quarter of the file, so an uncompressed body fails here.
  EXPECT_LT(first.body.size(), js.size() / 4);
  EXPECT_EQ(second.body, first.body);
  EXPECT_EQ(first.header("Content-Length"), std::to_string(first.body.size()));
  // One compression for the first request and one hit for the second. The decoding fetch below
  // runs after these checks, so it does not change them.
  EXPECT_EQ(stats().compressions, 1u);
  EXPECT_EQ(stats().hits, 1u);
  EXPECT_EQ(fetch("/assets/app-1.js", "br", true).body, js) << "the bytes decode to the file";

  // The headers of a cached answer are those of the first one, and of a client without Brotli.
  const Reply plain = fetch("/assets/app-1.js", "identity");
  // A cache hit must repeat the first answer's headers, and the Brotli and identity answers differ
  // only in body and encoding.
  for (const char* header : {"Content-Type", "Cache-Control", "ETag", "Last-Modified", "Vary", "X-Content-Type-Options"}) {
    EXPECT_FALSE(first.header(header).empty()) << header;
    EXPECT_EQ(second.header(header), first.header(header)) << header;
    EXPECT_EQ(plain.header(header), first.header(header)) << header;
  }
  EXPECT_EQ(first.header("Vary"), "Origin, Accept-Encoding");

  // The page fallback shares the entry of index.html: one file, one compression.
  for (const char* path : {"/", "/index.html", "/delete-account"}) {
    const Reply r = fetch(path, "br", true, {{"Accept", "text/html"}});
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.body, "<!doctype html><div id=\"root\"></div>") << path;
    EXPECT_EQ(r.header("Content-Encoding"), "br") << path;
  }
  EXPECT_EQ(stats().compressions, 2u);
}

TEST_F(HttpWebCompressionTest, ARebuiltFileIsCompressedAgain) {
  // Each case writes new text and then sets the modification time to the old time plus
  // secondsLater. The second case therefore keeps the earlier time, and only the content changes.
  const auto file = root / "assets" / "app-2.js";
  struct Case {
    const char* what;
    std::string text;
    int secondsLater;
  } cases[] = {
      {"same size, new modification time", script(2, 300), 5},
      {"new size, same modification time", script(3, 301), 0},
  };
  writeFile(file, script(1, 300));
  ASSERT_EQ(fetch("/assets/app-2.js", "br", true).body, script(1, 300));
  std::uint64_t compressions = stats().compressions;
  for (const auto& c : cases) {
    const std::string etagBefore = fetch("/assets/app-2.js", "identity").header("ETag");
    const auto mtime = std::filesystem::last_write_time(file);
    writeFile(file, c.text);
    std::filesystem::last_write_time(file, mtime + std::chrono::seconds(c.secondsLater));
    const Reply r = fetch("/assets/app-2.js", "br", true);
    EXPECT_EQ(r.body, c.text) << c.what;
    EXPECT_EQ(r.header("Content-Encoding"), "br") << c.what;
    // A new file version must also carry a new ETag, so that client caches revalidate to it.
    EXPECT_NE(r.header("ETag"), etagBefore) << c.what;
    EXPECT_EQ(stats().compressions, ++compressions) << c.what;
  }
  // Only app-2.js was requested in this test, so one entry means each rebuild replaced the older
  // version instead of being added beside it.
  EXPECT_EQ(stats().entries, 1u) << "the old versions were dropped";
}

TEST_F(HttpWebCompressionTest, ClientsWithoutBrotliGetTheFileAsBeforeAndNonTextIsNeverCompressed) {
  const std::string js = script(4, 500);
  writeFile(root / "assets" / "app-4.js", js);
  // A binary file of about 4 KB, which must never be compressed whatever the client accepts.
  const std::string png = "\x89PNG\r\n\x1a\n" + std::string(4000, '\0');
  writeFile(root / "logo.png", png);
  struct Case {
    const char* acceptEncoding;
    const char* path;
    const std::string& file;
    const char* encoding;  // expected Content-Encoding, "" for none
  } cases[] = {
      {"identity", "/assets/app-4.js", js, ""},
      {"", "/assets/app-4.js", js, ""},
      {"deflate", "/assets/app-4.js", js, ""},
      {"br;q=0", "/assets/app-4.js", js, ""},
      {"gzip", "/assets/app-4.js", js, "gzip"},  // cpp-httplib's own gzip, per request as before
      {"br", "/logo.png", png, ""},
      {"gzip, br", "/logo.png", png, ""},
  };
  // Without Brotli, or with it refused by q=0, the file is sent as is. gzip is applied per request
  // by the library and bypasses the cache.
  for (const auto& c : cases) {
    const Reply wire = fetch(c.path, c.acceptEncoding);
    EXPECT_EQ(wire.status, 200) << c.acceptEncoding << ' ' << c.path;
    EXPECT_EQ(wire.header("Content-Encoding"), c.encoding) << c.acceptEncoding << ' ' << c.path;
    // Raw bytes are compared only when nothing was encoded; a gzip body is checked through the
    // decoding fetch instead.
    if (*c.encoding == '\0') EXPECT_EQ(wire.body, c.file) << c.acceptEncoding << ' ' << c.path;
    EXPECT_EQ(fetch(c.path, c.acceptEncoding, true).body, c.file) << c.acceptEncoding << ' ' << c.path;
  }
  // Neither the gzip request nor the binary file went through the Brotli cache.
  EXPECT_EQ(stats().compressions, 0u);
  // When the body never depends on encoding, Accept-Encoding is left out of Vary.
  EXPECT_EQ(fetch("/logo.png", "br").header("Vary"), "Origin") << "the same bytes for every client";
}

TEST_F(HttpWebCompressionTest, AFileAboveTheSizeLimitGoesToBrotliClientsUncompressed) {
  // 5 MiB / 30 gives 174762 lines of about thirty bytes each. The assert confirms the file really
  // exceeds the limit, so the test checks what it names.
  const std::string big = script(5, 5 * 1024 * 1024 / 30);
  ASSERT_GT(big.size(), web::WebRootLimits{}.largestCompressedFile);
  writeFile(root / "assets" / "big.js", big);
  const Reply r = fetch("/assets/big.js", "gzip, deflate, br");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.header("Content-Encoding"), "");
  EXPECT_EQ(r.body, big);
  EXPECT_EQ(stats().compressions, 0u);
}

TEST_F(HttpWebCompressionTest, ConcurrentRequestsForTheSameFileAllGetTheWholeFile) {
  const std::string js = script(6, 20000);  // about 0.6 MB: compression takes long enough to overlap
  writeFile(root / "assets" / "app-6.js", js);
  // The barrier releases all eight threads together, so their first requests overlap the single
  // compression.
  constexpr int kThreads = 8;
  std::barrier start(kThreads);
  std::vector<Reply> wire(kThreads), decoded(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      wire[i] = fetch("/assets/app-6.js", "br");
      decoded[i] = fetch("/assets/app-6.js", "br", true);
    });
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(wire[i].status, 200) << i;
    EXPECT_EQ(wire[i].header("Content-Encoding"), "br") << i;
    EXPECT_EQ(wire[i].body, wire[0].body) << i;
    EXPECT_EQ(decoded[i].body, js) << i;
  }
  // Identical bytes in every thread, with a count of 1, show that later requests waited for the
  // first compression instead of starting their own.
  EXPECT_EQ(stats().compressions, 1u) << "the threads waited for one compression";
}

TEST_F(HttpWebCompressionTest, ARevalidationWithTheCurrentTagGetsNotModified) {
  const Reply full = fetch("/", "br");
  const std::string etag = full.header("ETag");
  ASSERT_FALSE(etag.empty());
  // A matching If-None-Match gets 304 with no body, but with the same tag and caching policy.
  const Reply same = fetch("/", "br", false, {{"If-None-Match", etag}});
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
  EXPECT_EQ(same.header("ETag"), etag);
  EXPECT_EQ(same.header("Cache-Control"), "no-cache");
  // A list of tags matches when any one of them is current, and the tag is the same whatever
  // encoding the client takes.
  EXPECT_EQ(fetch("/", "identity", false, {{"If-None-Match", "\"stale\", " + etag}}).status, 304);
  const Reply stale = fetch("/", "br", false, {{"If-None-Match", "W/\"0-0\""}});
  EXPECT_EQ(stale.status, 200);
  EXPECT_EQ(stale.body, full.body);
}

TEST(HttpWebRootTest, AMissingWebRootServesNothingButTheApiStillWorks) {
  TempDir dir;
  // The configured root does not exist. The server must still start, answer pages with 404 and
  // serve API routes.
  TestServer server([&](Config& c) { c.webRoot = dir.path() / "not-built-yet"; });
  EXPECT_EQ(server.request("GET", "/", "", {{"Accept", "text/html"}}).status, 404);
  EXPECT_EQ(server.get("/app/config").status, 200);
}

}  // namespace
}  // namespace vask
