#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vask::assets {

inline constexpr std::size_t kMaxRequestPathLength = 1024;

// Turns the percent-encoded path of an application-protocol request into the table key.
// "/" means the entry page. Encoded slashes or backslashes, NUL bytes, malformed escapes and
// over-long paths give nullopt, so nothing but an exact table key can ever match.
std::optional<std::string> tableKeyForRequestPath(std::string_view encodedPath);

}  // namespace vask::assets
