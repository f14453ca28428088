/*
 * Builds the server Config in layers: built-in defaults, then command-line options through
 * parseArgs, then config.json in the data folder through applyConfigFile. applyConfigFile must run
 * after parseArgs has settled dataDir. parseArgs reports errors as a ParsedArgs with exit code 2
 * and the usage text. applyConfigFile throws runtime_error naming the file and key. Unknown
 * options and unknown keys are errors in both.
 */
#include "config.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "util/json.h"
#include "util/net_address.h"

namespace vask {

// Each entry is {capacity, refillPerSecond} for one route class. For example, "auth" holds 30 and
// refills 0.5 per second, which is one every 2 seconds.
std::map<std::string, RateRule> Config::defaultRateLimits() {
  return {
      {"auth", {30, 0.5}},            // sign-in, registration, password reset: per client address
      {"refresh", {60, 1}},
      {"read", {300, 20}},
      {"write", {120, 4}},
      {"telemetry", {120, 2}},
      {"status", {60, 2}},
      {"signin", {60, 1}},        // provider callbacks and token sign-in, per client address
      {"signin-poll", {300, 10}},  // the app polls every 1.5 s from up to three loops
      {"dev-idp", {120, 2}},      // the development identity provider's pages
  };
}

std::string Config::effectivePublicUrl(int boundPort) const {
  if (!publicUrl.empty()) return publicUrl;
  const std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return "http://" + (h == "0.0.0.0" ? std::string("127.0.0.1") : h) + ":" + std::to_string(boundPort);
}

// When devIdentityProvider is unset, the provider is enabled only if the bound host resolves only
// to loopback.
bool Config::devIdentityProviderEnabled() const { return devIdentityProvider.value_or(isLoopbackHost(host)); }

std::filesystem::path defaultDataDir() {
  std::filesystem::path base;
  // Empty variables count as unset. The exception is turned into an exit-2 result by parseArgs.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".local" / "share";
  } else {
    throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
  }
  return base / "com.vask.terminal" / "server";
}

bool isLoopbackHost(const std::string& host) { return net::resolvesOnlyToLoopback(host); }

