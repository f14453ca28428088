#pragma once
// What a fatal failure was, in words: the type and text of an exception that nobody caught, or
// the name of a fatal signal.
#include <csignal>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace vask::crash {

struct FailureDescription {
  std::string type;     // "std::runtime_error", "const char*", "int"...; "unknown" when nothing is known
  std::string message;  // the text the failure carries, or "<non-string panic payload>"
};

// Accepts exceptions derived from std::exception and the thrown string forms (const char*,
// std::string, std::string_view); anything else has no text. A null pointer: no exception.
FailureDescription describeException(std::exception_ptr error);

// The fatal signals the shell reports: SIGSEGV, SIGABRT, SIGBUS, SIGILL and SIGFPE.
inline constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};

// "SIGSEGV"; "signal" for one outside the list. Async-signal-safe (static text).
std::string_view signalName(int signal) noexcept;
// "segmentation fault"; empty for one outside the list. Async-signal-safe.
std::string_view signalMeaning(int signal) noexcept;

// "fatal signal SIGSEGV (segmentation fault)" written into `buffer` without allocating; returns
// the length. Async-signal-safe.
std::size_t formatSignalMessage(char* buffer, std::size_t capacity, int signal) noexcept;

}  // namespace vask::crash
