// The HTTP platform: a transport underneath (the event-driven Beast one, or cpp-httplib's
// thread-per-connection server), our own router on top, and the habits every route shares —
// JSON errors, CORS, the Host allow-list, 401 discipline, rate limits, Idempotency-Key, fault
// injection, stream caps, access logs and the web UI fallback.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <string>

#include "auth/auth_service.h"
#include "clock.h"
#include "config.h"
#include "http/beast_transport.h"
#include "http/cors.h"
#include "http/faults.h"
#include "http/host_allowlist.h"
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

  // Binds the listening socket; port 0 picks a free one. Returns the bound port; throws
  // std::runtime_error with a readable message (a port in use included).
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
  // The whole pipeline for one network request on the Beast core.
  void serve(httplib::Request& req, httplib::Response& res);
  // Refuses a stream beyond the caller's share (429), or ties a slot to the stream's lifetime.
  void limitStreams(const httplib::Request& req, httplib::Response& res);
  void setUpHttplib();
  std::size_t bodyLimitFor(std::string_view method, std::string_view target) const;

  ServerDeps deps_;
  Router router_;
  Cors cors_;
  web::WebRoot webRoot_;
  HostAllowList hosts_;
  std::unique_ptr<httplib::Server> httplib_;
  std::unique_ptr<BeastTransport> beast_;
  std::mutex streamMutex_;
  std::map<std::string, int> streamsBySubject_;
  int port_ = -1;
};

// {"message": ..., "code": ...} with the status; used for every failure answer.
void sendError(httplib::Response& res, int status, const std::string& message, const std::string& code = {});

}  // namespace vask::http
