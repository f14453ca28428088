// Outgoing e-mail. The reference server sends nothing over the network: each message is appended
// as one JSON line to `<dataDir>/outbox.jsonl` (mode 0600), where the operator reads it. Links in
// these messages carry secrets, so they never go to the general log.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

namespace vask {

class Outbox {
public:
  explicit Outbox(std::filesystem::path file) : file_(std::move(file)) {}
  void send(const std::string& to, const std::string& subject, const std::string& body, std::int64_t nowMillis);
  // Messages in the file, oldest first (the test hooks read them back).
  std::vector<json> messages() const;
  const std::filesystem::path& file() const { return file_; }

private:
  std::filesystem::path file_;
  mutable std::mutex mutex_;
};

}  // namespace vask
