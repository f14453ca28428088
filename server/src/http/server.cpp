/*
 * Runs every request, from either transport, through one pipeline. handle wraps dispatch and turns
 * thrown ApiError, storage, JSON and other exceptions into JSON error answers. dispatch applies
 * the Host allow-list, loopback-only paths, CORS preflight, routing with 405 and the web-UI
 * fallback, fault injection, authentication, rate limits and Idempotency-Key replay before calling
 * the route's handler. On the httplib core, pre-routing and logger callbacks fill and clear a
 * thread-local Trace; on the Beast core, serve does the same around handle and then caps open
 * streams per subject. probe sends a synthetic GET through handle in Probe mode, which skips the
 * Host and loopback checks, the web fallback, rate limits and trace updates.
 */
#include "http/server.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>

#include "db/database.h"
#include "errors.h"
#include "http/request_context.h"
#include "log.h"
#include "util/json.h"
#include "util/net_address.h"
#include "util/text.h"

namespace vask::http {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Per-request facts for the access log. httplib runs one request at a time per worker thread,
// from routing to the logger call, so a thread-local record is enough.
struct Trace {
  // Left at its default when no pre-routing step ran; logRequest then reports 0 ms instead of a
  // meaningless duration.
  SteadyClock::time_point start{};
  std::string requestId;
  std::string userId;
  std::string path;
};
// Reset to Trace{} at the start and the end of each request, so a user id or path never carries
// over to the next request on the same worker thread.
thread_local Trace trace;

// Prefers the undecoded target because the router matches on the raw path; the already-decoded
// path is only a fallback when target is empty. Example: "/stocks/quote/A%2FB?x=1" gives
// "/stocks/quote/A%2FB".
std::string rawPathOf(const httplib::Request& req) {
  const std::string& target = req.target.empty() ? req.path : req.target;
  return target.substr(0, target.find('?'));
}

// Echoes the client's id only when it is 1 to 128 letters, digits, '-', '_' or '.'; any other
// value, the empty one included, is replaced by a fresh random token, so the header and the log
// field never carry arbitrary bytes.
std::string requestIdFor(const httplib::Request& req) {
  const std::string given = req.get_header_value("X-Request-Id");
  bool ok = !given.empty() && given.size() <= 128;
  for (unsigned char c : given)
    if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.')) ok = false;
  return ok ? given : text::randomToken(9);
}

// Three outcomes: nullopt when the header is absent, an empty string when it is not "Bearer
// <token>" (the scheme is compared case-insensitively), otherwise the trimmed token. dispatch uses
// the difference to pick "Authentication required" or "Invalid or expired access token".
std::optional<std::string> bearerToken(const httplib::Request& req) {
  if (!req.has_header("Authorization")) return std::nullopt;
  const std::string value = text::trim(req.get_header_value("Authorization"));
  if (value.size() < 7 || text::toLower(value.substr(0, 7)) != "bearer ") return std::string();  // malformed
  return text::trim(value.substr(7));
}

// Example: {"GET", "POST"} gives "GET, POST, OPTIONS"; an empty set gives just "OPTIONS". The set
// keeps the names sorted.
std::string joinMethods(const std::set<std::string>& methods) {
  std::string out;
  for (const auto& m : methods) out += (out.empty() ? "" : ", ") + m;
  return out + (out.empty() ? "OPTIONS" : ", OPTIONS");
}

// Replaces an in-memory answer with one that stops after `n` bytes and then drops the
// connection (the client sees a truncated body).
void truncateAnswer(httplib::Response& res, std::size_t n) {
  // Only an answer held in memory can be cut; streams and existing providers are left as they are.
  if (res.is_chunked_content_provider_ || res.content_length_ > 0) return;
  // The body moves into a shared string that the provider lambda keeps alive after this function
  // returns.
  auto body = std::make_shared<std::string>(std::move(res.body));
  res.body.clear();
  const std::string type = res.get_header_value("Content-Type");
  res.headers.erase("Content-Type");
  const std::size_t cut = std::min(n, body->size());
  // The announced length stays the full body size while the provider fails once offset reaches
  // cut. Example: a 500-byte body with n = 100 sends 100 bytes, then the connection is dropped.
  res.set_content_provider(body->size(), type.empty() ? "application/octet-stream" : type.c_str(),
                           [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                             if (offset >= cut) return false;
                             sink.write(body->data() + offset, std::min(length, cut - offset));
                             return true;
                           });
}

// A status of -1, meaning never set, is logged as 200; the duration is rounded to two decimals;
// the user field appears only after authentication filled trace.userId.
void logRequest(const httplib::Request& req, const httplib::Response& res) {
  const double ms = trace.start == SteadyClock::time_point{}
                        ? 0.0
                        : std::chrono::duration<double, std::milli>(SteadyClock::now() - trace.start).count();
  json fields = {{"method", req.method},
                 {"path", trace.path.empty() ? rawPathOf(req) : trace.path},
                 {"status", res.status == -1 ? 200 : res.status},
                 {"ms", std::round(ms * 100) / 100},
                 {"rid", trace.requestId}};
  if (!trace.userId.empty()) fields["user"] = trace.userId;
  log::info("http", std::move(fields));
}

}  // namespace

