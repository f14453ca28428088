/*
 * Splits an API server URL into a lower-case scheme and host, an optional port and a loopback
 * flag. Any https URL is accepted, and http only when the host is loopback. The parsed parts are
 * used to rebuild the http(s) origin, the matching websocket origin and the host without its first
 * label.
 */
#include "security/api_origin.h"

#include <algorithm>
#include <cctype>

namespace vask::security {

namespace {

bool isIpv4Loopback(std::string_view host) {
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return dots == 3;
}

bool isIpLiteral(std::string_view host) {
  if (host.starts_with('[')) return true;
  return std::all_of(host.begin(), host.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

}  // namespace

std::string ApiOrigin::origin() const {
  return scheme + "://" + host + (port >= 0 ? ":" + std::to_string(port) : "");
}

std::string ApiOrigin::socketOrigin() const {
  // Same host and port as origin(), with https mapped to wss and every other scheme to ws.
  return std::string(scheme == "https" ? "wss" : "ws") + "://" + host + (port >= 0 ? ":" + std::to_string(port) : "");
}

std::string ApiOrigin::parentDomain() const {
  // Only the first label is dropped, so "a.b.example.com" gives "b.example.com".
  if (isIpLiteral(host)) return {};
  const auto dot = host.find('.');
  if (dot == std::string::npos) return {};
  const std::string parent = host.substr(dot + 1);
  return parent;
}

std::optional<ApiOrigin> parseApiOrigin(std::string_view url) {
  ApiOrigin o;
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  o.scheme.assign(url.substr(0, schemeEnd));
  std::transform(o.scheme.begin(), o.scheme.end(), o.scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view rest = url.substr(schemeEnd + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view hostPart = authority;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    hostPart = authority.substr(0, close + 1);
    authority.remove_prefix(close + 1);
  } else {
    // The last colon splits off a port: "host:8080" gives host "host" and port 8080, and with no
    // colon the whole authority is the host.
    const auto colon = authority.rfind(':');
    hostPart = authority.substr(0, colon);
    authority = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
  }
  if (!authority.empty()) {
    // The length limit allows at most five digits, so the value cannot overflow. ":99999" passes
    // here but fails the range check below.
    if (authority.front() != ':' || authority.size() < 2 || authority.size() > 6) return std::nullopt;
    int port = 0;
    for (char c : authority.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    o.port = port;
  }
  o.host.assign(hostPart);
  std::transform(o.host.begin(), o.host.end(), o.host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (o.host.empty()) return std::nullopt;
  // The loopback test runs after lowercasing, so "LOCALHOST" counts.
  o.loopback = o.host == "localhost" || o.host == "[::1]" || isIpv4Loopback(o.host);
  if (o.scheme == "https") return o;
  if (o.scheme == "http" && o.loopback) return o;
  return std::nullopt;
}

}  // namespace vask::security
