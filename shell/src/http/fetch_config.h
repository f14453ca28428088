#pragma once
// A page's request description ("plugin:http|fetch" {clientConfig}) decoded and checked before
// anything touches the network: the URL against the scope, then method, headers, body and
// limits. Pure logic.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "security/url_scope.h"

namespace vask::http {

inline constexpr std::size_t kMaxRequestBodyBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxHeaders = 128;
inline constexpr int kDefaultMaxRedirections = 20;

// A URL outside the scope; the message carries "url not allowed" and "scope".
class ScopeRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FetchConfig {
  std::string method;
  std::string url;  // canonical form of the checked URL
  security::ParsedUrl parsedUrl;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;
  std::optional<int> connectTimeoutMs;
  int maxRedirections = kDefaultMaxRedirections;
};

// Throws ScopeRefusal for a URL outside the scope and bridge::ArgumentError for anything else.
FetchConfig decodeFetchConfig(const nlohmann::json& args, const security::UrlScope& scope);

}  // namespace vask::http
