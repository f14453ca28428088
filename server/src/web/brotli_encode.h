// One-shot Brotli compression of a whole body, for static files that are compressed once and
// kept (see compressed_file_cache.h).
#pragma once

#include <string>
#include <string_view>

namespace vask::web {

// Brotli at quality 11 with a 4 MiB window, the encoder's defaults and what cpp-httplib uses for
// its per-request compression: the best ratio, paid once per file version. Throws
// std::runtime_error when the encoder fails.
std::string brotliCompress(std::string_view plain);

}  // namespace vask::web
