// Reading the Accept-Encoding request header (RFC 9110 section 12.5.3).
#pragma once

#include <string_view>

namespace vask::web {

// True when the header accepts `coding` ("br", "gzip"): listed by name, or covered by "*", with a
// q-value other than 0. Names compare case-insensitively; an explicit entry wins over "*".
bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding);

}  // namespace vask::web
