/*
 * Parses Host header values and configured names into a lower-cased host and an optional port,
 * then answers whether a Host header names this server. The constructor keeps only the configured
 * names that split cleanly, and allows() splits the header the same way, so both sides compare
 * normalized text. A header without a port counts as port 80. hostOfUrl separately strips the
 * scheme, path and userinfo from a URL.
 */
#include "http/host_allowlist.h"

#include <charconv>
#include <optional>

#include "util/net_address.h"
#include "util/text.h"

namespace vask::http {

namespace {

struct HostPort {
  std::string host;
  int port = -1;  // -1: none given
};

// "name", "name:port", "1.2.3.4:port", "[::1]:port"; nullopt for anything malformed.
std::optional<HostPort> split(std::string_view value) {
  HostPort out;
  std::string_view portText;
  if (value.empty()) return std::nullopt;
  // Bracketed IPv6: the host is the text between the brackets, and only ":port" may follow the
  // ']', so "[::1]x" is refused.
  if (value.front() == '[') {
    const auto close = value.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(value.substr(1, close - 1));
    const std::string_view rest = value.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      portText = rest.substr(1);
    }
  } else {
    const auto colon = value.find(':');
    // A second colon outside brackets is refused, so a bare IPv6 address such as "::1" never
    // parses.
    if (colon != std::string_view::npos && value.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
    out.host = std::string(value.substr(0, colon));
    if (colon != std::string_view::npos) portText = value.substr(colon + 1);
  }
  if (out.host.empty()) return std::nullopt;
  for (char c : out.host)
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '@') return std::nullopt;
  // A trailing colon with no digits, as in "name:", also enters this check and fails it, because
  // from_chars reads nothing.
  if (!portText.empty() || (value.back() == ':')) {
    int port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || end != portText.data() + portText.size() || port <= 0 || port > 65535) return std::nullopt;
    out.port = port;
  }
  out.host = text::toLower(out.host);
  if (!out.host.empty() && out.host.back() == '.') out.host.pop_back();  // "localhost." is localhost
  return out;
}

}  // namespace

HostAllowList::HostAllowList(int boundPort, const std::vector<std::string>& names) : boundPort_(boundPort) {
  for (const auto& n : names)
    if (auto hp = split(n)) entries_.push_back({hp->host, hp->port});
}

bool HostAllowList::allows(std::string_view hostHeader) const {
  const auto hp = split(text::trim(hostHeader));
  if (!hp) return false;
  // With no port in the header, "localhost" matches only when boundPort_ is 80, while
  // "localhost:8080" matches a server bound to 8080.
  const int port = hp->port == -1 ? 80 : hp->port;
  if ((hp->host == "localhost" || net::isAddressLiteral(hp->host)) && port == boundPort_) return true;
  for (const auto& e : entries_)
    if (e.name == hp->host && (e.port == -1 || e.port == port)) return true;
  return false;
}

std::string hostOfUrl(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  url = url.substr(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (const auto at = url.rfind('@'); at != std::string_view::npos) url = url.substr(at + 1);
  return std::string(url);
}

}  // namespace vask::http
