// The two sign-in families over a fake platform module: argument checks, the pool hand-off, the
// module's strings freed exactly once, and every outcome as the page receives it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bridge/command_router.h"
#include "signin/common/bridge_json.h"
#include "signin/commands/sign_in_commands.h"
#include "config/app_identity.h"

using vask::bridge::CommandGrant;
using vask::bridge::CommandReply;
using vask::bridge::CommandRouter;

namespace {

// What the fake module answers and what it saw. Plain functions cannot capture, so one instance.
struct FakeModule {
  // FakeModule stands in for the platform module. Its plain functions reach a single instance
  // through fake, which SetUp points at the fixture's module_ and TearDown clears. Every fake
  // function takes mutex because the module runs on worker threads. The fixture grants four
  // commands, builds the router and registers both families. Their runner starts a thread per task
  // and keeps it for TearDown to join. call() dispatches a command and waits up to five seconds
  // for the reply, noting the thread that settled it. TearDown then checks that each allocated
  // string was freed exactly once, through fakeFree.
  std::mutex mutex;
  std::optional<std::string> answer;  // nullopt: the call returns a null pointer
  // When set, sign-in and start throw after recording their arguments and before allocating, so
  // nothing is left to free on that path.
  bool throwInCall = false;
  int calls = 0;
  std::optional<std::string> firstArg, secondArg;  // nullopt: a null pointer came in
  std::thread::id callThread;
  // Each pointer handed out and not yet freed; fakeFree checks against it.
  std::set<char*> live;
  // badFrees counts frees of pointers not in live, such as a second free of the same string.
  int allocated = 0, freed = 0, badFrees = 0;

  // A nullopt answer gives null without counting an allocation.
  char* give() {
    if (!answer) return nullptr;
    char* text = vask::signin::allocCString(*answer);
    live.insert(text);
    ++allocated;
    return text;
  }
  // Each call overwrites the previous arguments, so tests read those of the last call. It is
  // always called with mutex held.
  void record(const char* a, const char* b) {
    ++calls;
    callThread = std::this_thread::get_id();
    firstArg = a ? std::optional<std::string>(a) : std::nullopt;
    secondArg = b ? std::optional<std::string>(b) : std::nullopt;
  }
};

FakeModule* fake = nullptr;

// Does not call record, so is_supported leaves calls and the recorded arguments alone.
char* fakeIsSupported() {
  std::lock_guard lock(fake->mutex);
  return fake->give();
}
char* fakeSignIn(const char* nonce) {
  std::lock_guard lock(fake->mutex);
  fake->record(nonce, nullptr);
  if (fake->throwInCall) throw std::runtime_error("boom");
  return fake->give();
}
char* fakeStart(const char* url, const char* scheme) {
  std::lock_guard lock(fake->mutex);
  fake->record(url, scheme);
  if (fake->throwInCall) throw std::runtime_error("boom");
  return fake->give();
}
void fakeFree(char* text) {
  std::lock_guard lock(fake->mutex);
  // A null pointer is ignored and not counted as a free.
  if (!text) return;
  if (fake->live.erase(text) == 0) ++fake->badFrees;
  ++fake->freed;
  std::free(text);
}

struct Result {
  bool ok = false;
  std::string payload;
  // Filled by the reply callback with its own thread, whichever thread that is.
  std::thread::id settledOn;
};

class SignInFamilies : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &module_;
    CommandGrant grant;
    for (const char* name : {"plugin:apple-signin|is_supported", "plugin:apple-signin|sign_in", "plugin:web-auth|is_supported",
                             "plugin:web-auth|start"}) {
      grant.allow(name);
    }
    // Built here rather than in the constructor so the grant can be filled first.
    router_.emplace(grant);
    // Each task runs on a new thread that is not joined until TearDown, so workers_.size() counts
    // the tasks handed to the pool.
    auto runner = [this](std::function<void()> task) {
      std::lock_guard lock(workersMutex_);
      workers_.emplace_back(std::move(task));
    };
    // Registration is expected to return nothing. Both families share fakeIsSupported and fakeFree
    // and differ only in their main call.
    ASSERT_FALSE(router_->registerFamily("apple-signin",
                                         vask::signin::appleSignInCommands({&fakeIsSupported, &fakeSignIn, &fakeFree}, runner)));
    ASSERT_FALSE(router_->registerFamily("web-auth",
                                         vask::signin::webAuthCommands({&fakeIsSupported, &fakeStart, &fakeFree}, runner)));
  }

  void TearDown() override {
    // Joined before the checks so every worker's free has already happened.
    for (auto& worker : workers_) worker.join();
    // Every string the module handed out was freed once, through its own free function.
    EXPECT_EQ(module_.allocated, module_.freed);
    EXPECT_TRUE(module_.live.empty());
    EXPECT_EQ(module_.badFrees, 0);
    fake = nullptr;
  }

  Result call(const std::string& command, const std::string& args) {
    // Held by shared_ptr so the reply lambda can be copied, and so the promise outlives a call
    // that timed out.
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    router_->dispatch("main", vask::config::kAppOrigin, command, args, CommandReply([promise](bool ok, std::string payload) {
                        promise->set_value(Result{ok, std::move(payload), std::this_thread::get_id()});
                      }));
    // On timeout the default Result comes back: not ok, with an empty payload.
    if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << command << " never settled";
      return {};
    }
    return future.get();
  }

  int workerCount() {
    std::lock_guard lock(workersMutex_);
    return static_cast<int>(workers_.size());
  }

  FakeModule module_;
  std::optional<CommandRouter> router_;
  std::mutex workersMutex_;
  std::vector<std::thread> workers_;
};

