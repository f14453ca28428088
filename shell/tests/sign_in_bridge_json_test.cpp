/*
 * Tests the text helpers of the sign-in bridge. errorJsonString builds a one-line object with
 * "error" then "code". jsonError returns a heap copy of that same text, which the test releases
 * with free. sha256Hex hashes bytes to lowercase hex, and utf8Lossy replaces invalid UTF-8. The
 * escaping cases are judged by what a JSON parser recovers from the text, not by its exact bytes.
 * One separate test pins the compact spelling.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "signin/commands/command_support.h"
#include "signin/common/bridge_json.h"
#include "signin/common/sha256_hex.h"

using vask::signin::errorJsonString;

namespace {

struct EscapeCase {
  const char* name;
  std::string message;
  std::string code;
  // This differs from message only where errorJsonString changes the text instead of escaping it.
  std::string expectedMessage;  // after parsing the text back
  std::string expectedCode;
};

class ErrorJson : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ErrorJson, IsOneValidLineWithBothMembersInOrder) {
  const auto& c = GetParam();
  const std::string text = errorJsonString(c.message, c.code);
  // No raw line breaks are allowed anywhere, so the result stays one line.
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
  // rfind with position 0 tests for a prefix: the text must start with the error member.
  EXPECT_EQ(text.rfind("{\"error\":\"", 0), 0u) << text;
  const auto parsed = nlohmann::json::parse(text);  // throws on invalid JSON
  // Exactly two members are expected, so nothing extra may be added.
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed.at("error"), c.expectedMessage);
  EXPECT_EQ(parsed.at("code"), c.expectedCode);
}

INSTANTIATE_TEST_SUITE_P(
    Escaping, ErrorJson,
    ::testing::Values(
        EscapeCase{"plain", "User cancelled", "user_cancelled", "User cancelled", "user_cancelled"},
        EscapeCase{"quotes", R"(say "hi")", R"(a"b)", R"(say "hi")", R"(a"b)"},
        EscapeCase{"backslashes", R"(C:\path\n)", R"(x\y)", R"(C:\path\n)", R"(x\y)"},
        EscapeCase{"backslash_before_quote", "\\\"", "\\\"", "\\\"", "\\\""},
        EscapeCase{"message_line_breaks_become_spaces", "line one\nline two\r\nthree", "c", "line one line two  three", "c"},
        // The code keeps its line breaks (as escapes), so the text still parses.
        EscapeCase{"code_line_breaks_kept", "m", "bad\ncode\r", "m", "bad\ncode\r"},
        EscapeCase{"other_control_characters", std::string("tab\there\x01"), std::string("\x1f"), std::string("tab\there\x01"),
                   std::string("\x1f")},
        EscapeCase{"utf8_passes_through", "Connexion refusée — réessayez", "auth_failed", "Connexion refusée — réessayez",
                   "auth_failed"},
        EscapeCase{"empty", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorJson, HasNoWhiteSpaceBetweenMembers) {
  // No spaces after colons or commas, and error comes before code.
  EXPECT_EQ(errorJsonString("Invalid auth URL", "invalid_url"), R"({"error":"Invalid auth URL","code":"invalid_url"})");
}

TEST(ErrorJson, JsonErrorIsAFreshCopyOfTheSameText) {
  // The caller owns the returned buffer; the test releases it with std::free after comparing.
  char* text = vask::signin::jsonError("No result from web auth", "no_result");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, errorJsonString("No result from web auth", "no_result").c_str());
  std::free(text);
}

TEST(Sha256Hex, MatchesKnownVectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"The quick brown fox jumps over the lazy dog", "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Only the first 40 input characters go into a failure message, which keeps the
  // million-character case readable.
  for (const auto& [input, digest] : vectors) EXPECT_EQ(vask::signin::sha256Hex(input), digest) << input.substr(0, 40);
}

TEST(Sha256Hex, HashesTheUtf8BytesOfTheNonce) {
  // "é" as two UTF-8 bytes, not one Latin-1 byte.
  EXPECT_EQ(vask::signin::sha256Hex("\xC3\xA9"), "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
  // Hashing works on the bytes given, so the two-byte and one-byte spellings of the letter differ.
  EXPECT_NE(vask::signin::sha256Hex("\xC3\xA9"), vask::signin::sha256Hex("\xE9"));
}

struct LossyCase {
  std::string input;
  std::string expected;
};

TEST(Utf8Lossy, ReplacesEachInvalidSequenceAndKeepsValidText) {
  // U+FFFD, the replacement character, encoded as UTF-8.
  const std::string r = "\xEF\xBF\xBD";
  // A truncated but valid prefix becomes one replacement. A sequence that can never be valid is
  // replaced byte by byte, so the number of replacements varies.
  const LossyCase cases[] = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\xFFz", "a" + r + "z"},
      {"\xC0\xAF", r + r},                    // overlong: each byte on its own
      {"\xED\xA0\x80", r + r + r},            // a surrogate
      {"\xE2\x82", r},                        // truncated at the end: one replacement
      {"\xE2\x82x", r + "x"},                 // broken in the middle
      {"\xF4\x90\x80\x80", r + r + r + r},    // above U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(vask::signin::utf8Lossy(c.input), c.expected);
}

}  // namespace