// The "code" key is omitted when code is empty, so the body is then just {"message": ...}.
void sendError(httplib::Response& res, int status, const std::string& message, const std::string& code) {
  json body = {{"message", message}};
  if (!code.empty()) body["code"] = code;
  res.status = status;
  res.set_content(dumpJson(body), "application/json; charset=utf-8");
}

// The configured core decides: httplib sets up its own server and returns early; otherwise
// BeastTransport receives the connection limits, serve as the per-request callback and
// bodyLimitFor, so the body limit can be chosen from the method and target.
HttpServer::HttpServer(ServerDeps deps)
    : deps_(deps), cors_(deps.config.corsOrigins), webRoot_(deps.config.webRoot) {
  if (deps_.config.httpCore == Config::HttpCore::Httplib) {
    setUpHttplib();
    return;
  }
  TransportLimits limits;
  limits.workerThreads = deps_.config.threads;
  limits.maxConnections = deps_.config.maxConnections;
  limits.maxConnectionsPerAddress = deps_.config.maxConnectionsPerAddress;
  limits.maxKeepAliveRequests = deps_.config.maxKeepAliveRequests;
  limits.headerTimeout = std::chrono::milliseconds(deps_.config.headerTimeoutMs);
  limits.idleTimeout = std::chrono::milliseconds(deps_.config.idleTimeoutMs);
  beast_ = std::make_unique<BeastTransport>(
      limits, [this](httplib::Request& req, httplib::Response& res) { serve(req, res); },
      [this](std::string_view method, std::string_view target) { return bodyLimitFor(method, target); });
}

// A route's own positive maxBodyBytes wins; an unmatched path or a route with 0 gets the
// server-wide limit.
std::size_t HttpServer::bodyLimitFor(std::string_view method, std::string_view target) const {
  const auto match = router_.match(method, target.substr(0, target.find('?')));
  if (match.route && match.route->options.maxBodyBytes > 0) return match.route->options.maxBodyBytes;
  return deps_.config.maxBodyBytes;
}

