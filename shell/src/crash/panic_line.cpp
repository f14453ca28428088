/*
 * Formats the panic line into a caller's buffer with a small writer that clips at capacity minus
 * one, which keeps the last byte for the newline. panicLine sizes a string large enough that
 * nothing is clipped.
 */
#include "crash/panic_line.h"

#include <cstring>

namespace vask::crash {

namespace {

// Appends into a fixed buffer, always leaving one byte for the final newline.
struct LineWriter {
  char* buffer;
  std::size_t limit;  // capacity - 1
  std::size_t used = 0;

  void put(char c) noexcept {
    if (used < limit) buffer[used++] = c;
  }
  void text(std::string_view s, bool sanitise = false) noexcept {
    for (char c : s) {
      const auto u = static_cast<unsigned char>(c);
      // Bytes below 0x20 and 0x7f become spaces; the file name and message are sanitised, the
      // fixed text is not.
      put(sanitise && (u < 0x20 || u == 0x7f) ? ' ' : c);
    }
  }
  void number(unsigned value) noexcept {
    char digits[16];
    std::size_t n = 0;
    // Digits come out least significant first and are put back in reverse: 407 collects 7, 0, 4
    // and writes 407; zero still gives "0".
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && n < sizeof digits);
    while (n > 0) put(digits[--n]);
  }
};

}  // namespace

std::size_t formatPanicLine(char* buffer, std::size_t capacity, SourceLocation where, std::string_view message) noexcept {
  if (capacity == 0) return 0;
  LineWriter out{buffer, capacity - 1};
  out.text(kPanicTag);
  out.text(" at ");
  if (where.file != nullptr && where.file[0] != '\0') {
    out.text(std::string_view(where.file, std::strlen(where.file)), true);
    out.put(':');
    out.number(where.line);
  } else {
    out.text(kUnknownLocation);
  }
  out.text(": ");
  out.text(message, true);
  // put() never fills past capacity minus one, so this slot always exists; a capacity of 1 yields
  // just the newline.
  buffer[out.used++] = '\n';
  return out.used;
}

std::string panicLine(SourceLocation where, std::string_view message) {
  const std::size_t fileLength = where.file ? std::strlen(where.file) : 0;
  // The 64 spare bytes cover " at ", the colon, up to ten line digits, ": ", "<unknown>" and the
  // newline.
  std::string line(kPanicTag.size() + fileLength + message.size() + 64, '\0');
  line.resize(formatPanicLine(line.data(), line.size(), where, message));
  return line;
}

}  // namespace vask::crash
