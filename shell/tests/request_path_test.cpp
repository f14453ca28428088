/*
 * Checks tableKeyForRequestPath, which turns a percent-encoded request path into a key for the
 * asset table or nullopt, and contentTypeFor, which picks a MIME type from the extension. "/" maps
 * to "/index.html" and escapes are decoded once. Anything that could change the path's structure
 * gives nullopt: encoded separators, NUL, malformed escapes, relative or empty input, and a query.
 * Dot segments decode normally and are left for the table lookup to miss.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assets/content_type.h"
#include "assets/request_path.h"

using vask::assets::tableKeyForRequestPath;

TEST(RequestPath, MapsEncodedPathsToTableKeys) {
  struct Case {
    std::string encoded;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/deep/%C3%BCn%C3%AF%20code.txt", "/deep/ünï code.txt"},
      {"/assets%2Findex-abc.js", std::nullopt},   // an encoded slash never becomes a separator
      {"/assets%2findex-abc.js", std::nullopt},
      {"/a%5Cb", std::nullopt},                    // encoded backslash
      {"/a\\b", std::nullopt},
      {"/a%00b", std::nullopt},                    // NUL
      {"/bad%zzescape", std::nullopt},
      {"/truncated%2", std::nullopt},
      {"/truncated%", std::nullopt},
      {"relative.html", std::nullopt},
      {"", std::nullopt},
      {"/index.html?x=1", std::nullopt},           // the query is stripped before this point
      {"/%2e%2e/etc/passwd", "/../etc/passwd"},   // decodes, then simply misses the table
  };
  // The comparison is on optionals, so a refusal must be nullopt and not an empty key.
  for (const auto& c : cases) EXPECT_EQ(tableKeyForRequestPath(c.encoded), c.key) << c.encoded;
}

TEST(RequestPath, RefusesOverlongPaths) {
  // "/" plus limit minus one characters is exactly kMaxRequestPathLength long and accepted; one
  // character more is refused.
  const std::string atLimit = "/" + std::string(vask::assets::kMaxRequestPathLength - 1, 'a');
  EXPECT_TRUE(tableKeyForRequestPath(atLimit).has_value());
  EXPECT_FALSE(tableKeyForRequestPath(atLimit + "a").has_value());
  // A path of one MiB plus the slash must be refused by the same limit.
  EXPECT_FALSE(tableKeyForRequestPath("/" + std::string(1 << 20, 'a')).has_value());
}

TEST(ContentType, FollowsTheExtension) {
  struct Case {
    const char* path;
    const char* type;
  };
  const Case cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-1.js", "text/javascript"},
      {"/assets/index-1.css", "text/css"},
      {"/manifest.webmanifest", "application/manifest+json"},
      {"/logo.svg", "image/svg+xml"},
      {"/favicon.ico", "image/x-icon"},
      {"/icon-192.png", "image/png"},
      {"/robots.txt", "text/plain"},
      {"/assets.v2/README", "application/octet-stream"},
      {"/noext", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(vask::assets::contentTypeFor(c.path), c.type) << c.path;
}
