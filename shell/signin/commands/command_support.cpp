/*
 * Turns strings returned by a module into owned UTF-8 text and checks strings before they go to a
 * module as C strings. utf8Lossy walks the bytes with validSequenceLength, copies each valid
 * sequence unchanged and writes one replacement character for each broken one. take_bridge_string
 * runs that conversion before it frees the module's buffer.
 */
#include "signin/commands/command_support.h"

#include <cstring>

namespace vask::signin {

namespace {

// The UTF-8 encoding of U+FFFD, three bytes, appended once per invalid sequence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at `i`, or 0 when it is not one. Overlong forms, surrogates
// and code points above U+10FFFF are invalid.
std::size_t validSequenceLength(std::string_view s, std::size_t i, std::size_t& maximalInvalidPrefix) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  maximalInvalidPrefix = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Only the second byte's range is narrowed: E0 and F0 exclude overlong forms, ED excludes
  // surrogates, F4 excludes code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead >= 0xE1 && lead <= 0xEC) length = 3;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xEE && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else return 0;
  for (std::size_t k = 1; k < length; ++k) {
    // A sequence cut off by the end of the input is invalid; the prefix counted so far is replaced
    // as a single unit.
    if (i + k >= s.size()) return 0;
    const unsigned char c = at(i + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (c < lo || c > hi) return 0;
    // Example: E2 82 41 accepts 82 (prefix 2), then rejects 41, so E2 82 becomes one replacement
    // and 'A' is kept.
    maximalInvalidPrefix = k + 1;  // one replacement covers the valid start of a broken sequence
  }
  return length;
}

}  // namespace

std::string utf8Lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t invalidPrefix = 1;
    const std::size_t length = validSequenceLength(bytes, i, invalidPrefix);
    if (length) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out.append(kReplacement);
      // An unusable lead byte leaves the prefix at 1, so E0 80 gives two replacements: the 80 is
      // below E0's lower bound of A0.
      i += invalidPrefix;
    }
  }
  return out;
}

Outcome<std::string> take_bridge_string(char* returned, void (*freeString)(char*), std::string_view nullMessage) {
  // A null return has no buffer, so nothing is freed.
  if (!returned) return Outcome<std::string>::failure(std::string(nullMessage));
  // The copy is made before the buffer is freed, and strlen ends it at the first NUL.
  std::string owned = utf8Lossy(std::string_view(returned, std::strlen(returned)));
  freeString(returned);
  return Outcome<std::string>::success(std::move(owned));
}

std::optional<std::string> interiorNulError(std::string_view text) {
  const auto at = text.find('\0');
  if (at == std::string_view::npos) return std::nullopt;
  // The position is a zero-based byte offset, so "ab\0c" gives position 2.
  return "nul byte found in provided data at position: " + std::to_string(at);
}

}  // namespace vask::signin
