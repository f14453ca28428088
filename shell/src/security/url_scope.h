#pragma once
// Allow lists for the URLs the page may reach through the shell: the HTTP client's scope (glob
// patterns over scheme, host labels, port and path) and the opener's scheme list. Pure logic;
// the URL is parsed here, strictly, before Qt ever sees it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "security/api_origin.h"

namespace vask::security {

// A hierarchical URL ("scheme://host[:port]/path?query#fragment") split after strict checks:
// no control characters or backslashes anywhere, no userinfo, an ASCII host of DNS labels (or an
// IP literal), a numeric port. Default ports are dropped (https 443, http 80).
struct ParsedUrl {
  std::string scheme;  // lower-case
  std::string host;    // lower-case; IPv6 literals keep their brackets
  int port = -1;       // -1: the scheme's default
  std::string path;    // "/" when the URL names none
  std::string query;   // without '?'
  bool hasQuery = false;
};

// The URL written back from its parts, fragment dropped, with bytes that may not stand in a URL
// as they are (spaces, non-ASCII, quotes, angle brackets...) percent-encoded: what the network
// layer is given, so it cannot read the text differently from the check.
std::string canonicalUrl(const ParsedUrl& url);

struct UrlError {
  std::string message;
};

// Returns the parsed URL, or why it was refused.
std::optional<ParsedUrl> parseUrl(std::string_view url, UrlError* error = nullptr);

// "scheme://host[:port]/path": "*" stands for exactly one host label or for part of one path
// segment, "**" for any remaining path.
class ScopePattern {
 public:
  static std::optional<ScopePattern> parse(std::string_view pattern);
  bool matches(const ParsedUrl& url) const;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string scheme_;
  std::vector<std::string> hostLabels_;
  int port_ = -1;
  std::string path_;
};

class UrlScope {
 public:
  UrlScope() = default;
  explicit UrlScope(std::vector<ScopePattern> allow) : allow_(std::move(allow)) {}

  // The parsed URL when it matches a pattern; otherwise nullopt and a refusal message the page
  // recognises ("url not allowed on the configured scope: ...").
  std::optional<ParsedUrl> check(std::string_view url, std::string* refusal = nullptr) const;
  bool allows(std::string_view url) const { return check(url).has_value(); }
  const std::vector<ScopePattern>& patterns() const { return allow_; }

 private:
  std::vector<ScopePattern> allow_;
};

// The HTTP client's scope: the API server's origin with any path, and any HTTPS host one label
// under its parent domain when that parent is not a public suffix (the public suffix list
// decides: "api.vask.co.uk" gets "*.vask.co.uk", "vask.co.uk" no wildcard at all). A plain-HTTP loopback API (development, tests) is allowed for that
// exact origin only and adds no wildcard.
UrlScope httpScopeFor(const ApiOrigin& api);

// The opener's scope: "mailto:", "tel:", "http://" and "https://" URLs without control
// characters. Returns the refusal message, or nullopt when the URL may be opened.
std::optional<std::string> openerRefusal(std::string_view url);

// The URL cut to its origin for messages, so a refusal never repeats a query that may carry
// credentials; control characters are replaced.
std::string describeForRefusal(std::string_view url);

}  // namespace vask::security
