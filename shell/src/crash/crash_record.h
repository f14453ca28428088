#pragma once
// What a fatal signal leaves behind. A signal handler may only do async-signal-safe work, so it
// does not build a report: it writes a few lines into the spool folder,
//
//   vask-crash-record 1
//   release=vask-terminal@1.1.23
//   environment=production
//   signal=11
//   time=1797461298
//
// and the next start turns them into a report and sends it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vask::crash {

inline constexpr std::string_view kCrashRecordSuffix = ".crash";

// Everything the handler needs, prepared at start in fixed buffers (no allocation later).
class CrashRecordWriter {
 public:
  // Returns false when the folder path or the release do not fit the fixed buffers.
  bool prepare(std::string_view spoolDir, std::string_view release, std::string_view environment) noexcept;

  // Writes "<spoolDir>/crash-<pid>-<time>.crash". Async-signal-safe; false when it could not.
  bool write(int signal, long pid, long unixTime) const noexcept;

  // The record text for a signal (what write() puts in the file). Async-signal-safe.
  std::size_t format(char* buffer, std::size_t capacity, int signal, long unixTime) const noexcept;

  bool ready() const noexcept { return ready_; }

 private:
  char dir_[1024] = {};
  char header_[512] = {};
  bool ready_ = false;
};

struct CrashRecord {
  std::string release;
  std::string environment;
  int signal = 0;
  long time = 0;
};

// Nullopt for text that is not a complete record (a handler cut off half-way).
std::optional<CrashRecord> parseCrashRecord(std::string_view text);

}  // namespace vask::crash
