// Route table. Patterns are literal segments and `{name}` parameters ("/stocks/quote/{symbol}").
// Matching works on the raw (still percent-encoded) path, so an encoded "/" inside a parameter
// never splits it; a literal segment beats a parameter at the same position, whatever the order
// of registration; parameters are percent-decoded after the match.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vask::http {

class RequestContext;
using Handler = std::function<void(RequestContext&)>;

enum class AuthMode {
  None,      // the access token is not looked at
  Optional,  // a valid token identifies the caller; a missing or bad one means anonymous
  Required,  // missing, malformed, expired or revoked token: 401
};

// Written with designated initialisers, naming only what differs from the defaults:
//   {.auth = AuthMode::Required, .rateClass = "write", .idempotent = false}
struct RouteOptions {
  AuthMode auth = AuthMode::None;
  // Rate-limit class; empty means "read" for GET and "write" otherwise; "none" disables it.
  std::string rateClass;
  // POSTs honour Idempotency-Key unless this is false (responses that carry secrets).
  bool idempotent = true;
  // Test-hook faults may target this route (off for the hooks that control the faults).
  bool faultable = true;
  // The largest request body; 0 means the server's maxBodyBytes (1 MiB unless configured).
  std::size_t maxBodyBytes = 0;
};

struct Route {
  std::string method;
  std::string pattern;
  RouteOptions options;
  Handler handler;
  struct Segment {
    bool param;
    std::string text;  // literal text or parameter name
  };
  std::vector<Segment> segments;
};

struct RouteMatch {
  const Route* route = nullptr;
  std::map<std::string, std::string> params;
  std::set<std::string> allowedMethods;  // when the path exists under other methods only
  bool badEncoding = false;              // a parameter was not valid percent-encoded UTF-8
};

class Router {
public:
  // Throws std::logic_error for a malformed pattern or a duplicate method + pattern.
  void add(std::string method, std::string pattern, RouteOptions options, Handler handler);

  // `rawPath` is the request target's path, without query, not decoded. HEAD matches GET routes.
  RouteMatch match(std::string_view method, std::string_view rawPath) const;

  // True when some route's first segment is this literal (used to keep API prefixes out of the
  // web UI's fallback).
  bool isApiPrefix(std::string_view firstSegment) const;
  // Marks a first segment as API-owned even when no route uses it (so it never serves the web UI).
  void reservePrefix(std::string segment) { prefixes_.insert(std::move(segment)); }

  const std::vector<Route>& routes() const { return routes_; }

private:
  std::vector<Route> routes_;
  std::set<std::string, std::less<>> prefixes_;
};

std::vector<std::string_view> splitPath(std::string_view rawPath);

}  // namespace vask::http