void HttpServer::setUpHttplib() {
  httplib_ = std::make_unique<httplib::Server>();
  auto& server_ = *httplib_;
  const int threads = deps_.config.threads;
  server_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // Only the server-wide limit is given to httplib here; per-route limits reach just the Beast
  // transport through bodyLimitFor.
  server_.set_payload_max_length(deps_.config.maxBodyBytes);
  server_.set_keep_alive_max_count(1000);
  server_.set_tcp_nodelay(true);

  // Returning Unhandled lets httplib go on to the catch-all handlers; this callback only starts
  // the trace and stamps X-Request-Id.
  server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    trace = Trace{};
    trace.start = SteadyClock::now();
    trace.requestId = requestIdFor(req);
    trace.path = rawPathOf(req);
    res.set_header("X-Request-Id", trace.requestId);
    return httplib::Server::HandlerResponse::Unhandled;
  });

  auto entry = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res, Mode::Network); };
  // The pattern matches any path, so httplib's own routing never decides anything; the Router
  // inside dispatch does all matching.
  const char* any = R"([\s\S]*)";
  server_.Get(any, entry);
  server_.Post(any, entry);
  server_.Put(any, entry);
  server_.Patch(any, entry);
  server_.Delete(any, entry);
  server_.Options(any, entry);

  // httplib's own refusals (oversized body, bad request line, unknown method) reach here with
  // an empty body; give them the JSON shape too.
  server_.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    // An answer already built, such as a JSON error from handle or a stream, is kept; only
    // httplib's empty refusals are rewritten.
    if (!res.body.empty() || res.is_chunked_content_provider_ || res.content_length_ > 0) return;
    cors_.decorate(req, res);
    switch (res.status) {
      case 413: sendError(res, 413, "Request body is too large", "payload_too_large"); break;
      case 414: sendError(res, 414, "Request URI is too long", "uri_too_long"); break;
      case 404: sendError(res, 404, "Not found", "not_found"); break;
      case 400: sendError(res, 400, "Bad request", "bad_request"); break;
      default: sendError(res, res.status, "Request failed", "error"); break;
    }
  });

  // Reached only by exceptions that escape handle, which catches std::exception subtypes itself;
  // the answer is still the JSON 500 shape.
  server_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      log::error("unhandled_exception", {{"path", trace.path}, {"error", e.what()}});
    } catch (...) {
      log::error("unhandled_exception", {{"path", trace.path}});
    }
    sendError(res, 500, "Internal server error", "internal");
  });

  // Runs after the answer is sent; clearing the trace afterwards keeps the next request on this
  // thread from inheriting it.
  server_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (deps_.config.logRequests) logRequest(req, res);
    trace = Trace{};
  });
}

HttpServer::~HttpServer() { stop(); }

