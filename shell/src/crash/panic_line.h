#pragma once
// The one readable line the shell writes on standard error when it fails fatally:
//
//   [vask-shell panic] at <file>:<line>: <message>
//
// "<unknown>" stands in for the location when none is known (an exception that reached
// std::terminate, a fatal signal). Formatting never allocates and touches no locale, so the
// signal handler uses the same code as everything else.
#include <cstddef>
#include <string>
#include <string_view>

namespace vask::crash {

inline constexpr std::string_view kPanicTag = "[vask-shell panic]";
inline constexpr std::string_view kNonStringPayload = "<non-string panic payload>";
inline constexpr std::string_view kUnknownLocation = "<unknown>";

struct SourceLocation {
  const char* file = nullptr;  // null: unknown
  unsigned line = 0;
};

// Writes the line, ending in '\n', into `buffer`; a message that does not fit is cut. Control
// characters in the message become spaces so a failure is always exactly one line. Returns the
// number of bytes written (0 only when `capacity` cannot hold even the newline).
// Async-signal-safe.
std::size_t formatPanicLine(char* buffer, std::size_t capacity, SourceLocation where, std::string_view message) noexcept;

// The same line as a string (without the size limit of a fixed buffer).
std::string panicLine(SourceLocation where, std::string_view message);

}  // namespace vask::crash
