#include "security/url_scope.h"

#include "security/public_suffix.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vask::security {

namespace {

// Limits applied during parsing: the whole URL, the host name and a single host label.
constexpr std::size_t kMaxUrlLength = 64 * 1024;
constexpr std::size_t kMaxHostLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

// Always returns false, so callers can `return fail(...)`. A null error pointer is allowed.
bool fail(UrlError* error, std::string message) {
  if (error) error->message = std::move(message);
  return false;
}

int defaultPort(std::string_view scheme) {
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "http" || scheme == "ws") return 80;
  return -1;
}

// A scheme must start with a letter, followed by letters, digits, '+', '-' or '.'.
bool validScheme(std::string_view scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) return false;
  return std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

bool labelChar(char c, bool allowStar) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || (allowStar && c == '*');
}

// Splits "a.b.c" into labels; refuses empty labels (leading, trailing or doubled dots), over-long
// names and characters outside [a-z0-9-_] (a lone "*" label is allowed for patterns).
bool splitHost(std::string_view host, bool allowStar, std::vector<std::string>& labels) {
  // An IPv6 literal such as "[::1]" is kept whole as a single label, brackets included.
  labels.clear();
  if (host.empty() || host.size() > kMaxHostLength) return false;
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    const auto inner = host.substr(1, host.size() - 2);
    const bool ok = std::all_of(inner.begin(), inner.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
    });
    if (!ok || inner.find(':') == std::string_view::npos) return false;
    labels.emplace_back(host);
    return true;
  }
  std::size_t start = 0;
  while (true) {
    const auto dot = host.find('.', start);
    const auto label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // "a..b" fails on the empty label. Upper-case letters fail too, so callers lower the host
    // first. Under allowStar, "*" is allowed only as a whole label, so "a*" is refused.
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    if (!std::all_of(label.begin(), label.end(), [allowStar](char c) { return labelChar(c, allowStar); })) return false;
    if (label.find('*') != std::string_view::npos && label != "*") return false;
    labels.emplace_back(label);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

bool parsePort(std::string_view digits, int& port) {
  // At most five digits, in the range 1 to 65535; "0" is refused.
  if (digits.empty() || digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

struct Authority {
  std::string scheme;
  std::string_view authority;
  std::string_view rest;  // path, query and fragment
};

bool splitAuthority(std::string_view url, Authority& out, UrlError* error) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || !validScheme(url.substr(0, colon)) || url.substr(colon, 3) != "://") {
    return fail(error, "the url must be absolute, like https://host/path");
  }
  out.scheme = lowered(url.substr(0, colon));
  const auto afterScheme = url.substr(colon + 3);
  const auto end = afterScheme.find_first_of("/?#");
  out.authority = afterScheme.substr(0, end);
  // The rest keeps its leading '/', '?' or '#'.
  out.rest = end == std::string_view::npos ? std::string_view{} : afterScheme.substr(end);
  if (out.authority.empty()) return fail(error, "the url has no host");
  if (out.authority.find('@') != std::string_view::npos) return fail(error, "the url must not carry a user name or password");
  return true;
}

// Host and port of an authority; "host", "host:port", "[v6]" or "[v6]:port".
bool splitHostPort(std::string_view authority, std::string_view& host, std::string_view& port, bool& hasPort) {
  hasPort = false;
  // The authority is never empty here, because both callers run splitAuthority first and it
  // rejects an empty authority.
  if (authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    const auto after = authority.substr(close + 1);
    if (after.empty()) return true;
    if (after.front() != ':') return false;
    hasPort = true;
    port = after.substr(1);
    return true;
  }
  // Splits at the first colon, so "h:1:2" yields the port text "1:2", which parsePort refuses.
  const auto colon = authority.find(':');
  host = authority.substr(0, colon);
  if (colon != std::string_view::npos) {
    hasPort = true;
    port = authority.substr(colon + 1);
  }
  return true;
}

bool isDotSegment(std::string_view segment) {
  // Percent-encoded dots count and case is ignored, so "%2E%2e" is treated as "..".
  const std::string s = lowered(segment);
  return s == "." || s == ".." || s == "%2e" || s == "%2e%2e" || s == ".%2e" || s == "%2e.";
}

bool hasDotSegment(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (isDotSegment(segment)) return true;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return false;
}

// Glob over a path: "**" matches anything, "*" anything but '/', every other character itself.
bool globMatch(std::string_view pattern, std::string_view text) {
  // "**" becomes one token. Three stars in a row tokenise as a double star followed by a single
  // star.
  enum Kind { Literal, Star, DoubleStar };
  struct Token {
    Kind kind;
    char c;
  };
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '*') {
        tokens.push_back({DoubleStar, 0});
        ++i;
      } else {
        tokens.push_back({Star, 0});
      }
    } else {
      tokens.push_back({Literal, pattern[i]});
    }
  }
  // reach[j]: the first j tokens can match the text read so far.
  std::vector<char> reach(tokens.size() + 1, 0), next(tokens.size() + 1, 0);
  // A star token may match nothing, so reaching j also reaches j+1. Scanning upward carries this
  // through consecutive stars in one pass.
  auto closeStars = [&](std::vector<char>& row) {
    for (std::size_t j = 0; j < tokens.size(); ++j) {
      if (row[j] && tokens[j].kind != Literal) row[j + 1] = 1;
    }
  };
  reach[0] = 1;
  closeStars(reach);
  for (char c : text) {
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t j = 0; j < tokens.size(); ++j) {
      if (!reach[j]) continue;
      const Token& t = tokens[j];
      if (t.kind == Literal && t.c == c) next[j + 1] = 1;
      if (t.kind == DoubleStar || (t.kind == Star && c != '/')) next[j] = 1;
    }
    closeStars(next);
    reach.swap(next);
    // Stops early once no prefix of the pattern can match the text read so far.
    if (std::none_of(reach.begin(), reach.end(), [](char v) { return v != 0; })) return false;
  }
  return reach[tokens.size()] != 0;
}

}  // namespace

