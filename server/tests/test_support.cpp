/*
 * Implements the shared test fixtures. TempDir makes a uniquely named folder under the system temp
 * directory and removes it on destruction. TestServer builds a test configuration pointing at that
 * folder, lets the caller adjust it, then starts the App and keeps the port it was given. Each
 * request uses a fresh httplib client, and signUp and confirmEmail drive registration and the
 * emailed confirmation link. A static initializer keeps server logs quiet unless they are asked
 * for.
 */
#include "test_support.h"

#include "util/text.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <random>

#include "log.h"

namespace vask::testing {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("vask-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

Config testConfig(const std::filesystem::path& dataDir) {
  Config c;
  c.host = "127.0.0.1";
  // Port 0 lets the OS choose a free port, which start() then returns.
  c.port = 0;
  c.dataDir = dataDir;
  c.testHooks = true;
  c.threads = 8;
  // The minimum password-hashing costs keep sign-ups fast in tests.
  c.passwordOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
  c.passwordMemLimit = crypto_pwhash_MEMLIMIT_MIN;
  return c;
}

// The third argument false makes a parse failure return a discarded value instead of throwing.
vask::json Reply::parsed() const { return vask::json::parse(body, nullptr, false); }

std::string Reply::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

TestServer::TestServer(const std::function<void(Config&)>& adjust) {
  Config c = testConfig(dir_.path());
  if (adjust) adjust(c);
  // adjust runs before the App exists because the configuration is moved into it.
  app_ = std::make_unique<App>(std::move(c));
  port_ = app_->start();
}

// dir_ is declared before app_, so the App is stopped and destroyed before its data folder is
// removed.
TestServer::~TestServer() { app_->stop(); }

Reply TestServer::request(const std::string& method, const std::string& path, const std::string& body,
                          const httplib::Headers& headers) {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(10, 0);
  httplib::Request req;
  req.method = method;
  req.path = path;
  req.headers = headers;
  req.body = body;
  // A JSON Content-Type is added only for a non-empty body that has none set.
  if (!body.empty() && !req.has_header("Content-Type")) req.set_header("Content-Type", "application/json");
  auto result = client.send(req);
  Reply r;
  // A failed connection leaves status at 0.
  if (!result) return r;
  r.status = result->status;
  r.body = result->body;
  r.headers = result->headers;
  return r;
}

Reply TestServer::get(const std::string& path, const std::string& token) {
  // An empty token sends no Authorization header at all.
  return request("GET", path, "", token.empty() ? httplib::Headers{} : bearer(token));
}

Reply TestServer::post(const std::string& path, const vask::json& body, const std::string& token,
                       httplib::Headers headers) {
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  return request("POST", path, body.dump(), headers);
}

Reply TestServer::del(const std::string& path, const vask::json& body, const std::string& token) {
  // Unlike get, del always sends the bearer header, and a null body is sent as an empty body.
  return request("DELETE", path, body.is_null() ? "" : body.dump(), bearer(token));
}

vask::json TestServer::signUp(const std::string& email, const std::string& password) {
  const auto r = post("/auth/register", {{"email", email}, {"password", password}});
  // EXPECT rather than ASSERT lets the test continue, and the body is parsed even on failure.
  EXPECT_EQ(r.status, 201) << r.body;
  return r.parsed();
}

bool TestServer::confirmEmail(const std::string& email) {
  std::string token;
  for (const auto& m : app().outbox().messages()) {
    const std::string body = m.value("body", "");
    const auto at = body.find("/auth/verify-email?token=");
    // The recipient match ignores case, and each later match overwrites the token, so the last
    // matching message in outbox order wins.
    if (text::toLower(m.value("to", "")) != text::toLower(email) || at == std::string::npos) continue;
    const auto start = at + std::string("/auth/verify-email?token=").size();
    // The token runs to the end of the line, or to the end of the body if no line feed follows.
    token = body.substr(start, body.find('\n', start) - start);
  }
  // Returns false when no link was found or the server did not answer 200.
  return !token.empty() && post("/auth/verify-email", {{"token", token}}).status == 200;
}

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

}  // namespace vask::testing

namespace {
// Server logs stay out of the test output unless asked for (VASK_TEST_LOG=1).
const bool quietLogs = [] {
  // Any value of VASK_TEST_LOG, even "0", keeps full logging; only an unset variable lowers it to
  // Warn.
  if (!std::getenv("VASK_TEST_LOG")) vask::log::setMinLevel(vask::log::Level::Warn);
  return true;
}();
}  // namespace
