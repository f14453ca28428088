#pragma once
#include <string_view>

namespace vask::assets {

// MIME type chosen from the file extension; unknown extensions are served as bytes.
std::string_view contentTypeFor(std::string_view path) noexcept;

}  // namespace vask::assets
