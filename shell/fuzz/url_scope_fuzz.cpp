// libFuzzer target: the URL parser, the HTTP scope and the opener scope on arbitrary text.
// Besides crashes it checks the properties the scope exists for.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "security/api_origin.h"
#include "security/url_scope.h"

using namespace vask::security;

namespace {

const UrlScope& productionScope() {
  static const UrlScope kScope = httpScopeFor(*parseApiOrigin("https://api.example.com"));
  return kScope;
}

const UrlScope& loopbackScope() {
  static const UrlScope kScope = httpScopeFor(*parseApiOrigin("http://127.0.0.1:18787"));
  return kScope;
}

void require(bool condition) {
  if (!condition) std::abort();
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (auto allowed = productionScope().check(input)) {
    // Only HTTPS hosts at or one label under example.com, on the default port.
    require(allowed->scheme == "https" && allowed->port == -1);
    require(allowed->host == "example.com" || endsWith(allowed->host, ".example.com"));
    require(allowed->host.find('@') == std::string::npos);
    // What the network layer is handed must read back as the same, still allowed URL.
    const std::string canonical = canonicalUrl(*allowed);
    auto again = productionScope().check(canonical);
    require(again && again->host == allowed->host && canonicalUrl(*again) == canonical);
  }
  if (auto allowed = loopbackScope().check(input)) {
    require(allowed->scheme == "http" && allowed->host == "127.0.0.1" && allowed->port == 18787);
  }
  if (auto parsed = parseUrl(input)) {
    for (char c : canonicalUrl(*parsed)) require(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f);
  }
  if (auto pattern = ScopePattern::parse(input)) {
    if (auto url = parseUrl(input)) (void)pattern->matches(*url);
  }
  if (!openerRefusal(input)) {
    for (char c : input) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
  }
  (void)describeForRefusal(input);
  return 0;
}
