// Text helpers the request handling relies on.
#include <gtest/gtest.h>

#include "util/text.h"

namespace vask::text {
namespace {

// Table-driven checks on the util/text helpers: UTF-8 validation, percent decoding, ISO-8601
// formatting and parsing in milliseconds, UUID generation, tokens and base64url. Every bad input
// is expected to give false or an empty optional rather than throw.
TEST(TextTest, Utf8Validation) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88", true},
      {"\xff", false},
      {"\xc3", false},                // truncated
      {"\xc0\xaf", false},            // overlong "/"
      {"\xed\xa0\x80", false},        // surrogate
      {"\xf4\x90\x80\x80", false},    // above U+10FFFF
      {std::string("a\0b", 3), true},  // NUL is valid UTF-8; callers refuse it where it matters
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextTest, PercentDecoding) {
  // A '+' stays a '+', so callers that read form encoding must turn it into a space themselves, as
  // queryOf does.
  EXPECT_EQ(percentDecode("a%2Fb%20c+d"), "a/b c+d");
  EXPECT_EQ(percentDecode("%41%42"), "AB");
  for (const char* bad : {"%", "%4", "%zz", "abc%"}) EXPECT_FALSE(percentDecode(bad)) << bad;
}

TEST(TextTest, IsoTimesRoundTripAndBadOnesAreRefused) {
  EXPECT_EQ(isoTime(0), "1970-01-01T00:00:00.000Z");
  // The argument is milliseconds since the Unix epoch.
  EXPECT_EQ(isoTime(1893456000123), "2030-01-01T00:00:00.123Z");
  // Times before 1970 round down, so -1 ms is the last millisecond of the previous day.
  EXPECT_EQ(isoTime(-1), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(parseIsoTime("2030-01-01T00:00:00.123Z"), 1893456000123);
  // The offset is applied: 02:00 at +02:00 is midnight UTC.
  EXPECT_EQ(parseIsoTime("2030-01-01T02:00:00+02:00"), 1893456000000);
  // A bare date parses as midnight UTC.
  EXPECT_EQ(parseIsoTime("2030-01-01"), 1893456000000);
  for (const char* bad : {"", "yesterday", "2030-13-01", "2030-01-01T00:00", "2030-01-01T25:00:00Z",
                          "2030-01-01T00:00:00Zjunk", "2030-1-1"})
    EXPECT_FALSE(parseIsoTime(bad)) << bad;
}

TEST(TextTest, UuidsAndTokens) {
  const std::string id = newUuid();
  EXPECT_TRUE(isUuid(id));
  // In the 8-4-4-4-12 layout, index 14 is the version digit, which must be 4.
  EXPECT_EQ(id[14], '4');
  EXPECT_NE(newUuid(), id);
  EXPECT_FALSE(isUuid("not-a-uuid"));
  // Thirty-two random bytes in unpadded base64url take ceil(32 × 4 / 3) = 43 characters.
  EXPECT_EQ(randomToken(32).size(), 43u);
  EXPECT_EQ(base64UrlDecode(base64UrlEncode(std::string("\x00\xff\x10", 3))), std::string("\x00\xff\x10", 3));
  EXPECT_FALSE(base64UrlDecode("not base64!"));
}

}  // namespace
}  // namespace vask::text
