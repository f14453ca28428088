// Checks a request's header block before it is parsed, refusing what a lenient parser would
// take and what lets two parties read the same bytes as different requests: folded lines, bare
// CR or LF, both Content-Length and Transfer-Encoding, a coding other than "chunked",
// conflicting or malformed lengths, several Host fields — and the size limits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vask::http {

struct HeaderLimits {
  std::size_t maxHeaderBytes = 16 * 1024;  // request line, fields and the blank line
  std::size_t maxRequestLine = 8 * 1024;
  std::size_t maxFields = 100;
};

struct FramingProblem {
  int status = 400;
  std::string message;
  std::string code;
};

// `block` is everything up to and including the first CRLF CRLF.
std::optional<FramingProblem> checkHeaderBlock(std::string_view block, const HeaderLimits& limits = {});

}  // namespace vask::http
