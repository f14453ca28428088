// The HTTP platform: cpp-httplib underneath, our own router on top, and the habits every route
// shares — JSON errors, CORS, 401 discipline, rate limits, Idempotency-Key, fault injection,
// access logs and the web UI fallback.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "auth/auth_service.h"
#include "clock.h"
#include "config.h"
#include "http/cors.h"
#include "http/faults.h"
#include "http/idempotency.h"
#include "http/rate_limit.h"
#include "http/router.h"
#include "web/web_root.h"

namespace vask::http {

struct ServerDeps {
  const Config& config;
  const Clock& clock;
  auth::AuthService& auth;
  RateLimiter& rateLimiter;
  IdempotencyGuard& idempotency;
  FaultRegistry& faults;
};

// The outcome of an in-process request (status probes).
struct ProbeResult {
  int status = 0;
  double latencyMs = 0;
  std::string error;  // the answer's message for a failure
};

class HttpServer {
public:
  explicit HttpServer(ServerDeps deps);
  ~HttpServer();

  Router& router() { return router_; }
  Cors& cors() { return cors_; }
  web::WebRoot& webRoot() { return webRoot_; }

  // Binds the listening socket; port 0 picks a free one. Returns the bound port or -1.
  int bind(const std::string& host, int port);
  // Serves until stop(); blocking.
  bool run();
  void stop();
  int port() const { return port_; }

  // Runs a GET through the same route pipeline, without the network (used by the status
  // endpoints to probe the data routes). Faults apply; rate limits and logs do not.
  ProbeResult probe(const std::string& pathAndQuery);

private:
  enum class Mode { Network, Probe };
  void handle(const httplib::Request& req, httplib::Response& res, Mode mode);
  void dispatch(const httplib::Request& req, httplib::Response& res, Mode mode);

  ServerDeps deps_;
  Router router_;
  Cors cors_;
  web::WebRoot webRoot_;
  httplib::Server server_;
  int port_ = -1;
};

// {"message": ..., "code": ...} with the status; used for every failure answer.
void sendError(httplib::Response& res, int status, const std::string& message, const std::string& code = {});

}  // namespace vask::http
