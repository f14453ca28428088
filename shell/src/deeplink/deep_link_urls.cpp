/*
 * Filters raw strings down to "vask" deep links: only the scheme, control characters, length and
 * count are checked, and the order is kept.
 */
#include "deeplink/deep_link_urls.h"

#include <algorithm>
#include <cctype>

namespace vask::deeplink {

bool hasDeepLinkScheme(std::string_view text) {
  // At least one character must follow the colon: "vask:" (5 bytes) is rejected and "vask:x" is
  // accepted. Only `text` is lowered, so `kScheme` must be lowercase.
  if (text.size() <= kScheme.size() + 1 || text[kScheme.size()] != ':') return false;
  return std::equal(kScheme.begin(), kScheme.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

DeepLinkSelection selectDeepLinks(const std::vector<std::string>& candidates) {
  DeepLinkSelection out;
  for (const auto& text : candidates) {
    if (!hasDeepLinkScheme(text)) continue;
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u < 0x20 || u == 0x7f;
    });
    // Strings of other schemes are skipped without being counted. Once 64 URLs are accepted, every
    // later deep link adds to `refused`.
    if (control || text.size() > kMaxUrlLength || out.urls.size() >= kMaxUrlsPerDelivery) {
      ++out.refused;
      continue;
    }
    out.urls.push_back(text);
  }
  return out;
}

}  // namespace vask::deeplink
