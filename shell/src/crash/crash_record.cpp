/*
 * Writes, and later reads back, the small crash record a fatal signal leaves. prepare() runs at
 * start and copies the spool folder and the fixed header lines into member buffers. write() and
 * format() then use only those buffers, stack arrays and plain open/write/fsync/close, so nothing
 * allocates inside a signal handler. parseCrashRecord() reads a file at the next start and accepts
 * it only when every line is complete and all four keys are present.
 */
#include "crash/crash_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace vask::crash {

namespace {

constexpr std::string_view kMagic = "vask-crash-record 1\n";

// Bounded writer into a caller's buffer: characters past capacity are dropped and overflow is set,
// and every caller rejects the whole result when it is.
struct Appender {
  char* buffer;
  std::size_t capacity;
  std::size_t used = 0;
  bool overflow = false;

  void text(std::string_view s) noexcept {
    for (char c : s) {
      if (used < capacity) buffer[used++] = c;
      else overflow = true;
    }
  }
  void number(long value) noexcept {
    char digits[24];
    std::size_t n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative long in range. Digits come out
    // lowest first, so -42 stores "24" and is emitted as "-42".
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) text("-");
    while (n > 0) {
      const char d[1] = {digits[--n]};
      text(std::string_view(d, 1));
    }
  }
};

bool plainValue(std::string_view value) {
  for (char c : value) {
    // Each value must fit on one line of the record, and a NUL would end the header early when it
    // is later read back with strlen.
    if (c == '\n' || c == '\r' || c == '\0') return false;
  }
  return true;
}

}  // namespace

bool CrashRecordWriter::prepare(std::string_view spoolDir, std::string_view release, std::string_view environment) noexcept {
  ready_ = false;
  if (spoolDir.empty() || spoolDir.size() >= sizeof dir_ - 64 || !plainValue(release) || !plainValue(environment)) return false;
  std::memcpy(dir_, spoolDir.data(), spoolDir.size());
  dir_[spoolDir.size()] = '\0';
  // Capacity is one short of the buffer, so the terminator written after the header always fits.
  Appender header{header_, sizeof header_ - 1};
  header.text(kMagic);
  header.text("release=");
  header.text(release);
  header.text("\nenvironment=");
  header.text(environment);
  header.text("\n");
  if (header.overflow) return false;
  header_[header.used] = '\0';
  ready_ = true;
  return true;
}

std::size_t CrashRecordWriter::format(char* buffer, std::size_t capacity, int signal, long unixTime) const noexcept {
  Appender out{buffer, capacity};
  out.text(std::string_view(header_, std::strlen(header_)));
  out.text("signal=");
  out.number(signal);
  out.text("\ntime=");
  out.number(unixTime);
  out.text("\n");
  return out.overflow ? 0 : out.used;
}

bool CrashRecordWriter::write(int signal, long pid, long unixTime) const noexcept {
  if (!ready_) return false;
  char path[1200];
  Appender name{path, sizeof path - 1};
  name.text(std::string_view(dir_, std::strlen(dir_)));
  name.text("/crash-");
  name.number(pid);
  name.text("-");
  name.number(unixTime);
  name.text(kCrashRecordSuffix);
  if (name.overflow) return false;
  path[name.used] = '\0';

  char record[1024];
  const std::size_t length = format(record, sizeof record, signal, unixTime);
  if (length == 0) return false;
  // O_EXCL never overwrites an existing record, and mode 0600 limits the file to its owner.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  // Partial writes are continued; a failed or zero-length write stops the loop, and the result
  // then reports false.
  while (written < length) {
    const ssize_t n = ::write(fd, record + written, length - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  return written == length;
}

std::optional<CrashRecord> parseCrashRecord(std::string_view text) {
  if (text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  text.remove_prefix(kMagic.size());
  CrashRecord record;
  bool haveRelease = false, haveEnvironment = false, haveSignal = false, haveTime = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // the last line must be complete
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, eq);
    const std::string value(line.substr(eq + 1));
    try {
      // Unknown keys are skipped, and a repeated key keeps its last value.
      if (key == "release") record.release = value, haveRelease = true;
      else if (key == "environment") record.environment = value, haveEnvironment = true;
      else if (key == "signal") record.signal = std::stoi(value), haveSignal = true;
      else if (key == "time") record.time = std::stol(value), haveTime = true;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (!haveRelease || !haveEnvironment || !haveSignal || !haveTime) return std::nullopt;
  return record;
}

}  // namespace vask::crash
