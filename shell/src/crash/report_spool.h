#pragma once
// The folder where reports wait for a later start: envelopes that could not be sent (no network,
// the process quitting before the worker was done) and the records fatal signals leave behind.
// Files are written whole (a temporary name, then a rename), so a half-written one is never sent.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "crash/envelope.h"

namespace vask::crash {

struct SpooledReport {
  std::filesystem::path path;
  std::string envelope;
};

class ReportSpool {
 public:
  static constexpr std::size_t kMaxFiles = 50;

  explicit ReportSpool(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }

  // Creates the folder (mode 0700); false when it cannot exist.
  bool prepare() const;

  // Keeps an envelope for later; returns its path, or an empty path when it could not be written.
  // Beyond kMaxFiles the oldest envelopes go, so a machine that never reaches the service does not
  // fill its disk.
  std::filesystem::path store(const std::string& eventId, const std::string& envelope) const;

  void remove(const std::filesystem::path& path) const;

  // Turns every crash record into an envelope (scope: the values of this process; release and
  // environment come from the record), then returns every envelope waiting, oldest first.
  // Records that are cut off are removed: they can never become a report.
  std::vector<SpooledReport> collect(const ReportScope& scope) const;

 private:
  void trim() const;

  std::filesystem::path dir_;
};

}  // namespace vask::crash
