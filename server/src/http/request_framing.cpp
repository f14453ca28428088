/*
 * Scans a raw header block in passes: total size, then line endings byte by byte, then a split on
 * CRLF into the request line and fields, then per-field checks. Those checks count Host fields and
 * collect Content-Length values and Transfer-Encoding codings. Decisions that combine fields
 * (length against coding, the Host count) are made only after every field is seen. The first
 * problem found is returned; nullopt lets the block go on to the parser.
 */
#include "http/request_framing.h"

#include <cctype>
#include <vector>

#include "util/text.h"

namespace vask::http {

namespace {

FramingProblem bad(std::string message, std::string code = "bad_request") {
  return {400, std::move(message), std::move(code)};
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<FramingProblem> checkHeaderBlock(std::string_view block, const HeaderLimits& limits) {
  if (block.size() > limits.maxHeaderBytes)
    return FramingProblem{431, "Request header fields are too large", "headers_too_large"};
  for (std::size_t i = 0; i < block.size(); ++i) {
    // Every LF must follow a CR and every CR must precede an LF, so the CRLF split below meets no
    // stray line breaks.
    if (block[i] == '\n' && (i == 0 || block[i - 1] != '\r')) return bad("Lines must end with CRLF");
    if (block[i] == '\r' && (i + 1 >= block.size() || block[i + 1] != '\n')) return bad("Lines must end with CRLF");
  }

  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < block.size();) {
    const auto end = block.find("\r\n", start);
    // Bytes after the last CRLF form no line and are not inspected.
    if (end == std::string_view::npos) break;
    lines.push_back(block.substr(start, end - start));
    start = end + 2;
  }
  if (lines.empty() || lines.front().empty()) return bad("Missing request line");
  const std::string_view requestLine = lines.front();
  if (requestLine.size() > limits.maxRequestLine) return FramingProblem{414, "Request URI is too long", "uri_too_long"};
  // Only a request line ending exactly in "HTTP/1.1" makes Host required below; other versions may
  // omit it.
  const bool http11 = requestLine.size() >= 8 && requestLine.substr(requestLine.size() - 8) == "HTTP/1.1";

  std::size_t fields = 0, hosts = 0;
  bool hasLength = false, hasCoding = false;
  std::string codings;
  std::optional<std::string> length;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Lines after the blank line are not read.
    if (line.empty()) break;  // the blank line that ends the block
    if (line.front() == ' ' || line.front() == '\t') return bad("Folded header lines are not accepted");
    if (++fields > limits.maxFields) return FramingProblem{431, "Too many request header fields", "headers_too_large"};
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return bad("Malformed header field");
    const std::string_view name = line.substr(0, colon);
    // colon > 0 guarantees that name has at least one character here.
    if (name.back() == ' ' || name.back() == '\t') return bad("Whitespace before a header field's colon");
    const std::string value = text::trim(line.substr(colon + 1));
    if (iequals(name, "Host")) {
      ++hosts;
    } else if (iequals(name, "Content-Length")) {
      hasLength = true;
      // A list of equal values is one length; anything else is a conflict.
      for (std::size_t start = 0;;) {
        const auto comma = value.find(',', start);
        const std::string item = text::trim(std::string_view(value).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // A 15-digit value fits in a 64-bit integer. Values are compared as digit strings, so "05"
        // and "5" conflict, and because `length` persists, the check also spans repeated
        // Content-Length fields.
        if (!allDigits(item) || item.size() > 15) return bad("Malformed Content-Length");
        if (length && *length != item) return bad("Conflicting Content-Length values");
        length = item;
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (iequals(name, "Transfer-Encoding")) {
      hasCoding = true;
      if (!codings.empty()) codings += ",";
      // Codings from every Transfer-Encoding field are joined with commas, so two "chunked" fields
      // give "chunked,chunked".
      codings += text::toLower(value);
    }
  }
  if (hasCoding) {
    if (hasLength) return bad("Content-Length and Transfer-Encoding together are not accepted");
    std::string compact;
    for (char c : codings)
      if (c != ' ' && c != '\t') compact.push_back(c);
    // Whitespace is removed before the comparison, so "gzip, chunked" becomes "gzip,chunked" and
    // is refused; only a single "chunked" passes, in any letter case.
    if (compact != "chunked") return bad("Transfer-Encoding must be chunked alone");
  }
  if (hosts > 1) return bad("More than one Host field");
  if (http11 && hosts == 0) return bad("Missing Host field");
  return std::nullopt;
}

}  // namespace vask::http
