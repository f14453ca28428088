// Scripted behaviours for the chat streams, set through the test hooks: refuse
// with 429 and Retry-After or another status, cut the stream after N frames, go
// silent with keep-alives, end in an error record, or send a fixed script of
// frames instead of an answer. Each applies to the next matching request(s).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

namespace vask::chat {

struct ChatScenario {
  enum class Kind { RateLimited, Status, Drop, Silence, Error, Script };

  std::int64_t id = 0;
  Kind kind = Kind::Status;
  std::string path;  // "/chat/stream", "/chat/deep-research"; empty for both
  int status = 0;
  std::string code;
  std::string message;
  int retryAfterSeconds = 0;
  int afterFrames = 0;    // Drop, Silence, Error: frames sent first
  int silenceMs = 0;      // Silence
  int keepAliveMs = 1000; // Silence: comment lines this often
  json frames = json::array();  // Script: payloads sent as they are
  int frameDelayMs = 0;         // Script: pause between them
  std::optional<int> remaining; // requests it still applies to; empty: until cleared

  // Throws ApiError 400 for a malformed description.
  static ChatScenario fromJson(const json& j);
  json toJson() const;
};

class ChatScenarios {
public:
  std::int64_t add(ChatScenario scenario);
  void clear();
  std::vector<ChatScenario> list() const;
  // The first scenario for this path, counting one use of it.
  std::optional<ChatScenario> take(const std::string& path);

private:
  mutable std::mutex mutex_;
  std::vector<ChatScenario> scenarios_;
  std::int64_t nextId_ = 1;
};

}  // namespace vask::chat
