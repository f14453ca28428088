/*
 * Keeps a mutex-guarded set of allowed origins, seeded with the shell origin and the configured
 * extras, and able to grow with the loopback and host addresses the server serves on. decorate
 * echoes an allowed Origin back on an answer and always marks the answer as varying by Origin;
 * preflight builds on decorate to answer OPTIONS with 204 and, for allowed origins only, the
 * permitted methods and headers.
 */
#include "http/cors.h"

namespace vask::http {

namespace {
constexpr const char* kShellOrigin = "vaskapp://localhost";
constexpr const char* kAllowMethods = "GET, POST, PUT, PATCH, DELETE, OPTIONS";
constexpr const char* kAllowHeaders = "Content-Type, Authorization, X-Client, Idempotency-Key, X-Device-Id, X-Request-Id, If-Match";
constexpr const char* kExposeHeaders = "Retry-After, X-Request-Id, Idempotent-Replayed, ETag";
}  // namespace

Cors::Cors(std::vector<std::string> extraOrigins) {
  origins_.insert(kShellOrigin);
  for (auto& o : extraOrigins) origins_.insert(std::move(o));
}

void Cors::addServedOrigins(const std::string& host, int port) {
  std::lock_guard lock(mutex_);
  const std::string p = ":" + std::to_string(port);
  origins_.insert("http://127.0.0.1" + p);
  origins_.insert("http://localhost" + p);
  origins_.insert("http://[::1]" + p);
  if (host != "0.0.0.0" && host != "::" && host != "127.0.0.1" && host != "localhost" && host != "::1")
    origins_.insert("http://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host) + p);
}

bool Cors::allowed(const std::string& origin) const {
  std::lock_guard lock(mutex_);
  return origins_.count(origin) > 0;
}

void Cors::decorate(const httplib::Request& req, httplib::Response& res) const {
  // Vary doubles as the marker for a finished answer, so decorate runs at most once even when both
  // the dispatcher and preflight call it; an answer that already carries Vary is left untouched.
  if (res.has_header("Vary")) return;  // already decorated
  res.set_header("Vary", "Origin");
  const std::string origin = req.get_header_value("Origin");
  if (origin.empty() || !allowed(origin)) return;
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Access-Control-Expose-Headers", kExposeHeaders);
}

void Cors::preflight(const httplib::Request& req, httplib::Response& res) const {
  res.status = 204;
  decorate(req, res);  // a no-op when the dispatcher has done it
  const std::string origin = req.get_header_value("Origin");
  // A missing or unlisted origin still gets the 204 but no allow headers, so the browser refuses
  // the real request.
  if (origin.empty() || !allowed(origin)) return;
  res.set_header("Access-Control-Allow-Methods", kAllowMethods);
  res.set_header("Access-Control-Allow-Headers", kAllowHeaders);
  res.set_header("Access-Control-Max-Age", "600");
}

}  // namespace vask::http