namespace {
const char* kUsage =
    "usage: vask-server [options]\n"
    "  --port N          port to listen on (default 8787; 0 picks a free port)\n"
    "  --host ADDR       address to bind (default 127.0.0.1)\n"
    "  --data-dir DIR    data folder (default $XDG_DATA_HOME/com.vask.terminal/server)\n"
    "  --seed N          seed of the simulated market (default 42)\n"
    "  --clock SPEC      real | fixed:<ISO time or epoch ms> | offset:<±N[ms|s|m|h|d]> | <ISO time>\n"
    "  --test-hooks      enable the /__test endpoints (loopback addresses only)\n"
    "  --web-root DIR    serve the built web UI from DIR\n"
    "  --http-core CORE  beast (default) or httplib\n"
    "  --log-requests    write one access-log line per request\n"
    "  --help            show this text\n";

template <class T>
bool parseNumber(const std::string& s, T& out) {
  // Succeeds only when the whole string parses as T and fits its range. Leading spaces and '+' are
  // rejected.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Options may be given as "--opt value" or "--opt=value", and a repeated option keeps its last
// value. --help returns at once with the usage text and no config.
ParsedArgs parseArgs(int argc, const char* const* argv) {
  Config config;
  bool dataDirGiven = false;
  auto fail = [](std::string msg) {
    ParsedArgs r;
    r.exitCode = 2;
    r.message = std::move(msg) + "\n" + kUsage;
    return r;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    // Only arguments starting with "--" are split at '='. "--host=" yields an empty value that the
    // emptiness checks reject. A value attached to a flag, as in "--test-hooks=1", is ignored.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    // Without '=', this consumes the following argument and advances i so the loop skips it. It
    // returns false at the end of argv.
    auto next = [&](std::string& out) {
      if (hasValue) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      ParsedArgs r;
      r.message = kUsage;
      return r;
    } else if (arg == "--test-hooks") {
      config.testHooks = true;
    } else if (arg == "--port") {
      if (!next(v) || !parseNumber(v, config.port) || config.port < 0 || config.port > 65535)
        return fail("--port needs a number from 0 to 65535");
    } else if (arg == "--host") {
      if (!next(v) || v.empty()) return fail("--host needs an address");
      config.host = v;
    } else if (arg == "--data-dir") {
      if (!next(v) || v.empty()) return fail("--data-dir needs a folder");
      config.dataDir = v;
      dataDirGiven = true;
    } else if (arg == "--seed") {
      if (!next(v) || !parseNumber(v, config.seed)) return fail("--seed needs a non-negative integer");
    } else if (arg == "--clock") {
      std::string error;
      if (!next(v)) return fail("--clock needs a value");
      auto setting = ClockSetting::parse(v, error);
      if (!setting) return fail("--clock: " + error);
      config.clock = *setting;
    } else if (arg == "--log-requests") {
      config.logRequests = true;
    } else if (arg == "--http-core") {
      if (!next(v) || (v != "beast" && v != "httplib")) return fail("--http-core needs beast or httplib");
      config.httpCore = v == "beast" ? Config::HttpCore::Beast : Config::HttpCore::Httplib;
    } else if (arg == "--web-root") {
      if (!next(v) || v.empty()) return fail("--web-root needs a folder");
      config.webRoot = v;
    } else {
      return fail("unknown option " + arg);
    }
  }
  // The default is only resolved when --data-dir is absent, so a missing HOME does not matter once
  // a folder is passed.
  if (!dataDirGiven) {
    try {
      config.dataDir = defaultDataDir();
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  // Checked after all options are read, so --test-hooks and --host may come in either order.
  if (config.testHooks && !isLoopbackHost(config.host)) {
    ParsedArgs r;
    r.exitCode = 2;
    r.message = "--test-hooks is refused unless the server listens on a loopback address (got " + config.host + ")";
    return r;
  }
  ParsedArgs r;
  r.config = std::move(config);
  return r;
}

void applyConfigFile(Config& config) {
  const auto path = config.dataDir / "config.json";
  std::ifstream in(path);
  // A missing or unreadable file leaves the command-line values in place.
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  json j;
  try {
    j = json::parse(ss.str());
  } catch (const json::exception& e) {
    throw std::runtime_error(path.string() + " is not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw std::runtime_error(path.string() + " must hold a JSON object");
  auto bad = [&](const std::string& key, const char* what) {
    return std::runtime_error(path.string() + ": " + key + " must be " + what);
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    // Zero is accepted; negatives and non-integers are rejected. The value is then cast to the
    // field's own type.
    auto positiveInt = [&](auto& field) {
      if (!v.is_number_integer() || v.get<long long>() < 0) throw bad(key, "a non-negative integer");
      field = static_cast<std::remove_reference_t<decltype(field)>>(v.get<long long>());
    };
    if (key == "optionsFlowEnabled") {
      if (!v.is_boolean()) throw bad(key, "true or false");
      config.optionsFlowEnabled = v.get<bool>();
    } else if (key == "accessTokenTtlSeconds") {
      positiveInt(config.accessTokenTtlSeconds);
    } else if (key == "refreshTokenTtlDays") {
      positiveInt(config.refreshTokenTtlDays);
    } else if (key == "refreshReuseGraceSeconds") {
      positiveInt(config.refreshReuseGraceSeconds);
    } else if (key == "passwordResetTtlMinutes") {
      positiveInt(config.passwordResetTtlMinutes);
    } else if (key == "maxBodyBytes") {
      positiveInt(config.maxBodyBytes);
    } else if (key == "threads") {
      positiveInt(config.threads);
      if (config.threads < 2) throw bad(key, "at least 2");
    } else if (key == "maxConnections" || key == "maxConnectionsPerAddress" || key == "maxKeepAliveRequests" ||
               key == "maxStreamsPerUser" || key == "headerTimeoutMs" || key == "idleTimeoutMs") {
      // Selects the target field by key. The final branch is maxStreamsPerUser, the only key of
      // the six left.
      int& field = key == "maxConnections"             ? config.maxConnections
                   : key == "maxConnectionsPerAddress" ? config.maxConnectionsPerAddress
                   : key == "maxKeepAliveRequests"     ? config.maxKeepAliveRequests
                   : key == "headerTimeoutMs"          ? config.headerTimeoutMs
                   : key == "idleTimeoutMs"            ? config.idleTimeoutMs
                                                       : config.maxStreamsPerUser;
      positiveInt(field);
      if (field < 1) throw bad(key, "at least 1");
    } else if (key == "allowedHosts") {
      if (!v.is_array()) throw bad(key, "an array of host names");
      for (const auto& h : v) {
        if (!h.is_string() || h.get<std::string>().empty()) throw bad(key, "an array of host names");
        // Names are appended to any already present rather than replacing them; corsOrigins below
        // works the same way but also accepts empty strings.
        config.allowedHosts.push_back(h.get<std::string>());
      }
    } else if (key == "telemetryMaxRows") {
      positiveInt(config.telemetryMaxRows);
    } else if (key == "passwordOpsLimit") {
      positiveInt(config.passwordOpsLimit);
    } else if (key == "passwordMemLimit") {
      positiveInt(config.passwordMemLimit);
    } else if (key == "publicUrl") {
      if (!v.is_string()) throw bad(key, "a string");
      config.publicUrl = v.get<std::string>();
    } else if (key == "corsOrigins") {
      if (!v.is_array()) throw bad(key, "an array of origins");
      for (const auto& o : v) {
        if (!o.is_string()) throw bad(key, "an array of origins");
        config.corsOrigins.push_back(o.get<std::string>());
      }
    } else if (key == "rateLimits") {
      if (!v.is_object()) throw bad(key, "an object of {capacity, refillPerSecond} by route class");
      for (auto r = v.begin(); r != v.end(); ++r) {
        const json& rule = r.value();
        if (!rule.is_object() || !rule.contains("capacity") || !rule["capacity"].is_number() ||
            !rule.contains("refillPerSecond") || !rule["refillPerSecond"].is_number())
          throw bad(key + "." + r.key(), "an object with numbers capacity and refillPerSecond");
        // Both numbers are read as double, so integers work too. Only the route classes named here
        // are assigned; other classes keep their existing rules.
        config.rateLimits[r.key()] = {rule["capacity"].get<double>(), rule["refillPerSecond"].get<double>()};
      }
    } else if (key == "appleServicesId" || key == "googleClientId") {
      if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().size() > 256)
        throw bad(key, "a non-empty string");
      (key == "appleServicesId" ? config.appleServicesId : config.googleClientId) = v.get<std::string>();
    } else if (key == "devIdentityProvider") {
      if (!v.is_boolean()) throw bad(key, "true or false");
      config.devIdentityProvider = v.get<bool>();
    } else if (key == "assistant") {
      if (!v.is_object()) throw bad(key, "an object");
      // Kept as serialized JSON text; only its being an object is checked here.
      config.assistant = v.dump();
    } else {
      // Every unrecognised key stops startup, so a misspelled setting is never silently ignored.
      throw std::runtime_error(path.string() + ": unknown setting " + key);
    }
  }
}

}  // namespace vask
