#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge/command_router.h"
#include "config/app_identity.h"

using vask::bridge::CommandContext;
using vask::bridge::CommandGrant;
using vask::bridge::CommandReply;
using vask::bridge::CommandRouter;

namespace {

constexpr const char* kApp = "vaskapp://localhost";

struct Outcome {
  int calls = 0;
  bool ok = false;
  std::string payload;
};

CommandReply recordInto(Outcome& outcome) {
  return CommandReply([&outcome](bool ok, std::string payload) {
    ++outcome.calls;
    outcome.ok = ok;
    outcome.payload = std::move(payload);
  });
}

CommandRouter makeRouter() {
  CommandGrant grant;
  grant.allow("plugin:demo|echo");
  grant.allow("plugin:demo|boom");
  grant.allow("plugin:demo|twice");
  CommandRouter router(grant);
  auto error = router.registerFamily(
      "demo", {
                  {"echo", [](const nlohmann::json& args, const CommandContext&, CommandReply reply) { reply.resolve(args); }},
                  {"boom", [](const nlohmann::json&, const CommandContext&, CommandReply) { throw std::runtime_error("it broke"); }},
                  {"twice",
                   [](const nlohmann::json&, const CommandContext&, CommandReply reply) {
                     reply.resolve(1);
                     reply.resolve(2);
                     reply.reject("late");
                   }},
                  {"hidden", [](const nlohmann::json&, const CommandContext&, CommandReply reply) { reply.resolve(true); }},
              });
  EXPECT_FALSE(error.has_value());
  return router;
}

}  // namespace

TEST(CommandRouter, ResolvesGrantedCommandsWithJson) {
  auto router = makeRouter();
  Outcome out;
  router.dispatch("main", vask::config::kAppOrigin, "plugin:demo|echo", R"({"a":[1,"x"]})", recordInto(out));
  EXPECT_EQ(out.calls, 1);
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.payload, R"({"a":[1,"x"]})");
}

TEST(CommandRouter, RejectsBadCallsWithOneString) {
  struct Case {
    const char* label;
    const char* origin;
    const char* command;
    const char* args;
    const char* expected;  // a fragment of the rejection
  };
  const Case cases[] = {
      {"main", kApp, "plugin:demo|nope", "{}", "command plugin:demo|nope not found"},
      {"main", kApp, "plugin:other|echo", "{}", "not found"},
      {"main", kApp, "", "{}", "not found"},
      {"main", kApp, "plugin:demo|hidden", "{}", "not allowed"},
      {"settings", kApp, "plugin:demo|echo", "{}", "unknown window label"},
      {"", kApp, "plugin:demo|echo", "{}", "unknown window label"},
      {"main", kApp, "plugin:demo|echo", "{not json", "not valid JSON"},
      {"main", kApp, "plugin:demo|echo", "[1,2]", "expected an object"},
      {"main", kApp, "plugin:demo|echo", "\"text\"", "expected an object"},
      {"main", kApp, "plugin:demo|echo", "{\"a\":1}garbage", "not valid JSON"},
      {"main", kApp, "plugin:demo|boom", "{}", "it broke"},
      // Only the application's own document: another origin is refused whatever label it sends.
      {"main", "http://127.0.0.1:18787", "plugin:demo|echo", "{}", "not allowed from \"http://127.0.0.1:18787\""},
      {"main", "https://evil.example", "plugin:demo|echo", "{}", "not allowed from"},
      {"main", "vaskapp://localhost.evil", "plugin:demo|echo", "{}", "not allowed from"},
      {"main", "vaskapp://other", "plugin:demo|echo", "{}", "not allowed from"},
      {"main", "null", "plugin:demo|echo", "{}", "not allowed from"},
      {"main", "", "plugin:demo|echo", "{}", "not allowed from"},
  };
  const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  auto router = makeRouter();
  for (const auto& c : cases) {
    Outcome out;
    router.dispatch(c.label, c.origin, c.command, c.args, recordInto(out));
    EXPECT_EQ(out.calls, 1) << c.command << " " << c.args;
    EXPECT_FALSE(out.ok) << c.command;
    EXPECT_NE(out.payload.find(c.expected), std::string::npos) << out.payload;
  }
  Outcome out;
  router.dispatch("main", vask::config::kAppOrigin, "plugin:demo|echo", deep, recordInto(out));
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.payload.find("nested more than 256 levels deep"), std::string::npos) << out.payload;
  // Brackets inside strings are text, not nesting.
  Outcome text;
  router.dispatch("main", vask::config::kAppOrigin, "plugin:demo|echo", "{\"a\":\"" + std::string(1000, '[') + "\"}", recordInto(text));
  EXPECT_TRUE(text.ok);
}

TEST(CommandRouter, EmptyOrNullArgumentsMeanAnEmptyObject) {
  auto router = makeRouter();
  for (const char* args : {"", "null"}) {
    Outcome out;
    router.dispatch("main", vask::config::kAppOrigin, "plugin:demo|echo", args, recordInto(out));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.payload, "{}");
  }
}

TEST(CommandRouter, ARepliesSettlesOnlyOnce) {
  auto router = makeRouter();
  Outcome out;
  router.dispatch("main", vask::config::kAppOrigin, "plugin:demo|twice", "{}", recordInto(out));
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.payload, "1");
}

TEST(CommandRouter, FamilyRegistrationRefusesDuplicatesAndBadNames) {
  auto router = makeRouter();
  auto noop = [](const nlohmann::json&, const CommandContext&, CommandReply reply) { reply.resolve(nullptr); };
  EXPECT_TRUE(router.registerFamily("demo", {{"other", noop}}).has_value());
  EXPECT_TRUE(router.registerFamily("Bad Name", {{"x", noop}}).has_value());
  EXPECT_TRUE(router.registerFamily("fresh", {{"bad|name", noop}}).has_value());
  EXPECT_FALSE(router.hasCommand("plugin:fresh|bad|name"));
  EXPECT_FALSE(router.registerFamily("fresh", {{"ok", noop}}).has_value());
  EXPECT_TRUE(router.hasCommand("plugin:fresh|ok"));
}

TEST(CommandRouter, ResultsWithInvalidUtf8StillSerialise) {
  CommandGrant grant;
  grant.allow("plugin:utf|bad");
  CommandRouter router(grant);
  ASSERT_FALSE(router.registerFamily("utf", {{"bad", [](const nlohmann::json&, const CommandContext&, CommandReply reply) {
                                                reply.resolve(std::string("\xff\xfe ok"));
                                              }}})
                   .has_value());
  Outcome out;
  router.dispatch("main", vask::config::kAppOrigin, "plugin:utf|bad", "{}", recordInto(out));
  EXPECT_TRUE(out.ok);
  EXPECT_NE(out.payload.find(" ok"), std::string::npos);
}
