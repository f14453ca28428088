#pragma once
#include <string>
#include <string_view>

namespace vask::assets {

inline constexpr std::string_view kStyleNoncePlaceholder = "__VASK_STYLE_NONCE__";

// Prepares the served index.html: the content-security policy goes in as the first element of
// <head> (scheme replies cannot carry response headers in this web engine), and the style-nonce
// placeholder gets this response's nonce.
std::string prepareEntryPage(std::string_view html, std::string_view contentSecurityPolicy, std::string_view nonce);

}  // namespace vask::assets
