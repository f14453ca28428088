// Reading Accept-Encoding and If-None-Match, and the validators of a static file.
#include <gtest/gtest.h>

#include "web/accept_encoding.h"
#include "web/file_validators.h"

namespace vask::web {
namespace {

// Tests acceptsCoding on many Accept-Encoding forms (case, spacing, weights, wildcards, malformed
// weights), etagOf and httpDate for a file's size and modification time, and ifNoneMatchHits for
// weak comparison of entity tags.
TEST(AcceptEncodingTest, ACodingIsAcceptedWhenNamedOrCoveredWithAWeightAboveZero) {
  struct Case {
    const char* header;
    bool br;
  } cases[] = {
      {"br", true},
      {"gzip, deflate, br", true},
      {"gzip, deflate, br, zstd", true},
      {"BR", true},
      {"br;q=0.5, gzip", true},
      {" gzip ;q=1 , br ; q=0.001", true},
      {"*", true},
      {"gzip, *;q=0.1", true},
      {"", false},
      {"identity", false},
      {"gzip, deflate", false},
      {"br;q=0", false},
      {"br;q=0.000", false},
      {"br;q=0, *", false},  // the explicit refusal wins over the wildcard
      {"*;q=0", false},
      {"brotli", false},
      {"xbr, br-like", false},
      {"br;q=2", false},  // a malformed weight counts as a refusal
      {"br;q=", false},
  };
  // The header is quoted in the failure message so empty and space-padded headers stay visible.
  for (const auto& c : cases) EXPECT_EQ(acceptsCoding(c.header, "br"), c.br) << '"' << c.header << '"';
  EXPECT_TRUE(acceptsCoding("gzip, deflate", "gzip"));
}

TEST(FileValidatorsTest, TheTagFollowsSizeAndModificationTime) {
  using std::chrono::seconds;
  // Converts Unix seconds into a file_clock time point through from_sys.
  const auto at = [](long long s) { return std::chrono::file_clock::from_sys(std::chrono::sys_seconds(seconds(s))); };
  const FileVersion base{1051, at(1700000000)};
  const std::string tag = etagOf(base);
  // The tag has the weak form W/"…".
  EXPECT_EQ(tag.rfind("W/\"", 0), 0u) << tag;
  EXPECT_EQ(tag.back(), '"');
  EXPECT_EQ(etagOf(base), tag) << "stable";
  EXPECT_NE(etagOf({1052, base.modified}), tag);
  // A one-nanosecond change must change the tag, so the full-resolution modification time goes
  // into it.
  EXPECT_NE(etagOf({1051, base.modified + std::chrono::nanoseconds(1)}), tag);
  EXPECT_EQ(httpDate(at(1700000000)), "Tue, 14 Nov 2023 22:13:20 GMT");
  EXPECT_EQ(httpDate(at(0)), "Thu, 01 Jan 1970 00:00:00 GMT");
}

TEST(FileValidatorsTest, IfNoneMatchComparesWeakly) {
  const std::string tag = "W/\"41b-abc\"";
  struct Case {
    const char* header;
    bool hit;
  } cases[] = {
      {"W/\"41b-abc\"", true},
      {"\"41b-abc\"", true},
      {"\"other\", W/\"41b-abc\"", true},
      {"*", true},
      {"", false},
      {"W/\"41b-abd\"", false},
      {"41b-abc", false},
      {"\"other\"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ifNoneMatchHits(c.header, tag), c.hit) << c.header;
}

}  // namespace
}  // namespace vask::web
