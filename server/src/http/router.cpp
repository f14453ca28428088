/*
 * Registers routes as lists of literal and {name} segments and matches raw request paths against
 * them. add() validates a pattern once and records its first literal segment as an API prefix.
 * match() splits the path the same way, picks the most specific route for the method, and
 * percent-decodes only the parameter segments of the winner. A path that matches only under other
 * methods leaves the route empty and lists those methods in allowedMethods.
 */
#include "http/router.h"

#include <stdexcept>

#include "util/text.h"

namespace vask::http {

std::vector<std::string_view> splitPath(std::string_view rawPath) {
  std::vector<std::string_view> out;
  // A path that does not start with '/' gives no segments. Example: "/a/b/" splits into "a", "b"
  // and "", so a trailing slash keeps its empty last segment.
  if (rawPath.empty() || rawPath.front() != '/') return out;
  std::size_t start = 1;
  for (;;) {
    const auto slash = rawPath.find('/', start);
    if (slash == std::string_view::npos) {
      out.push_back(rawPath.substr(start));
      break;
    }
    out.push_back(rawPath.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

void Router::add(std::string method, std::string pattern, RouteOptions options, Handler handler) {
  Route r;
  r.method = std::move(method);
  r.pattern = std::move(pattern);
  r.options = std::move(options);
  r.handler = std::move(handler);
  for (auto seg : splitPath(r.pattern)) {
    // Empty segments, from "//" or a trailing '/', are refused at registration.
    if (seg.empty()) throw std::logic_error("empty segment in route " + r.pattern);
    if (seg.front() == '{') {
      // A parameter needs a name between its braces, so "{}" is refused.
      if (seg.size() < 3 || seg.back() != '}') throw std::logic_error("bad parameter in route " + r.pattern);
      r.segments.push_back({true, std::string(seg.substr(1, seg.size() - 2))});
    } else {
      r.segments.push_back({false, std::string(seg)});
    }
  }
  if (r.segments.empty() && r.pattern != "/") throw std::logic_error("route must start with '/': " + r.pattern);
  for (const auto& existing : routes_)
    if (existing.method == r.method && existing.pattern == r.pattern)
      throw std::logic_error("duplicate route " + r.method + " " + r.pattern);
  if (!r.segments.empty() && !r.segments.front().param) prefixes_.insert(r.segments.front().text);
  routes_.push_back(std::move(r));
}

namespace {
// Compares two routes that both match the same path: the one with a literal at the first
// position where they differ wins.
bool moreSpecific(const Route& a, const Route& b) {
  // Both routes have as many segments as the path, because matches() checked each of them.
  // Example: "/users/me" beats "/users/{id}" at index 1.
  for (std::size_t i = 0; i < a.segments.size(); ++i) {
    if (a.segments[i].param != b.segments[i].param) return !a.segments[i].param;
  }
  return false;
}

bool matches(const Route& r, const std::vector<std::string_view>& segs) {
  if (r.segments.size() != segs.size()) return false;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    if (r.segments[i].param) {
      // A parameter never matches an empty segment, so "/users/" does not reach "/users/{id}".
      if (segs[i].empty()) return false;
    } else if (r.segments[i].text != segs[i]) {
      return false;
    }
  }
  return true;
}
}  // namespace

RouteMatch Router::match(std::string_view method, std::string_view rawPath) const {
  RouteMatch m;
  const auto segs = splitPath(rawPath);
  if (segs.empty()) return m;
  // HEAD is served by the GET route.
  const std::string_view wanted = method == "HEAD" ? std::string_view("GET") : method;
  const Route* best = nullptr;
  for (const auto& r : routes_) {
    if (!matches(r, segs)) continue;
    if (r.method != wanted) {
      m.allowedMethods.insert(r.method);
      if (r.method == "GET") m.allowedMethods.insert("HEAD");
      continue;
    }
    // On a tie, the route registered first is kept.
    if (!best || moreSpecific(r, *best)) best = &r;
  }
  if (!best) return m;
  // A more specific route under another method does not make this path "wrong method".
  m.allowedMethods.clear();
  for (std::size_t i = 0; i < segs.size(); ++i) {
    if (!best->segments[i].param) continue;
    auto decoded = text::percentDecode(segs[i]);
    // A malformed escape, invalid UTF-8 or a NUL in any parameter rejects the whole match, with
    // badEncoding set and no route.
    if (!decoded || !text::isValidUtf8(*decoded) || decoded->find('\0') != std::string::npos) {
      m.badEncoding = true;
      return m;
    }
    m.params[best->segments[i].text] = std::move(*decoded);
  }
  m.route = best;
  return m;
}

// Only literal first segments are prefixes; a route that starts with a parameter adds none.
bool Router::isApiPrefix(std::string_view firstSegment) const { return prefixes_.find(firstSegment) != prefixes_.end(); }

}  // namespace vask::http
