// Apple and Google sign-in through the development identity provider, end to end over HTTP:
// consent page, callback, the redirect to the app and the one-shot poll bound to the verifier.
#include <gtest/gtest.h>

#include <mutex>
#include <regex>

#include "log.h"
#include "signin_test_support.h"

namespace vask {
namespace {

using testing::Attempt;
using testing::Fields;
using testing::Reply;
using testing::TestServer;

// Every TEST_P below runs once for each entry, so a provider added here must work through the
// whole parameterized suite.
const std::vector<std::string> kProviders = {"apple", "google"};

// What the provider hands back to the server's callback: Google's redirect query, or the fields
// of Apple's form post. Runs the authorization request and the consent post as a browser would.
Fields consent(TestServer& server, const std::string& provider, const std::string& state, const Fields& choice) {
  // Builds the authorization request from the attempt's state and opens the development provider's
  // authorize page, which carries that request back as hidden form fields.
  const Reply page = server.get(testing::authorizePath(provider) + "?" +
                                testing::formEncode(testing::authorizeRequest(server, provider, state)));
  EXPECT_EQ(page.status, 200) << page.body;
  // Posting the page's own hidden fields together with the choice (a preset, a cancel, or a typed
  // name and e-mail) decides which answer the provider produces.
  const Reply answer =
      testing::postForm(server, "/dev-idp/" + provider + "/consent", testing::with(testing::hiddenFields(page.body), choice));
  Fields out;
  // Google delivers its answer as a redirect whose query holds the fields. Apple answers with a
  // page whose form posts to the callback, so its fields are read from the hidden inputs instead.
  if (provider == "google") {
    EXPECT_EQ(answer.status, 302) << answer.body;
    const std::string location = answer.header("Location");
    // rfind with position 0 is a prefix check: the redirect must start with this server's own
    // Google callback, followed by a query.
    EXPECT_EQ(location.rfind(testing::baseUrl(server) + "/auth/google/callback?", 0), 0u) << location;
    for (const auto& [k, v] : testing::queryOf(location)) out.emplace_back(k, v);
  } else {
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_NE(answer.body.find("action=\"" + testing::baseUrl(server) + "/auth/apple/callback\""), std::string::npos);
    out = testing::hiddenFields(answer.body);
  }
  return out;
}

// Sends the fields the way each provider delivers them: a GET query for Google, a URL-encoded form
// POST for Apple. The tests can then pass refused, tampered or replayed fields through the same
// path.
Reply callback(TestServer& server, const std::string& provider, const Fields& fields) {
  if (provider == "google") return testing::rawRequest(server, "GET", "/auth/google/callback?" + testing::formEncode(fields));
  return testing::rawRequest(server, "POST", "/auth/apple/callback", testing::formEncode(fields),
                             "application/x-www-form-urlencoded");
}

// The verifier goes into the query exactly as given, with no escaping here. That lets the poll
// test send escapes such as %2B and have the server see them.
Reply poll(TestServer& server, const std::string& provider, const std::string& verifier) {
  return server.get("/auth/" + provider + "/poll?session=" + verifier);
}

// Preset 0 on the consent page; the flow test expects the e-mail and name it checks on the user to
// come from this choice.
const Fields kAda = {{"preset", "0"}};

class ProviderFlowTest : public ::testing::TestWithParam<std::string> {};
// Instantiates each TEST_P of ProviderFlowTest once for "apple" and once for "google".
INSTANTIATE_TEST_SUITE_P(Providers, ProviderFlowTest, ::testing::ValuesIn(kProviders));

TEST_P(ProviderFlowTest, CallbackRedirectsToTheAppAndThePollHandsTheSameSessionOverOnce) {
  const std::string provider = GetParam();
  TestServer server;
  const Attempt attempt;
  const Reply cb = callback(server, provider, consent(server, provider, attempt.state, kAda));
  // Apple's callback receives a form POST and answers 303, so the browser follows with a GET.
  // Google's callback is itself a GET and answers 302.
  ASSERT_EQ(cb.status, provider == "apple" ? 303 : 302) << cb.body;
  // The Location checked below holds both tokens, so the answer must be neither cached nor passed
  // on as a referrer.
  EXPECT_EQ(cb.header("Cache-Control"), "no-store");
  EXPECT_EQ(cb.header("Referrer-Policy"), "no-referrer");

  const std::string location = cb.header("Location");
  // Anchored at both ends, so the four query fields must come in this order with nothing after
  // them. attempt is exactly 64 lower-case hex characters, and the refresh token, unlike the
  // access token, holds no dots.
  const std::regex shape(R"(^vask://auth-callback\?accessToken=[A-Za-z0-9._-]+&refreshToken=[A-Za-z0-9_-]+&user=[A-Za-z0-9%._~-]+&attempt=[0-9a-f]{64}$)");
  EXPECT_TRUE(std::regex_match(location, shape)) << location;
  const auto q = testing::queryOf(location);
  // The redirect names the attempt by its hash, the same value that sits in state, so the app can
  // match it without the verifier ever leaving the app.
  EXPECT_EQ(q.at("attempt"), attempt.hash);
  const json user = json::parse(q.at("user"));
  EXPECT_EQ(user["email"], "ada@example.com");
  EXPECT_EQ(user["name"], "Ada Lovelace");
  EXPECT_EQ(server.get("/auth/me", q.at("accessToken")).parsed()["id"], user["id"]);

  // The poll must hand over the very pair and user from the redirect, not mint a second session.
  const Reply first = poll(server, provider, attempt.verifier);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.parsed()["accessToken"], q.at("accessToken"));
  EXPECT_EQ(first.parsed()["refreshToken"], q.at("refreshToken"));
  EXPECT_EQ(first.parsed()["user"], user);
  EXPECT_EQ(first.header("Cache-Control"), "no-store");
  // A second poll with the same verifier finds nothing: the result is handed over only once.
  EXPECT_EQ(poll(server, provider, attempt.verifier).status, 204);

