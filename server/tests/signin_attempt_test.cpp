// The attempt hand-over pieces: reading `state`, the verifier and its hash, and the result store
// (one-shot, expiry by the server clock, precedence of results, bounded size).
#include <gtest/gtest.h>

#include <vector>

#include "http/form_fields.h"
#include "signin/signin_attempt.h"

namespace vask::signin {
namespace {

// Sixty-four lowercase hex characters, the length and alphabet parseSignInState requires of the
// attempt hash.
const std::string kHash(64, 'a');

TEST(SignInStateTest, OnlyTheExactShapeIsAccepted) {
  // The state holds three |-separated fields: hash, platform and callback.
  const auto ok = parseSignInState(kHash + "|ipad|vask://auth-callback");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->attemptHash, kHash);
  EXPECT_EQ(ok->platform, "ipad");
  EXPECT_TRUE(parseSignInState(kHash + "|desktop|vask://auth-callback"));
  for (const std::string& bad : std::vector<std::string>{kHash + "|desktop", kHash + "|desktop|vask://auth-callback|", std::string("|desktop|vask://auth-callback"),
        std::string(64, 'A') + "|desktop|vask://auth-callback", std::string(63, 'a') + "|desktop|vask://auth-callback",
        std::string(64, 'g') + "|desktop|vask://auth-callback", kHash + "|Desktop|vask://auth-callback",
        kHash + "|web|vask://auth-callback", kHash + "|desktop|vask://auth-callback/",
        kHash + "|desktop|VASK://auth-callback", kHash + "|desktop|https://evil.example", std::string()}) {
    EXPECT_FALSE(parseSignInState(bad)) << bad;
  }
}

TEST(SignInStateTest, VerifiersAndTheirHash) {
  // Accepted verifiers are 32 to 128 characters of letters, digits, - and _.
  EXPECT_TRUE(isWellFormedVerifier(std::string(32, 'a')));
  EXPECT_TRUE(isWellFormedVerifier(std::string(128, '_')));
  EXPECT_TRUE(isWellFormedVerifier("AZaz09-_AZaz09-_AZaz09-_AZaz09-_"));
  // One character too short or too long, or containing +, = or a space, a verifier fails.
  for (const std::string& bad : {std::string(31, 'a'), std::string(129, 'a'), std::string(40, 'a') + "+",
                                std::string(40, 'a') + "=", std::string(40, 'a') + " ", std::string()})
    EXPECT_FALSE(isWellFormedVerifier(bad)) << bad;
  // SHA-256 of "abc", as the page computes it with SubtleCrypto.
  EXPECT_EQ(attemptHashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

class AttemptResultsTest : public ::testing::Test {
protected:
  // The clock is fixed at 1'000'000 ms; the store keeps results for 300'000 ms and holds at most
  // 3.
  Clock clock{ClockSetting{ClockSetting::Mode::Fixed, 1'000'000}};
  AttemptResults results{clock, 300'000, 3};
};

TEST_F(AttemptResultsTest, AResultIsReadOnceAndOnlyByItsProviderAndHash) {
  results.putSuccess("google", kHash, {{"accessToken", "a"}});
  // Results are keyed by provider and hash together, so another provider or another hash finds
  // nothing.
  EXPECT_FALSE(results.take("apple", kHash));
  EXPECT_FALSE(results.take("google", std::string(64, 'b')));
  const auto r = results.take("google", kHash);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(r->session["accessToken"], "a");
  // take removes the entry, so a second read finds nothing.
  EXPECT_FALSE(results.take("google", kHash));
}

TEST_F(AttemptResultsTest, ResultsExpireByTheServerClock) {
  results.putFailure("apple", kHash, "nope");
  clock.advance(299'999);
  results.putSuccess("google", kHash, {{"accessToken", "g"}});
  EXPECT_TRUE(results.take("apple", kHash));
  results.putFailure("apple", kHash, "again");
  // Both later entries were stored at 1'299'999 ms and are read exactly 300'000 ms later, when
  // they already count as expired, and size no longer counts them.
  clock.advance(300'000);
  EXPECT_FALSE(results.take("apple", kHash));
  EXPECT_FALSE(results.take("google", kHash));
  EXPECT_EQ(results.size(), 0u);
}

TEST_F(AttemptResultsTest, ASuccessBeatsAFailureButNeverAnEarlierSuccess) {
  results.putFailure("apple", kHash, "first failure");
  results.putFailure("apple", kHash, "second failure");
  // Of two failures for one key, the first is kept.
  EXPECT_EQ(results.take("apple", kHash)->error, "first failure");

  results.putFailure("apple", kHash, "refused");
  // A success replaces the earlier failure, but later successes and failures leave that first
  // success in place.
  results.putSuccess("apple", kHash, {{"accessToken", "one"}});
  results.putSuccess("apple", kHash, {{"accessToken", "two"}});
  results.putFailure("apple", kHash, "late failure");
  const auto r = results.take("apple", kHash);
  ASSERT_TRUE(r && r->ok);
  EXPECT_EQ(r->session["accessToken"], "one");
}

TEST_F(AttemptResultsTest, BeyondTheLimitTheOldestGo) {
  // Five distinct hashes, a to e, against a limit of 3: the two oldest, a and b, are evicted.
  for (char c : std::string("abcde")) results.putFailure("google", std::string(64, c), std::string(1, c));
  EXPECT_EQ(results.size(), 3u);
  EXPECT_FALSE(results.take("google", std::string(64, 'a')));
  EXPECT_FALSE(results.take("google", std::string(64, 'b')));
  EXPECT_EQ(results.take("google", std::string(64, 'e'))->error, "e");
  // Replaced and taken entries do not hold places in the order.
  for (int i = 0; i < 10; ++i) {
    // Each round adds and takes the same key, so the size stays within the limit.
    results.putFailure("apple", kHash, "x");
    results.take("apple", kHash);
  }
  EXPECT_LE(results.size(), 3u);
}

TEST(FormFieldsTest, DecodesStrictlyAndKeepsRepeats) {
  std::string error;
  // Here + is a space and %2B a literal plus, a key with no = reads as empty, and a repeated key
  // keeps its first value and is marked as repeated.
  const auto f = http::FormFields::parse("a=1+2%2B3&b=&c&a=again&e=%E2%82%AC", error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(f->get("a"), "1 2+3");
  EXPECT_TRUE(f->repeated("a"));
  EXPECT_EQ(f->get("b"), "");
  EXPECT_EQ(f->get("c"), "");
  EXPECT_EQ(f->get("e"), "€");
  EXPECT_FALSE(f->get("missing"));
  // A bad escape in a value or in a key fails the whole parse and sets error.
  for (const char* bad : {"a=%zz", "a=%4", "a=%ff", "a=%00", "%zz=1"}) {
    EXPECT_FALSE(http::FormFields::parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  std::string many;
  // Counting i from 0 to 64 builds 65 fields, which the parser refuses.
  for (int i = 0; i <= 64; ++i) many += "f" + std::to_string(i) + "=1&";
  EXPECT_FALSE(http::FormFields::parse(many, error));
}

}  // namespace
}  // namespace vask::signin