std::optional<ParsedUrl> parseUrl(std::string_view url, UrlError* error) {
  // Checks run in order: length, then control characters and backslashes anywhere in the URL, then
  // the authority.
  if (url.size() > kMaxUrlLength) {
    fail(error, "the url is too long");
    return std::nullopt;
  }
  for (char c : url) {
    if (isControl(static_cast<unsigned char>(c))) {
      fail(error, "the url contains control characters");
      return std::nullopt;
    }
    if (c == '\\') {
      fail(error, "the url contains a backslash");
      return std::nullopt;
    }
  }
  Authority parts;
  if (!splitAuthority(url, parts, error)) return std::nullopt;
  for (char c : parts.authority) {
    // Percent signs, spaces and non-ASCII bytes are refused in the authority, so encoded or
    // internationalised hosts never parse.
    if (static_cast<unsigned char>(c) >= 0x80 || c == '%' || c == ' ') {
      fail(error, "the url host must be plain ASCII");
      return std::nullopt;
    }
  }
  std::string_view host, port;
  bool hasPort = false;
  if (!splitHostPort(parts.authority, host, port, hasPort)) {
    fail(error, "the url host is not valid");
    return std::nullopt;
  }
  ParsedUrl out;
  out.scheme = parts.scheme;
  out.host = lowered(host);
  std::vector<std::string> labels;
  // Stars are not allowed in a real URL's host.
  if (!splitHost(out.host, false, labels)) {
    fail(error, "the url host is not valid");
    return std::nullopt;
  }
  if (hasPort && !parsePort(port, out.port)) {
    fail(error, "the url port is not valid");
    return std::nullopt;
  }
  if (out.port == defaultPort(out.scheme)) out.port = -1;
  std::string_view rest = parts.rest;
  const auto hash = rest.find('#');
  // The fragment is dropped before the query is split off, so a '?' inside the fragment is
  // ignored.
  if (hash != std::string_view::npos) rest = rest.substr(0, hash);
  const auto question = rest.find('?');
  out.path.assign(rest.substr(0, question));
  if (question != std::string_view::npos) {
    out.hasQuery = true;
    out.query.assign(rest.substr(question + 1));
  }
  if (out.path.empty()) out.path = "/";
  return out;
}

std::string canonicalUrl(const ParsedUrl& url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto append = [](std::string& out, std::string_view text) {
    for (char ch : text) {
      const auto c = static_cast<unsigned char>(ch);
      // Printable ASCII passes except the listed characters. '%' passes unchanged, so existing
      // escapes are not doubled: a space becomes "%20" and byte 0xE9 becomes "%E9".
      const bool plain = c > 0x20 && c < 0x7f && ch != '"' && ch != '<' && ch != '>' && ch != '`' && ch != '{' &&
                         ch != '}' && ch != '|' && ch != '^';
      if (plain) {
        out += ch;
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
      }
    }
  };
  std::string out = url.scheme + "://" + url.host;
  if (url.port >= 0) out += ":" + std::to_string(url.port);
  append(out, url.path);
  if (url.hasQuery) {
    out += '?';
    append(out, url.query);
  }
  return out;
}