TEST_F(SignInFamilies, WebAuthStartRunsTheModuleOnAPoolThreadAndReturnsTheUrl) {
  // The percent escapes and '+' must come back exactly as the module gave them.
  const std::string url = "vask://auth-callback?user=%7B%22id%22%3A1%7D&a=b+c%20d%2Be";
  module_.answer = R"({"url":")" + url + R"("})";
  const auto result = call("plugin:web-auth|start", R"({"authUrl":"https://idp.example/auth?x=1","callbackScheme":"vask"})");
  EXPECT_TRUE(result.ok) << result.payload;
  EXPECT_EQ(result.payload, R"({"url":")" + url + R"("})");
  EXPECT_EQ(module_.firstArg, "https://idp.example/auth?x=1");
  EXPECT_EQ(module_.secondArg, "vask");
  // The module ran on a worker thread, not the test thread, as one pooled task.
  EXPECT_NE(module_.callThread, std::this_thread::get_id());
  EXPECT_EQ(workerCount(), 1);
}

TEST_F(SignInFamilies, WebAuthPassesANullSchemeForAbsentNullOrEmpty) {
  module_.answer = R"({"url":"vask://x"})";
  // A missing key, a null value and an empty string all give a null scheme pointer.
  for (const char* args : {R"({"authUrl":"https://a.example"})", R"({"authUrl":"https://a.example","callbackScheme":null})",
                           R"({"authUrl":"https://a.example","callbackScheme":""})"}) {
    // Seeded with a value so a nullopt left from an earlier iteration cannot pass the check.
    module_.secondArg = "not called";
    EXPECT_TRUE(call("plugin:web-auth|start", args).ok) << args;
    EXPECT_EQ(module_.secondArg, std::nullopt) << args;
  }
}

TEST_F(SignInFamilies, WebAuthModuleErrorsReachThePageAsCodeAndMessage) {
  // The module's error object reaches the page as "code: message", with "unknown" when code is
  // absent.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"error":"User cancelled","code":"user_cancelled"})", "user_cancelled: User cancelled"},
      {R"({"error":"No window to present auth sheet","code":"no_anchor"})", "no_anchor: No window to present auth sheet"},
      {R"({"error":"odd"})", "unknown: odd"},
  };
  for (const auto& [answer, message] : cases) {
    module_.answer = answer;
    const auto result = call("plugin:web-auth|start", R"({"authUrl":"https://a.example","callbackScheme":"vask"})");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.payload, message);
  }
}

TEST_F(SignInFamilies, NullFromTheModuleIsItsOwnError) {
  module_.answer.reset();
  // Each family reports null in its own words, and web-auth uses the same words for is_supported.
  EXPECT_EQ(call("plugin:web-auth|start", R"({"authUrl":"https://a.example"})").payload, "Web-auth FFI returned null");
  EXPECT_EQ(call("plugin:apple-signin|sign_in", "{}").payload, "Apple Sign-In FFI returned null");
  EXPECT_EQ(call("plugin:web-auth|is_supported", "{}").payload, "Web-auth FFI returned null");
}

TEST_F(SignInFamilies, InteriorNulRefusesTheCallBeforeTheModuleRuns) {
  const std::pair<std::string, std::string> cases[] = {
      {"plugin:web-auth|start", R"({"authUrl":"https\u0000://a"})"},
      {"plugin:web-auth|start", R"({"authUrl":"https://a","callbackScheme":"va\u0000sk"})"},
      {"plugin:apple-signin|sign_in", R"({"nonce":"n\u0000"})"},
  };
  // Each position is the byte offset of the NUL within its field: 5 in "https", 2 in "va", 1 in
  // "n". Only web-auth names the field.
  const std::string expected[] = {
      "CString error (url): nul byte found in provided data at position: 5",
      "CString error (scheme): nul byte found in provided data at position: 2",
      "CString error: nul byte found in provided data at position: 1",
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto result = call(cases[i].first, cases[i].second);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.payload, expected[i]);
  }
  // Refused before the hand-off: the module was never called and no task reached the pool.
  EXPECT_EQ(module_.calls, 0);
  EXPECT_EQ(workerCount(), 0);
}

TEST_F(SignInFamilies, WebAuthStartWithoutAUrlStringIsRefused) {
  // A missing key, null and a number are all refused with the same message.
  for (const char* args : {R"({})", R"({"authUrl":null})", R"({"authUrl":42})"}) {
    const auto result = call("plugin:web-auth|start", args);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.payload.find("`authUrl` must be a string"), std::string::npos) << result.payload;
  }
  EXPECT_EQ(module_.calls, 0);
}

TEST_F(SignInFamilies, AFailureOnThePoolThreadBecomesThePanickedMessage) {
  // The exception's text follows the family's prefix. No string was allocated, so TearDown's
  // balance still holds.
  module_.throwInCall = true;
  EXPECT_EQ(call("plugin:web-auth|start", R"({"authUrl":"https://a"})").payload, "Web-auth task panicked: boom");
  EXPECT_EQ(call("plugin:apple-signin|sign_in", "{}").payload, "Apple Sign-In task panicked: boom");
}

TEST_F(SignInFamilies, InvalidUtf8FromTheModuleIsReplacedNotRefused) {
  // The invalid byte \xFF is replaced by U+FFFD and the call still succeeds.
  module_.answer = "{\"url\":\"vask://x?\xFF\"}";
  const auto result = call("plugin:web-auth|start", R"({"authUrl":"https://a"})");
  EXPECT_TRUE(result.ok) << result.payload;
  EXPECT_EQ(result.payload, "{\"url\":\"vask://x?\xEF\xBF\xBD\"}");
}

TEST_F(SignInFamilies, AppleSignInPassesTheNonceOrANullPointer) {
  module_.answer = R"({"userIdentifier":"001.a","identityToken":"eyJ"})";
  // An absent, null or empty nonce gives a null pointer; only a non-empty string is passed
  // through.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"{}", std::nullopt},
      {R"({"nonce":null})", std::nullopt},
      {R"({"nonce":""})", std::nullopt},
      {R"({"nonce":"raw-nonce-1"})", "raw-nonce-1"},
  };
  for (const auto& [args, expected] : cases) {
    const auto result = call("plugin:apple-signin|sign_in", args);
    EXPECT_TRUE(result.ok) << result.payload;
    EXPECT_EQ(module_.firstArg, expected) << args;
  }
}

TEST_F(SignInFamilies, AppleSignInResultHasItsOptionalKeysAsNull) {
  // The output has a fixed key order whatever order the module used, and it fills missing
  // authorizationCode and fullName with null.
  module_.answer = R"({"identityToken":"eyJ","userIdentifier":"001.a","email":"ada@example.com"})";
  const auto result = call("plugin:apple-signin|sign_in", R"({"nonce":"n"})");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.payload,
            R"({"userIdentifier":"001.a","identityToken":"eyJ","authorizationCode":null,"email":"ada@example.com","fullName":null})");
}

TEST_F(SignInFamilies, IsSupportedAnswersWithoutThePool) {
  module_.answer = R"({"supported":true})";
  EXPECT_EQ(call("plugin:web-auth|is_supported", "{}").payload, R"({"supported":true})");
  module_.answer = R"({"supported":false})";
  EXPECT_EQ(call("plugin:apple-signin|is_supported", "{}").payload, R"({"supported":false})");
  // Neither is_supported call handed a task to the pool.
  EXPECT_EQ(workerCount(), 0);
}

}  // namespace
