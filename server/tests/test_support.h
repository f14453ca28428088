// Shared fixtures: throw-away data folders and a real server on a free loopback port.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app.h"
#include "util/json.h"

namespace vask::testing {

class TempDir {
public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

// A configuration for tests: loopback, free port, test hooks on, the cheapest password hashing.
Config testConfig(const std::filesystem::path& dataDir);

struct Reply {
  int status = 0;  // 0 when the connection failed
  std::string body;
  httplib::Headers headers;
  vask::json parsed() const;  // the body as JSON (a discarded value when it is not JSON)
  std::string header(const std::string& name) const;
};

class TestServer {
public:
  // `adjust` may change the configuration before the server starts.
  explicit TestServer(const std::function<void(Config&)>& adjust = {});
  ~TestServer();

  App& app() { return *app_; }
  int port() const { return port_; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  Reply request(const std::string& method, const std::string& path, const std::string& body = "",
                const httplib::Headers& headers = {});
  Reply get(const std::string& path, const std::string& token = "");
  Reply post(const std::string& path, const vask::json& body, const std::string& token = "",
             httplib::Headers headers = {});
  Reply del(const std::string& path, const vask::json& body, const std::string& token);

  // Registers a user and returns the session answer {accessToken, refreshToken, user}.
  vask::json signUp(const std::string& email, const std::string& password = "correct-horse");
  // Uses the newest confirmation link the outbox holds for `email`; true when it confirmed it.
  bool confirmEmail(const std::string& email);

private:
  TempDir dir_;
  std::unique_ptr<App> app_;
  int port_ = 0;
};

httplib::Headers bearer(const std::string& token);

}  // namespace vask::testing