std::optional<ScopePattern> ScopePattern::parse(std::string_view pattern) {
  Authority parts;
  // A pattern gets no error message, may carry no query or fragment, and its host may use "*"
  // labels.
  if (!splitAuthority(pattern, parts, nullptr)) return std::nullopt;
  std::string_view host, port;
  bool hasPort = false;
  if (!splitHostPort(parts.authority, host, port, hasPort)) return std::nullopt;
  ScopePattern out;
  out.text_.assign(pattern);
  out.scheme_ = parts.scheme;
  if (!splitHost(lowered(host), true, out.hostLabels_)) return std::nullopt;
  if (hasPort && !parsePort(port, out.port_)) return std::nullopt;
  if (out.port_ == defaultPort(out.scheme_)) out.port_ = -1;
  if (parts.rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  out.path_ = parts.rest.empty() ? "/" : std::string(parts.rest);
  return out;
}

bool ScopePattern::matches(const ParsedUrl& url) const {
  if (url.scheme != scheme_ || url.port != port_) return false;
  std::vector<std::string> labels;
  // Label counts must be equal: "*.example.com" matches "api.example.com" but not "example.com" or
  // "a.b.example.com".
  if (!splitHost(url.host, false, labels) || labels.size() != hostLabels_.size()) return false;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (hostLabels_[i] != "*" && hostLabels_[i] != labels[i]) return false;
  }
  if (path_ == "/**") return true;
  // A narrower path pattern is only meaningful on a path the server will not re-resolve.
  if (hasDotSegment(url.path)) return false;
  return globMatch(path_, url.path);
}

std::optional<ParsedUrl> UrlScope::check(std::string_view url, std::string* refusal) const {
  UrlError error;
  auto parsed = parseUrl(url, &error);
  if (!parsed) {
    if (refusal) *refusal = "url not allowed on the configured scope: " + error.message;
    return std::nullopt;
  }
  for (const auto& pattern : allow_) {
    if (pattern.matches(*parsed)) return parsed;
  }
  // Only the scheme and authority of the refused URL are quoted.
  if (refusal) *refusal = "url not allowed on the configured scope: " + describeForRefusal(url);
  return std::nullopt;
}

UrlScope httpScopeFor(const ApiOrigin& api) {
  std::vector<ScopePattern> allow;
  const std::string port = api.port >= 0 ? ":" + std::to_string(api.port) : "";
  if (api.scheme == "https") {
    if (auto own = ScopePattern::parse("https://" + api.host + port + "/**")) allow.push_back(*own);
    // Only under a parent that is the registrable domain or a name below it: "*.com" or
    // "*.co.uk" would be every site under a public suffix.
    const std::string parent = api.parentDomain();
    // For host "api.example.co.uk", parent and registrable are both "example.co.uk", so
    // "*.example.co.uk" is allowed. For host "example.com", the parent "com" fails both tests and
    // no sibling pattern is added.
    const std::string registrable = registrableDomain(api.host);
    if (!registrable.empty() && (parent == registrable || parent.ends_with("." + registrable))) {
      if (auto sibling = ScopePattern::parse("https://*." + parent + "/**")) allow.push_back(*sibling);
    }
  } else if (api.scheme == "http" && api.loopback) {
    // A loopback development server gets only its own host and port, with no sibling pattern.
    if (auto own = ScopePattern::parse("http://" + api.host + port + "/**")) allow.push_back(*own);
  }
  return UrlScope(std::move(allow));
}

std::optional<std::string> openerRefusal(std::string_view url) {
  constexpr std::string_view kPrefix = "url not allowed by the opener scope: ";
  if (url.size() > kMaxUrlLength) return std::string(kPrefix) + "the url is too long";
  if (std::any_of(url.begin(), url.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); })) {
    return std::string(kPrefix) + "the url contains control characters";
  }
  const std::string head = lowered(url.substr(0, 8));
  static constexpr std::array<std::string_view, 4> kAllowed = {"mailto:", "tel:", "http://", "https://"};
  for (auto allowed : kAllowed) {
    if (head.starts_with(allowed) && url.size() > allowed.size()) return std::nullopt;
  }
  return std::string(kPrefix) + describeForRefusal(url);
}

std::string describeForRefusal(std::string_view url) {
  std::size_t end = url.size();
  const auto schemeEnd = url.find("://");
  if (schemeEnd != std::string_view::npos) {
    const auto authorityEnd = url.find_first_of("/?#", schemeEnd + 3);
    if (authorityEnd != std::string_view::npos) end = authorityEnd;
  } else {
    const auto colon = url.find(':');
    if (colon != std::string_view::npos) end = colon + 1;
  }
  std::string out;
  for (char c : url.substr(0, std::min<std::size_t>(end, 200))) {
    out += isControl(static_cast<unsigned char>(c)) ? '?' : c;
  }
  return out;
}

}  // namespace vask::security
