#pragma once
// Which launch arguments are deep links of the "vask" scheme. Pure logic: the platform hands
// URLs over as arguments (Linux) or as open-URL events (macOS); both pass through here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vask::deeplink {

inline constexpr std::string_view kScheme = "vask";
inline constexpr std::size_t kMaxUrlLength = 32 * 1024;
inline constexpr std::size_t kMaxUrlsPerDelivery = 64;

// True for "vask:..." in any letter case.
bool hasDeepLinkScheme(std::string_view text);

struct DeepLinkSelection {
  std::vector<std::string> urls;  // in the order given
  std::size_t refused = 0;        // deep links left out: control characters, too long, too many
};

DeepLinkSelection selectDeepLinks(const std::vector<std::string>& candidates);

}  // namespace vask::deeplink