  // Signing in again with the same identity finds the same account.
  const Attempt again;
  // A new attempt with the same preset identity must resolve to the id created the first time.
  const Reply cb2 = callback(server, provider, consent(server, provider, again.state, kAda));
  EXPECT_EQ(json::parse(testing::queryOf(cb2.header("Location")).at("user"))["id"], user["id"]);
}

TEST_P(ProviderFlowTest, ARefusalIsShownOnThePageAndNeverSettlesTheAttempt) {
  const std::string provider = GetParam();
  TestServer server;
  const Attempt attempt;
  const Fields refused = consent(server, provider, attempt.state, {{"cancel", "1"}});
  // Each provider reports a refusal under its own error code, and the code must come back to the
  // callback together with the unchanged state.
  const std::string code = provider == "apple" ? "user_cancelled_authorize" : "access_denied";
  EXPECT_EQ(testing::fieldValue(refused, "error"), code);
  EXPECT_EQ(testing::fieldValue(refused, "state"), attempt.state);

  const Reply cb = callback(server, provider, refused);
  // A refusal gets a 200 HTML page, not a redirect into the app, and the page quotes the
  // provider's code.
  EXPECT_EQ(cb.status, 200);
  EXPECT_EQ(cb.header("Location"), "");
  EXPECT_NE(cb.body.find("The provider refused the sign-in (" + code + ")."), std::string::npos);
  EXPECT_NE(cb.body.find("Sign-in was not completed. You can close this window and return to Vask Terminal."),
            std::string::npos);
  // Nobody vouches for an error, so it is not filed for the app: the attempt stays open and a
  // later sign-in of the same attempt still goes through.
  EXPECT_EQ(poll(server, provider, attempt.verifier).status, 204);
  // The refused attempt's state is reused here; it still settles because the refusal filed nothing
  // against it.
  ASSERT_EQ(callback(server, provider, consent(server, provider, attempt.state, kAda)).status,
            provider == "apple" ? 303 : 302);
  EXPECT_EQ(poll(server, provider, attempt.verifier).status, 200);
}

TEST_P(ProviderFlowTest, OnlyTheProvidersAnswerToThisAttemptSettlesIt) {
  const std::string provider = GetParam();
  TestServer server;
  const Attempt victim;
  // Someone who saw the victim's attempt hash runs an authorization of their own (their nonce)
  // and sends its answer with the victim's state first: neither their session nor a failure lands.
  const Attempt intruder;
  // The intruder's answer is bound to the intruder's own authorization request. Rewriting only its
  // state field below cannot make it belong to the victim's attempt.
  Fields planted = consent(server, provider, intruder.state, {{"name", "Mallory"}, {"email", "mallory@example.com"}});
  for (auto& [k, v] : planted)
    if (k == "state") v = victim.state;
  // The mismatch is refused with 400 and no redirect, so neither the intruder's tokens nor an
  // error reach the victim's app.
  const Reply cb = callback(server, provider, planted);
  EXPECT_EQ(cb.status, 400);
  EXPECT_EQ(cb.header("Location"), "");
  // A bare error sent straight to the callback with the victim's state: Apple's callback takes
  // only POST, hence 405, while Google's shows its refusal page. In both cases the poll below
  // stays at 204.
  EXPECT_EQ(server.get("/auth/" + provider + "/callback?error=access_denied&state=" + text::percentEncode(victim.state))
                .status,
            provider == "apple" ? 405 : 200);
  EXPECT_EQ(poll(server, provider, victim.verifier).status, 204);

  // The victim's own answer settles the attempt with the victim's account.
  ASSERT_EQ(callback(server, provider, consent(server, provider, victim.state, kAda)).status,
            provider == "apple" ? 303 : 302);
  // Only after the victim's own consent does the poll settle, and it carries the victim's account.
  const Reply p = poll(server, provider, victim.verifier);
  ASSERT_EQ(p.status, 200) << p.body;
  EXPECT_EQ(p.parsed()["user"]["email"], "ada@example.com");
}

TEST_P(ProviderFlowTest, AStateThatIsNotExactlyOursIsRefusedWithoutRedirectOrResult) {
  const std::string provider = GetParam();
  TestServer server;
  const Attempt attempt;
  const Fields good = consent(server, provider, attempt.state, kAda);
  const std::vector<std::pair<const char*, std::string>> states = {
      {"two fields", attempt.hash + "|desktop"},
      {"four fields", attempt.state + "|x"},
      {"upper-case hash", text::toUpper(attempt.hash) + "|desktop|vask://auth-callback"},
      {"short hash", attempt.hash.substr(1) + "|desktop|vask://auth-callback"},
      {"verifier instead of hash", attempt.verifier + "|desktop|vask://auth-callback"},
      {"other callback", attempt.hash + "|desktop|https://evil.example"},
      {"callback with a query", attempt.hash + "|desktop|vask://auth-callback?x=1"},
      {"web platform", attempt.hash + "|web|vask://auth-callback"},
      {"empty", ""},
  };
  for (const auto& [label, state] : states) {
    // Each case takes an otherwise valid answer and replaces only its state, so the state check
    // alone causes the refusal.
    const Reply r = callback(server, provider, testing::with(good, {{"state", state}}));
    EXPECT_EQ(r.status, 400) << label;
    EXPECT_EQ(r.header("Location"), "") << label;
    // The refusal page must not echo the foreign callback from the state.
    EXPECT_EQ(r.body.find("evil"), std::string::npos) << label;
  }
  // A missing state is refused.
  Fields noState;
  for (const auto& f : good)
    if (f.first != "state") noState.push_back(f);
  EXPECT_EQ(callback(server, provider, noState).status, 400);
  // Two state fields are refused even when both carry the correct value, so the server never has
  // to pick one.
  Fields twoStates = good;
  twoStates.emplace_back("state", attempt.state);
  EXPECT_EQ(callback(server, provider, twoStates).status, 400);

  // Nothing was filed for the attempt, and the code was not spent by the refusals.
  EXPECT_EQ(poll(server, provider, attempt.verifier).status, 204);
  // The untouched answer still goes through after all the refusals: refused callbacks do not spend
  // the provider's code.
  EXPECT_EQ(callback(server, provider, good).status, provider == "apple" ? 303 : 302);
}

TEST_P(ProviderFlowTest, ACodeWorksOnceAndNotAfterTwoMinutes) {
  const std::string provider = GetParam();
  TestServer server;
  const Attempt first;
  const Fields answer = consent(server, provider, first.state, kAda);
  ASSERT_EQ(callback(server, provider, answer).status, provider == "apple" ? 303 : 302);
  // Replaying a code that was already exchanged is refused with no redirect.
  const Reply reused = callback(server, provider, answer);
  EXPECT_EQ(reused.status, 400);
  EXPECT_EQ(reused.header("Location"), "");
  // The replay does not spoil the attempt's result.
  EXPECT_EQ(poll(server, provider, first.verifier).status, 200);

  const Attempt late;
  const Fields lateAnswer = consent(server, provider, late.state, kAda);
  // The consent was given before the clock moves, so the code is one second past its lifetime when
  // the callback arrives.
  server.app().clock().advance(signin::DevIdentityProvider::kCodeTtlMillis + 1000);
  EXPECT_EQ(callback(server, provider, lateAnswer).status, 400);
  EXPECT_EQ(poll(server, provider, late.verifier).status, 204) << "an expired code settles nothing";
}

TEST_P(ProviderFlowTest, ThePollNeedsTheVerifierAndForgetsAfterFiveMinutes) {
  const std::string provider = GetParam();
  // The provider that is not under test, used to check that a verifier does not carry over between
  // providers.
  const std::string other = provider == "apple" ? "google" : "apple";
  TestServer server;
  const Attempt attempt;
  ASSERT_EQ(callback(server, provider, consent(server, provider, attempt.state, kAda)).status,
            provider == "apple" ? 303 : 302);

  // The hash from `state` (what anyone who saw the URL knows) is not the verifier.
  EXPECT_EQ(poll(server, provider, attempt.hash).status, 204);
  // A well-formed verifier from an unrelated attempt is not an error; it simply has no result
  // (204, not 400).
  EXPECT_EQ(poll(server, provider, Attempt().verifier).status, 204);
  // Results are filed per provider: the right verifier polled at the other provider's endpoint
  // finds nothing.
  EXPECT_EQ(poll(server, other, attempt.verifier).status, 204);
  // 31 and 129 characters are refused as lengths, the three 40-character values for the escaped +,
  // / and = they decode to, and the empty value as well.
  for (const std::string& bad : {std::string(31, 'a'), std::string(129, 'a'), std::string(40, 'a') + "%2B",
                                std::string(40, 'a') + "%2F", std::string(40, 'a') + "%3D", std::string("")}) {
    const Reply r = poll(server, provider, bad);
    EXPECT_EQ(r.status, 400) << bad;
    EXPECT_EQ(r.parsed(), json({{"error", "Invalid sign-in session"}})) << bad;
  }
  // A missing session parameter is refused.
  EXPECT_EQ(server.get("/auth/" + provider + "/poll").status, 400);
  // A repeated session parameter is refused, even with two identical values.
  EXPECT_EQ(server.get("/auth/" + provider + "/poll?session=" + attempt.verifier + "&session=" + attempt.verifier).status,
            400);

  // At 299 s the first attempt's result is still there. After a further 301 s the second attempt,
  // settled at 299 s, is 301 s old and gone.
  server.app().clock().advance(299'000);
  const Attempt expiring;
  ASSERT_EQ(callback(server, provider, consent(server, provider, expiring.state, kAda)).status,
            provider == "apple" ? 303 : 302);
  EXPECT_EQ(poll(server, provider, attempt.verifier).status, 200);  // 299 s old: still there
  server.app().clock().advance(301'000);
  EXPECT_EQ(poll(server, provider, expiring.verifier).status, 204);
}

TEST(HttpSignInTest, AppleHiddenEmailGetsAPlaceholderAndSharedEmailLinksAConfirmedAccount) {
  TestServer server;
  const Attempt hidden;
  const Reply cb = callback(server, "apple",
                            consent(server, "apple", hidden.state,
                                    {{"name", "Kim Doe"}, {"email", "kim@example.com"}, {"hide_email", "1"}}));
  ASSERT_EQ(cb.status, 303) << cb.body;
  const json user = json::parse(testing::queryOf(cb.header("Location")).at("user"));
  // A hidden address is replaced by a generated placeholder of "apple-" plus 16 hex digits under
  // privaterelay.invalid; the typed address is not used.
  EXPECT_TRUE(std::regex_match(user["email"].get<std::string>(), std::regex(R"(^apple-[0-9a-f]{16}@privaterelay\.invalid$)")))
      << user;
  EXPECT_EQ(user["name"], "Kim Doe");
  // The same hidden identity comes back to the same account.
  const Attempt hiddenAgain;
  // The same hidden identity is sent again with a new attempt and must land on the same account
  // id.
  const Reply cb2 = callback(server, "apple",
                             consent(server, "apple", hiddenAgain.state,
                                     {{"name", "Kim Doe"}, {"email", "kim@example.com"}, {"hide_email", "1"}}));
  EXPECT_EQ(json::parse(testing::queryOf(cb2.header("Location")).at("user"))["id"], user["id"]);

  // Sharing the address of an e-mail account whose owner never confirmed it links nothing: the
  // person signs in with the password and confirms the address first.
  const json existing = server.signUp("Grace@Example.com");
  const Attempt early;
  const Reply refused = callback(server, "apple", consent(server, "apple", early.state, {{"preset", "1"}}));
  // Unlike a provider refusal, this conflict is filed for the app: there is no redirect, and the
  // poll reports account_link_required with a hint to use the password.
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.header("Location"), "");
  const Reply told = poll(server, "apple", early.verifier);
  EXPECT_EQ(told.status, 400);
  EXPECT_EQ(told.parsed()["code"], "account_link_required");
  EXPECT_NE(told.parsed()["error"].get<std::string>().find("Sign in with your password"), std::string::npos);
  // No identity row was written for the unconfirmed account.
  EXPECT_EQ(server.get("/__test/user-rows?email=grace@example.com").parsed()["rows"]["user_identities"], 0);

  // Once confirmed, the same sign-in joins that account.
  ASSERT_TRUE(server.confirmEmail("grace@example.com"));
  const Attempt shared;
  // After confirmation the same preset links to the existing account rather than creating a new
  // one.
  const Reply cb3 = callback(server, "apple", consent(server, "apple", shared.state, {{"preset", "1"}}));
  ASSERT_EQ(cb3.status, 303);
  EXPECT_EQ(json::parse(testing::queryOf(cb3.header("Location")).at("user"))["id"], existing["user"]["id"]);
  const json rows = server.get("/__test/user-rows?email=grace@example.com").parsed();
  // Exactly one identity row now joins the provider identity to the account.
  EXPECT_EQ(rows["rows"]["user_identities"], 1);
  // The password still works for it.
  EXPECT_EQ(server.post("/auth/login", {{"email", "grace@example.com"}, {"password", "correct-horse"}}).status, 200);
}

TEST(HttpSignInTest, TypedIdentitiesAreCheckedAndEscaped) {
  TestServer server;
  const Attempt attempt;
  // The authorize path is built here, not through consent(), so the same hidden fields can be
  // posted twice with different typed values.
  const std::string path = testing::authorizePath("apple") + "?" +
                           testing::formEncode(testing::authorizeRequest(server, "apple", attempt.state));
  const Fields hidden = testing::hiddenFields(server.get(path).body);
  const Reply bad = testing::postForm(server, "/dev-idp/apple/consent",
                                      testing::with(hidden, {{"name", "<script>x</script>"}, {"email", "nope"}}));
  // A malformed e-mail re-renders the consent page with 400 and an error message, without
  // producing any answer for the callback.
  EXPECT_EQ(bad.status, 400);
  EXPECT_NE(bad.body.find("Invalid email address"), std::string::npos);
  EXPECT_EQ(bad.body.find("<script>x"), std::string::npos);
  // The typed name is echoed HTML-escaped, never as markup.
  EXPECT_NE(bad.body.find("&lt;script&gt;x"), std::string::npos);
  // The page still carries the original request, so the person can correct and continue.
  EXPECT_EQ(testing::fieldValue(testing::hiddenFields(bad.body), "state"), attempt.state);

  // The hidden fields from the first page are reused; the failed post did not use up the request.
  const Reply typed = testing::postForm(server, "/dev-idp/apple/consent",
                                        testing::with(hidden, {{"name", "O'Neil \"Q\""}, {"email", "q@example.com"}}));
  ASSERT_EQ(typed.status, 200);
  const Reply cb = callback(server, "apple", testing::hiddenFields(typed.body));
  ASSERT_EQ(cb.status, 303);
  const json user = json::parse(testing::queryOf(cb.header("Location")).at("user"));
  // Quotes and an apostrophe survive the form post, the callback and the JSON in the redirect
  // unchanged.
  EXPECT_EQ(user["name"], "O'Neil \"Q\"");
  EXPECT_EQ(user["email"], "q@example.com");
}

TEST(HttpSignInTest, TheAuthorizationRequestMustNameOurClientAndCallback) {
  TestServer server;
  const Attempt attempt;
  // problem is the field name the error page must mention, so the person can see what was wrong.
  struct Case {
    const char* label;
    std::string provider;
    Fields change;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"apple client", "apple", {{"client_id", "com.other.app"}}, "client_id"},
      {"google client", "google", {{"client_id", "other.apps.dev"}}, "client_id"},
      {"empty client", "google", {{"client_id", ""}}, "client_id"},
      {"apple redirect", "apple", {{"redirect_uri", "https://evil.example/auth/apple/callback"}}, "redirect_uri"},
      {"google redirect", "google", {{"redirect_uri", "https://evil.example/cb"}}, "redirect_uri"},
      {"other provider's callback", "google",
       {{"redirect_uri", "http://127.0.0.1:" + std::to_string(server.port()) + "/auth/apple/callback"}}, "redirect_uri"},
      {"google response type", "google", {{"response_type", "token"}}, "response_type"},
      {"apple response mode", "apple", {{"response_mode", "query"}}, "response_mode"},
  };
  for (const auto& c : cases) {
    const Fields request = testing::with(testing::authorizeRequest(server, c.provider, attempt.state), c.change);
    const Reply page = server.get(testing::authorizePath(c.provider) + "?" + testing::formEncode(request));
    EXPECT_EQ(page.status, 400) << c.label;
    EXPECT_EQ(page.header("Location"), "") << c.label;
    // The error is shown as an HTML page, and a redirect_uri that failed the check is never
    // followed.
    EXPECT_NE(page.header("Content-Type").find("text/html"), std::string::npos) << c.label;
    EXPECT_NE(page.body.find(c.problem), std::string::npos) << c.label << page.body;
    // A consent post carrying the same request is refused the same way, never redirected.
    const Reply post = testing::postForm(server, "/dev-idp/" + c.provider + "/consent",
                                         testing::with(request, {{"preset", "0"}}));
    EXPECT_EQ(post.status, 400) << c.label;
    EXPECT_EQ(post.header("Location"), "") << c.label;
  }
}

TEST(HttpSignInTest, MalformedCallbackRequestsGetClearErrors) {
  TestServer server;
  const Attempt attempt;
  // The state contains characters such as | and : that must be escaped in a query or form body.
  const std::string state = text::percentEncode(attempt.state);
  // A bad escape, invalid UTF-8, the wrong content type and an oversized body.
  EXPECT_EQ(server.request("POST", "/auth/apple/callback", "code=%zz&state=" + state,
                           {{"Content-Type", "application/x-www-form-urlencoded"}}).status,
            400);
  // %ff%fe decodes to bytes that are not valid UTF-8.
  EXPECT_EQ(server.request("POST", "/auth/apple/callback", "code=%ff%fe&state=" + state,
                           {{"Content-Type", "application/x-www-form-urlencoded"}}).status,
            400);
  // Callbacks accept only form bodies, so a JSON body is refused.
  EXPECT_EQ(server.request("POST", "/auth/apple/callback", "{\"code\":\"x\"}", {{"Content-Type", "application/json"}}).status,
            400);
  // A body of more than 70,000 bytes is over the callback's limit and gets 413 rather than 400.
  const Reply big = server.request("POST", "/auth/apple/callback", "user=" + std::string(70'000, 'a') + "&state=" + state,
                                   {{"Content-Type", "application/x-www-form-urlencoded"}});
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(server.get("/auth/google/callback?code=%zz&state=" + state).status, 400);
  // A code the provider never issued is refused, and settles nothing.
  EXPECT_EQ(server.get("/auth/google/callback?code=made-up&state=" + state).status, 400);
  EXPECT_EQ(poll(server, "google", attempt.verifier).status, 204);
  // A Google code is no good at Apple's callback.
  const Attempt cross;
  const Fields g = consent(server, "google", cross.state, kAda);
  // A code issued through Google's flow is refused at Apple's callback.
  EXPECT_EQ(callback(server, "apple", g).status, 400);
}

TEST(HttpSignInTest, LogsCarryNoTokenCodeOrVerifier) {
  std::mutex m;
  std::vector<std::string> lines;
  // Debug level captures every line the server writes during the flow, so the check below covers
  // the most verbose output.
  log::setMinLevel(log::Level::Debug);
  // Server threads log at the same time as the test, hence the mutex around the shared vector.
  log::setSink([&](const std::string& line) {
    std::lock_guard lock(m);
    lines.push_back(line);
  });
  std::string secrets;
  {
    // The server is destroyed at the end of this block, before the sink is removed, so its
    // shutdown lines are captured too.
    TestServer server;
    const Attempt attempt;
    const Fields answer = consent(server, "google", attempt.state, kAda);
    const Reply cb = callback(server, "google", answer);
    const auto q = testing::queryOf(cb.header("Location"));
    const Reply p = poll(server, "google", attempt.verifier);
    ASSERT_EQ(p.status, 200);
    secrets = testing::fieldValue(answer, "code") + "\n" + q.at("accessToken") + "\n" + q.at("refreshToken") + "\n" +
              attempt.verifier;
  }
  log::setSink({});
  // Restores the suite's usual level: Debug when VASK_TEST_LOG is set, otherwise Warn.
  log::setMinLevel(std::getenv("VASK_TEST_LOG") ? log::Level::Debug : log::Level::Warn);
  std::lock_guard lock(m);
  // Guards against passing vacuously because nothing was logged.
  ASSERT_FALSE(lines.empty());
  std::size_t start = 0;
  // Splits secrets on newlines. For "c\na\nr\nv" the pieces are c, a and r, and then v, whose find
  // returns npos and moves start to the end, ending the loop.
  while (start < secrets.size()) {
    const auto end = secrets.find('\n', start);
    const std::string secret = secrets.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const auto& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    start = end == std::string::npos ? secrets.size() : end + 1;
  }
  // No line may contain an accessToken= query field, whatever value follows it.
  for (const auto& line : lines) EXPECT_EQ(line.find("accessToken="), std::string::npos) << line;
}

TEST(HttpSignInTest, WithoutTheDevelopmentProviderTheFlowsSayTheyAreUnavailable) {
  // Turns the development provider off for this server.
  TestServer server([](Config& c) { c.devIdentityProvider = false; });
  const Attempt attempt;
  // The provider's authorize page does not exist (404), while the app's own endpoints below say
  // the flow is unavailable (503).
  EXPECT_EQ(server.get(testing::authorizePath("google") + "?" +
                       testing::formEncode(testing::authorizeRequest(server, "google", attempt.state)))
                .status,
            404);
  EXPECT_EQ(server.get("/auth/google/callback?code=x&state=" + text::percentEncode(attempt.state)).status, 503);
  // Polling is not an error without the provider; there is just nothing to hand over.
  EXPECT_EQ(poll(server, "google", attempt.verifier).status, 204);
  EXPECT_EQ(server.post("/auth/apple", {{"identityToken", "x"}}).status, 503);
  // The provider's key file is not created when the provider is off.
  EXPECT_FALSE(std::filesystem::exists(server.dataDir() / "dev-idp.key"));
}

}  // namespace
}  // namespace vask
