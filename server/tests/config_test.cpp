// Command-line flags, the clock setting and config.json.
#include <gtest/gtest.h>

#include <fstream>

#include "config.h"
#include "test_support.h"
#include "util/text.h"

namespace vask {
namespace {

// Puts a program name in argv[0] so the listed flags start at argv[1], as on a real command line;
// args stays alive until parseArgs returns.
ParsedArgs parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vask-server");
  return parseArgs(static_cast<int>(args.size()), args.data());
}

TEST(ConfigTest, FlagsAndDefaults) {
  // Mixes the "--name value" and "--name=value" forms in one call.
  const auto p = parse({"--port", "18787", "--host=127.0.0.1", "--data-dir", "/tmp/d", "--seed", "7", "--web-root",
                        "web/dist-test", "--test-hooks"});
  ASSERT_TRUE(p.config) << p.message;
  EXPECT_EQ(p.config->port, 18787);
  EXPECT_EQ(p.config->seed, 7u);
  EXPECT_EQ(p.config->dataDir, "/tmp/d");
  EXPECT_EQ(*p.config->webRoot, "web/dist-test");
  EXPECT_TRUE(p.config->testHooks);
  const auto d = parse({"--data-dir", "/tmp/d"});
  EXPECT_EQ(d.config->port, 8787);
  EXPECT_EQ(d.config->host, "127.0.0.1");
  EXPECT_FALSE(d.config->testHooks);
  // The cases cover a port out of range, a flag with no value, a negative seed, an unknown clock
  // mode and an unknown flag; each yields no config and exit code 2.
  for (auto bad : std::vector<std::vector<const char*>>{
           {"--port", "70000"}, {"--port"}, {"--seed", "-1"}, {"--clock", "sometimes"}, {"--frobnicate"}}) {
    const auto r = parse(bad);
    EXPECT_FALSE(r.config) << bad[0];
    EXPECT_EQ(r.exitCode, 2);
  }
}

TEST(ConfigTest, TheDefaultDataFolderFollowsXdg) {
  // Saves the current value first, because the environment is shared by every test in the process.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(defaultDataDir(), "/x/data/com.vask.terminal/server");
  // Restores the earlier value, or removes the variable if it was unset, rather than leaving it
  // set to an empty string.
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
}

TEST(ConfigTest, ClockSettings) {
  std::string error;
  EXPECT_EQ(ClockSetting::parse("real", error)->mode, ClockSetting::Mode::Real);
  const auto fixed = ClockSetting::parse("fixed:2030-01-01T00:00:00Z", error);
  EXPECT_EQ(fixed->mode, ClockSetting::Mode::Fixed);
  // Fixed times are milliseconds since the epoch; the ISO form, the bare ISO form and the raw
  // number all parse to the same value.
  EXPECT_EQ(fixed->value, 1893456000000);
  EXPECT_EQ(ClockSetting::parse("2030-01-01T00:00:00Z", error)->value, 1893456000000);
  EXPECT_EQ(ClockSetting::parse("fixed:1893456000000", error)->value, 1893456000000);
  // Offsets are signed, with a unit suffix, and stored in milliseconds: -90m is -90 × 60000 =
  // -5400000, and +2d is 2 × 86400000 = 172800000.
  EXPECT_EQ(ClockSetting::parse("offset:-90m", error)->value, -90 * 60000);
  EXPECT_EQ(ClockSetting::parse("offset:+2d", error)->value, 2 * 86400000);
  // A bad setting gives an empty result; the shared error string is not checked here.
  for (const char* bad : {"offset:soon", "fixed:", "later"}) EXPECT_FALSE(ClockSetting::parse(bad, error)) << bad;

  Clock clock(*ClockSetting::parse("fixed:2030-01-01T00:00:00Z", error));
  // A fixed clock moves only when advanced: 1893456000000 + 1500 = 1893456001500.
  clock.advance(1500);
  EXPECT_EQ(clock.nowMillis(), 1893456001500);
  Clock offset(*ClockSetting::parse("offset:+1d", error));
  // An offset clock runs with real time shifted by a day; the 5000 ms tolerance absorbs time
  // passing between the two reads.
  EXPECT_NEAR(static_cast<double>(offset.nowMillis() - Clock::realMillis()), 86400000.0, 5000.0);
}

TEST(ConfigTest, ConfigFileOverridesAndRejectsMistakes) {
  testing::TempDir dir;
  Config c;
  c.dataDir = dir.path();
  applyConfigFile(c);  // no file: defaults
  EXPECT_TRUE(c.optionsFlowEnabled);
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before applyConfigFile reads it.
  std::ofstream(dir.path() / "config.json")
      << R"({"optionsFlowEnabled": false, "rateLimits": {"read": {"capacity": 5, "refillPerSecond": 1}}})";
  applyConfigFile(c);
  EXPECT_FALSE(c.optionsFlowEnabled);
  EXPECT_EQ(c.rateLimits["read"].capacity, 5);
  // Overriding one rate-limit class merges into the map instead of replacing it.
  EXPECT_EQ(c.rateLimits["signin-poll"].capacity, 300);  // other classes keep their defaults
  EXPECT_EQ(c.appleServicesId, "com.vask.terminal.signin");
  EXPECT_EQ(c.googleClientId, "vask-terminal-desktop.apps.dev");
  EXPECT_FALSE(c.devIdentityProvider);
  c.host = "127.0.0.1";
  // With the setting untouched, a loopback host is enough to enable the development identity
  // provider.
  EXPECT_TRUE(c.devIdentityProviderEnabled());
  c.host = "0.0.0.0";  // reachable from elsewhere: off unless asked for
  EXPECT_FALSE(c.devIdentityProviderEnabled());
  c.devIdentityProvider = true;
  EXPECT_TRUE(c.devIdentityProviderEnabled());
  c.host = "127.0.0.1";
  std::ofstream(dir.path() / "config.json")
      << R"({"appleServicesId": "com.example.signin", "googleClientId": "example.apps", "devIdentityProvider": false})";
  applyConfigFile(c);
  EXPECT_EQ(c.appleServicesId, "com.example.signin");
  EXPECT_EQ(c.googleClientId, "example.apps");
  // Unlike the untouched default earlier, a false written in the file turns the provider off even
  // on a loopback host.
  EXPECT_FALSE(c.devIdentityProviderEnabled());
  // The cases are a wrong type, an unknown key, malformed JSON, a rate limit that is not an
  // object, an empty identifier, a numeric client id and a string flag.
  for (const char* bad : {R"({"optionsFlowEnabled": "no"})", R"({"unknownSetting": 1})", "{not json",
                          R"({"rateLimits": {"read": 5}})", R"({"appleServicesId": ""})", R"({"googleClientId": 7})",
                          R"({"devIdentityProvider": "off"})"}) {
    std::ofstream(dir.path() / "config.json") << bad;
    // A fresh Config for each case keeps values applied by an earlier case from affecting the next
    // one.
    Config again;
    again.dataDir = dir.path();
    EXPECT_THROW(applyConfigFile(again), std::runtime_error) << bad;
  }
}

}  // namespace
}  // namespace vask
