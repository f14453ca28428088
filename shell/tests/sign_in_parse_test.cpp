/*
 * Tests parse_response, which turns the JSON a sign-in page sends back into a typed result or one
 * error string. For WebAuthResult a table of shapes is run: an object whose "error" is a string
 * becomes "code: message", with "unknown" when the code is missing or null. Otherwise the url form
 * is read, and any other shape gives a message starting "JSON parse error: ". AppleSignInResult
 * and IsSupportedResult are checked for required members, member order in the output and wrong
 * member types.
 */
#include <gtest/gtest.h>

#include <string>

#include "signin/commands/command_support.h"

using vask::signin::AppleSignInResult;
using vask::signin::IsSupportedResult;
using vask::signin::parse_response;
using vask::signin::WebAuthResult;

namespace {

struct ParseCase {
  const char* name;
  std::string json;
  bool ok;
  std::string expected;  // the page's JSON on success, the rejection otherwise (prefix for parser errors)
};

class ParseWebAuth : public ::testing::TestWithParam<ParseCase> {};

// The << outcome.error on the assertion prints the rejection whenever ok() differs from the
// expected flag, so a wrong outcome shows its reason.
TEST_P(ParseWebAuth, GivesTheResultOrOneErrorString) {
  const auto& c = GetParam();
  const auto outcome = parse_response<WebAuthResult>(c.json);
  ASSERT_EQ(outcome.ok(), c.ok) << outcome.error;
  if (c.ok) {
    EXPECT_EQ(outcome.value->toJson().dump(), c.expected);
  } else if (c.expected.rfind("JSON parse error: ", 0) == 0) {
    EXPECT_EQ(outcome.error.rfind(c.expected, 0), 0u) << outcome.error;
  } else {
    EXPECT_EQ(outcome.error, c.expected);
  }
}

// The last argument names each generated test after its case, so a failure reports, for example,
// Shapes/ParseWebAuth.error_shape_wins.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ParseWebAuth,
    ::testing::Values(
        ParseCase{"result", R"({"url":"vask://auth-callback?a=%7B%22x%22%3A1%7D+b%20c"})", true,
                  R"({"url":"vask://auth-callback?a=%7B%22x%22%3A1%7D+b%20c"})"},
        ParseCase{"result_extra_members_ignored", R"({"url":"vask://x","other":1})", true, R"({"url":"vask://x"})"},
        ParseCase{"error_with_code", R"({"error":"User cancelled","code":"user_cancelled"})", false,
                  "user_cancelled: User cancelled"},
        ParseCase{"error_without_code_reads_unknown", R"({"error":"Something broke"})", false, "unknown: Something broke"},
        ParseCase{"error_with_null_code_reads_unknown", R"({"error":"x","code":null})", false, "unknown: x"},
        // The error shape is tried first: an object that has both wins as an error.
        ParseCase{"error_shape_wins", R"({"url":"vask://x","error":"late failure","code":"auth_failed"})", false,
                  "auth_failed: late failure"},
        ParseCase{"error_not_a_string_is_not_an_error", R"({"error":5,"url":"vask://x"})", true, R"({"url":"vask://x"})"},
        ParseCase{"neither_shape", R"({"nothing":true})", false, "JSON parse error: missing field `url`"},
        ParseCase{"wrong_type", R"({"url":7})", false, "JSON parse error: invalid type for `url`"},
        ParseCase{"not_an_object", R"([1,2])", false, "JSON parse error: invalid type: expected an object"},
        ParseCase{"not_json", "{\"url\":", false, "JSON parse error: "},
        ParseCase{"empty", "", false, "JSON parse error: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseAppleSignIn, AlwaysGivesTheFiveKeysInOrderWithNullsForAbsentOnes) {
  const auto full = parse_response<AppleSignInResult>(
      R"({"email":"a@b.c","identityToken":"eyJ","userIdentifier":"001.abc","authorizationCode":"c1","fullName":"Ada Lovelace"})");
  ASSERT_TRUE(full.ok()) << full.error;
  EXPECT_EQ(full.value->toJson().dump(),
            R"({"userIdentifier":"001.abc","identityToken":"eyJ","authorizationCode":"c1","email":"a@b.c","fullName":"Ada Lovelace"})");

  // Only userIdentifier and identityToken are required. The other three come back as null, still
  // in the fixed order userIdentifier, identityToken, authorizationCode, email, fullName, whatever
  // order the input used.
  const auto minimal = parse_response<AppleSignInResult>(R"({"userIdentifier":"001.abc","identityToken":"eyJ"})");
  ASSERT_TRUE(minimal.ok()) << minimal.error;
  EXPECT_EQ(minimal.value->toJson().dump(),
            R"({"userIdentifier":"001.abc","identityToken":"eyJ","authorizationCode":null,"email":null,"fullName":null})");
}

TEST(ParseAppleSignIn, RefusesAResultWithoutItsRequiredMembers) {
  EXPECT_EQ(parse_response<AppleSignInResult>(R"({"userIdentifier":"u"})").error,
            "JSON parse error: missing field `identityToken`");
  // A present optional member of the wrong type is refused, unlike an absent one; the message
  // names the member, what was expected and what was found.
  EXPECT_EQ(parse_response<AppleSignInResult>(R"({"userIdentifier":"u","identityToken":"t","email":3})").error,
            "JSON parse error: invalid type for `email`: expected a string or null, found number");
}

TEST(ParseIsSupported, ReadsTheFlagEitherWay) {
  EXPECT_EQ(parse_response<IsSupportedResult>(R"({"supported":true})").value->toJson().dump(), R"({"supported":true})");
  EXPECT_EQ(parse_response<IsSupportedResult>(R"({"supported":false})").value->toJson().dump(), R"({"supported":false})");
  // A string where a boolean is wanted is refused; only the prefix of that error is checked.
  EXPECT_EQ(parse_response<IsSupportedResult>(R"({"supported":"yes"})").error.rfind("JSON parse error: ", 0), 0u);
}

}  // namespace