// Port 0 on httplib goes through bind_to_any_port; a fixed port that fails to bind becomes -1, and
// both failure forms are caught by the check below.
int HttpServer::bind(const std::string& host, int port) {
  if (beast_) {
    port_ = beast_->bind(host, port);
  } else if (port == 0) {
    port_ = httplib_->bind_to_any_port(host);
  } else {
    port_ = httplib_->bind_to_port(host, port) ? port : -1;
  }
  if (port_ <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  cors_.addServedOrigins(host, port_);
  std::vector<std::string> names = deps_.config.allowedHosts;
  // The bound host and port are always allowed; IPv6 literals are bracketed, e.g. host "::1" on
  // 8080 gives "[::1]:8080".
  names.push_back((host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port_));
  if (!deps_.config.publicUrl.empty()) names.push_back(hostOfUrl(deps_.config.publicUrl));
  hosts_ = HostAllowList(port_, names);
  return port_;
}

bool HttpServer::run() {
  if (beast_) {
    beast_->run();
    return true;
  }
  // Blocks until stop; Beast's run has no result, so that branch reports true.
  return httplib_->listen_after_bind();
}

void HttpServer::stop() {
  if (beast_) beast_->stop();
  // Guarded by is_running so the destructor can call stop on a server that never started
  // listening.
  if (httplib_ && httplib_->is_running()) httplib_->stop();
}

// Order matters: the trace must exist before handle (dispatch writes trace.userId), limitStreams
// needs that user id, and logging must precede the reset.
void HttpServer::serve(httplib::Request& req, httplib::Response& res) {
  trace = Trace{};
  trace.start = SteadyClock::now();
  trace.requestId = requestIdFor(req);
  trace.path = rawPathOf(req);
  res.set_header("X-Request-Id", trace.requestId);
  handle(req, res, Mode::Network);
  limitStreams(req, res);
  if (deps_.config.logRequests) logRequest(req, res);
  trace = Trace{};
}

// Streams are counted per subject: "user:<id>" when authenticated, otherwise "ip:<address>". At
// the cap the whole answer, provider included, is replaced by a fresh 429 that keeps the request
// id and CORS headers.
void HttpServer::limitStreams(const httplib::Request& req, httplib::Response& res) {
  if (!res.is_chunked_content_provider_) return;
  const std::string subject = trace.userId.empty() ? "ip:" + req.remote_addr : "user:" + trace.userId;
  {
    std::lock_guard lock(streamMutex_);
    int& open = streamsBySubject_[subject];
    if (open >= deps_.config.maxStreamsPerUser) {
      const std::string requestId = trace.requestId;
      res = httplib::Response();
      res.set_header("X-Request-Id", requestId);
      cors_.decorate(req, res);
      res.set_header("Retry-After", "5");
      sendError(res, 429, "Too many open streams. Close one and try again.", "too_many_streams");
      return;
    }
    ++open;
  }
  // The slot is held by the provider itself, so it is given back whenever the answer goes away.
  auto slot = std::shared_ptr<void>(nullptr, [this, subject](void*) {
    std::lock_guard lock(streamMutex_);
    if (auto it = streamsBySubject_.find(subject); it != streamsBySubject_.end() && --it->second <= 0)
      streamsBySubject_.erase(it);
  });
  // Capturing slot ties the stream's slot to the provider's lifetime, however the stream ends.
  res.content_provider_ = [inner = std::move(res.content_provider_), slot](std::size_t offset, std::size_t length,
                                                                           httplib::DataSink& sink) {
    return inner(offset, length, sink);
  };
}

// CORS headers are added before dispatch, so every error answer produced below carries them too.
void HttpServer::handle(const httplib::Request& req, httplib::Response& res, Mode mode) {
  cors_.decorate(req, res);
  try {
    dispatch(req, res, mode);
  } catch (const ApiError& e) {
    for (const auto& [k, v] : e.headers()) res.set_header(k.c_str(), v);
    sendError(res, e.status(), e.what(), e.code());
  } catch (const db::StorageError& e) {
    log::error("storage_error", {{"path", rawPathOf(req)}, {"error", e.what()}});
    sendError(res, 503, "The service is temporarily unavailable. Please try again.", "storage_unavailable");
  } catch (const json::exception& e) {
    // Handlers read request JSON through checked helpers; a type error left over is still the
    // client's input.
    sendError(res, 400, "A field of the request has the wrong type", "bad_request");
  } catch (const std::exception& e) {
    log::error("handler_failed", {{"path", rawPathOf(req)}, {"error", e.what()}});
    sendError(res, 500, "Internal server error", "internal");
  }
}

void HttpServer::dispatch(const httplib::Request& req, httplib::Response& res, Mode mode) {
  const std::string rawPath = rawPathOf(req);
  // Network only: a Host outside the allow-list gets 421 before anything else runs.
  if (mode == Mode::Network && !hosts_.allows(req.get_header_value("Host")))
    throw ApiError(421, "This server does not answer for that host name", "misdirected_request");
  // rfind(x, 0) == 0 is a prefix test. "/__test/" is always loopback-only; "/dev-idp/" is
  // loopback-only unless devIdentityProvider is on.
  if (mode == Mode::Network && (rawPath.rfind("/__test/", 0) == 0 ||
                                (rawPath.rfind("/dev-idp/", 0) == 0 && !deps_.config.devIdentityProvider)) &&
      !net::isLoopbackAddress(req.remote_addr))
    throw ApiError(403, "Only callers on this machine may use this address", "forbidden");
  // Preflights are answered by CORS before routing, so no route needs an OPTIONS handler, but the
  // Host and loopback checks still apply.
  if (req.method == "OPTIONS") {
    cors_.preflight(req, res);
    return;
  }

  RouteMatch match = router_.match(req.method, rawPath);
  // Without a route the order is: bad encoding gives 400, a path known under other methods gives
  // 405 with Allow, a network GET or HEAD may be served by the web root, and anything else is 404.
  if (!match.route) {
    if (match.badEncoding) throw ApiError::badRequest("The request path is not valid percent-encoded UTF-8");
    if (!match.allowedMethods.empty()) {
      res.set_header("Allow", joinMethods(match.allowedMethods));
      throw ApiError(405, "Method not allowed", "method_not_allowed");
    }
    if ((req.method == "GET" || req.method == "HEAD") && mode == Mode::Network) {
      const auto segments = splitPath(rawPath);
      // The third argument to webRoot_.serve is false for API-owned first segments or when the
      // request does not accept HTML.
      const bool apiPath = !segments.empty() && router_.isApiPrefix(segments.front());
      if (webRoot_.serve(req, rawPath, !apiPath && web::acceptsHtml(req), res)) return;
    }
    throw ApiError::notFound();
  }
  const Route& route = *match.route;

  RequestContext ctx(req, res, std::move(match.params));
  ctx.routePattern = route.pattern;
  ctx.clientAddress = req.remote_addr;

  std::optional<Fault> fault;
  // Faults need test hooks on, a faultable route and a non-empty registry; HEAD is looked up as
  // GET, matching how the router pairs them.
  if (deps_.config.testHooks && route.options.faultable && !deps_.faults.empty())
    fault = deps_.faults.take(req.method == "HEAD" ? "GET" : req.method, rawPath, route.pattern);
  // The delay comes first; status plus body sends that body raw (a JSON string as-is, anything
  // else serialised); status alone sends a JSON error; otherwise only stream-cutting settings pass
  // on. Status faults answer before auth and rate limits run.
  if (fault) {
    if (fault->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    if (fault->status && fault->body) {
      res.status = *fault->status;
      res.set_content(fault->body->is_string() ? fault->body->get<std::string>() : dumpJson(*fault->body),
                      "application/json; charset=utf-8");
      return;
    }
    if (fault->status) {
      sendError(res, *fault->status, fault->message, fault->code);
      return;
    }
    ctx.dropAfterFrames = fault->dropAfterFrames;
  }

  // Only a non-empty token is authenticated. Example: "Authorization: Basic x" yields an empty
  // token, so a Required route answers 401 "Invalid or expired access token".
  if (route.options.auth != AuthMode::None) {
    const auto token = bearerToken(req);
    if (token && !token->empty()) ctx.user = deps_.auth.authenticate(*token);
    if (route.options.auth == AuthMode::Required && !ctx.user) {
      throw ApiError::unauthorized(token ? "Invalid or expired access token" : "Authentication required");
    }
    // Recorded for the access log and for limitStreams' per-user count; probes leave the trace
    // alone.
    if (ctx.user && mode == Mode::Network) trace.userId = ctx.user->id;
  }

  if (mode == Mode::Network) {
    std::string cls = route.options.rateClass;
    if (cls.empty()) cls = (req.method == "GET" || req.method == "HEAD") ? "read" : "write";
    if (cls != "none") {
      // Authenticated callers share one budget across addresses; anonymous ones are limited per
      // address.
      const std::string subject = ctx.user ? "user:" + ctx.user->id : "ip:" + req.remote_addr;
      const auto decision = deps_.rateLimiter.take(cls, subject);
      if (!decision.allowed) {
        throw ApiError(429, "Too many attempts. Please try again later.", "rate_limited")
            .withHeader("Retry-After", std::to_string(decision.retryAfterSeconds));
      }
    }
  }

  const std::string key = req.get_header_value("Idempotency-Key");
  // Replay protection needs all four: POST, a route that allows it, an authenticated user and a
  // non-empty key; otherwise the handler simply runs.
  const bool idempotent = req.method == "POST" && route.options.idempotent && ctx.user && !key.empty();
  if (!idempotent) {
    route.handler(ctx);
  } else {
    if (!IdempotencyGuard::validKey(key))
      throw ApiError::badRequest("Idempotency-Key must be 1 to 255 visible ASCII characters");
    const std::string& userId = ctx.user->id;
    // The body hash lets the guard tell a true retry from a reused key with a different body,
    // which gets 422; keys are scoped by user and raw path.
    const std::string requestHash = auth::hashToken(req.body);
    const auto begin = deps_.idempotency.begin(userId, rawPath, key, requestHash);
    switch (begin.kind) {
      case IdempotencyGuard::Kind::Replay:
        res.status = begin.stored.status;
        res.set_content(begin.stored.body, begin.stored.contentType.c_str());
        res.set_header("Idempotent-Replayed", "true");
        return;
      case IdempotencyGuard::Kind::InFlight:
        throw ApiError(409, "A request with this Idempotency-Key is still being processed", "idempotency_in_flight");
      case IdempotencyGuard::Kind::Mismatch:
        throw ApiError(422, "This Idempotency-Key was already used with a different request", "idempotency_mismatch");
      case IdempotencyGuard::Kind::Proceed: break;
    }
    // A failed handler releases the key before the exception reaches handle, so the client can
    // retry with the same key.
    try {
      route.handler(ctx);
    } catch (...) {
      deps_.idempotency.abandon(userId, rawPath, key);
      throw;
    }
    // Streams and provider answers cannot be stored, so their key is released rather than
    // finished; an unset status is stored as 200.
    if (res.is_chunked_content_provider_ || res.content_length_ > 0) {
      deps_.idempotency.abandon(userId, rawPath, key);  // streams are not replayable
    } else {
      deps_.idempotency.finish(userId, rawPath, key,
                               {requestHash, res.status == -1 ? 200 : res.status,
                                res.get_header_value("Content-Type"), res.body});
    }
  }

  // Truncation comes last so it cuts the finished handler answer; replayed and fault-status
  // answers returned earlier.
  if (fault && fault->dropAfterBytes) truncateAnswer(res, static_cast<std::size_t>(*fault->dropAfterBytes));
}

// The router reads the raw target, while path is decoded and the query parsed only to look like a
// normal request; remote_addr is loopback and there is no Host header, both harmless because Probe
// mode skips those checks.
ProbeResult HttpServer::probe(const std::string& pathAndQuery) {
  httplib::Request req;
  req.method = "GET";
  req.target = pathAndQuery;
  const auto q = pathAndQuery.find('?');
  req.path = httplib::detail::decode_url(pathAndQuery.substr(0, q), false);
  if (q != std::string::npos) httplib::detail::parse_query_text(pathAndQuery.substr(q + 1), req.params);
  req.remote_addr = "127.0.0.1";
  httplib::Response res;
  const auto start = SteadyClock::now();
  handle(req, res, Mode::Probe);
  ProbeResult r;
  r.status = res.status == -1 ? 200 : res.status;
  r.latencyMs = std::round(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count() * 10) / 10;
  // A non-2xx answer's error is its JSON "message" when present; unparsable or differently shaped
  // bodies give "HTTP <status>", e.g. "HTTP 503".
  if (r.status < 200 || r.status >= 300) {
    const json body = json::parse(res.body, nullptr, false);
    r.error = body.is_object() && body.contains("message") && body["message"].is_string()
                  ? body["message"].get<std::string>()
                  : "HTTP " + std::to_string(r.status);
  }
  return r;
}

}  // namespace vask::http
