// Validators of a static file (ETag, Last-Modified) and the If-None-Match check, so that a
// browser revalidating index.html (no-cache) gets a 304 instead of the whole file.
#pragma once

#include <string>
#include <string_view>

#include "web/compressed_file_cache.h"

namespace vask::web {

// W/"<size>-<mtime in ns>", both in hex. Weak because one tag covers every content coding of the
// file (Brotli, gzip, none); it changes whenever the file's size or modification time does.
std::string etagOf(const FileVersion& version);

// The modification time as an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string httpDate(std::filesystem::file_time_type modified);

// True when If-None-Match names `etag` (weak comparison) or is "*".
bool ifNoneMatchHits(std::string_view ifNoneMatch, std::string_view etag);

}  // namespace vask::web
