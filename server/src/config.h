// Command-line flags and the optional `config.json` in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"

namespace vask {

struct RateRule {
  double capacity = 0;         // burst size
  double refillPerSecond = 0;  // sustained rate
};

struct Config {
  // Flags.
  std::string host = "127.0.0.1";
  int port = 8787;
  std::filesystem::path dataDir;
  std::uint64_t seed = 42;
  ClockSetting clock;
  bool testHooks = false;
  std::optional<std::filesystem::path> webRoot;
  // The transport under the router: Boost.Beast (event-driven) or the older cpp-httplib one.
  enum class HttpCore { Beast, Httplib };
  HttpCore httpCore = HttpCore::Beast;
  bool logRequests = false;  // one access-log line per request

  // config.json in the data folder (every key optional).
  bool optionsFlowEnabled = true;
  int accessTokenTtlSeconds = 15 * 60;
  int refreshTokenTtlDays = 30;
  // A refresh token presented again within this many seconds of its rotation is refused without
  // revoking its family: two windows of one app may race to refresh the same token.
  int refreshReuseGraceSeconds = 10;
  int passwordResetTtlMinutes = 60;
  std::size_t maxBodyBytes = 1 << 20;
  std::vector<std::string> corsOrigins;  // extra allowed origins besides the built-in ones
  std::string publicUrl;                 // base of links written to the outbox; default http://host:port
  unsigned long long passwordOpsLimit = 2;
  std::size_t passwordMemLimit = 19u << 20;
  // Workers for handlers that block (argon2id, SQLite). Streams and idle connections take none,
  // and a larger pool costs CPU on every hand-over (see docs/benchmarks.md).
  int threads = 16;
  // Connection limits of the event-driven core.
  int maxConnections = 20000;
  int maxConnectionsPerAddress = 256;
  int maxKeepAliveRequests = 1000;
  int maxStreamsPerUser = 8;
  int headerTimeoutMs = 10'000;  // from a request's first byte to the end of its header
  int idleTimeoutMs = 60'000;    // a kept-alive connection without a request
  // Host names (optionally "name:port") this server answers to besides its own address,
  // localhost and the host of publicUrl; anything else is refused (DNS rebinding).
  std::vector<std::string> allowedHosts;
  std::size_t telemetryMaxRows = 200000;
  std::map<std::string, RateRule> rateLimits = defaultRateLimits();
  std::string assistant;  // the "assistant" object as JSON text; the chat routes read it
  // Provider sign-in: the ids the providers issued to this app, and the built-in development
  // identity provider that stands in for both. It lets anyone sign in as any address, so unless
  // set it is on only while the server listens on a loopback address.
  std::string appleServicesId = "com.vask.terminal.signin";
  std::string googleClientId = "vask-terminal-desktop.apps.dev";
  std::optional<bool> devIdentityProvider;

  static std::map<std::string, RateRule> defaultRateLimits();
  std::string effectivePublicUrl(int boundPort) const;
  bool devIdentityProviderEnabled() const;
};

struct ParsedArgs {
  std::optional<Config> config;  // empty when the program should exit
  int exitCode = 0;
  std::string message;  // help text or the error
};

ParsedArgs parseArgs(int argc, const char* const* argv);

// $XDG_DATA_HOME (or ~/.local/share) + "/com.vask.terminal/server".
std::filesystem::path defaultDataDir();

// Reads <dataDir>/config.json when present; throws std::runtime_error with a readable message.
void applyConfigFile(Config& config);

// True when `host` (a name or an address literal) resolves, and only, to loopback addresses
// (127.0.0.0/8, ::1). A name is looked up; its spelling proves nothing.
bool isLoopbackHost(const std::string& host);

}  // namespace vask
