/*
 * Parses, stores and hands out scripted chat-stream behaviours. fromJson checks a JSON description
 * field by field, fills in defaults for each kind and throws a 400 ApiError on any bad field;
 * toJson writes back only the fields that kind uses. ChatScenarios keeps the scenarios in
 * insertion order under a mutex and numbers them from 1. take returns the first one whose path
 * matches and counts down its remaining uses.
 */
#include "chat/chat_scenarios.h"

#include "errors.h"

namespace vask::chat {

namespace {

// An absent or null field gives the fallback without a range check. A fallback outside [lo, hi],
// such as 0 for status, therefore tells the caller that the field was missing.
int intField(const json& j, const char* key, int fallback, int lo, int hi) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  // The range is checked as long long before narrowing to int, so a value beyond int's range is
  // refused rather than wrapped.
  if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi)
    throw ApiError::badRequest(std::string(key) + " must be a whole number from " + std::to_string(lo) + " to " +
                               std::to_string(hi));
  return it->get<int>();
}

std::string textField(const json& j, const char* key, std::string fallback = {}) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw ApiError::badRequest(std::string(key) + " must be text");
  return it->get<std::string>();
}

const char* kindName(ChatScenario::Kind k) {
  switch (k) {
    case ChatScenario::Kind::RateLimited: return "rate_limited";
    case ChatScenario::Kind::Status: return "status";
    case ChatScenario::Kind::Drop: return "drop";
    case ChatScenario::Kind::Silence: return "silence";
    case ChatScenario::Kind::Error: return "error";
    case ChatScenario::Kind::Script: return "script";
  }
  // Reached only for a value outside the enum's named kinds.
  return "status";
}

}  // namespace

ChatScenario ChatScenario::fromJson(const json& j) {
  if (!j.is_object()) throw ApiError::badRequest("A scenario must be a JSON object");
  ChatScenario s;
  s.path = textField(j, "path");
  if (!s.path.empty() && s.path != "/chat/stream" && s.path != "/chat/deep-research")
    throw ApiError::badRequest("path must be /chat/stream or /chat/deep-research (or absent for both)");
  const std::string kind = textField(j, "kind");
  // An absent or null times both give one use, so every scenario parsed here has a count.
  if (j.contains("times")) s.remaining = intField(j, "times", 1, 1, 1000000);
  else s.remaining = 1;
  if (kind == "rate_limited") {
    s.kind = Kind::RateLimited;
    s.status = 429;
    s.code = "rate_limited";
    s.message = textField(j, "message", "Too many requests. Please try again shortly.");
    s.retryAfterSeconds = intField(j, "retryAfterSeconds", 2, 0, 3600);
  } else if (kind == "status" || kind == "prompt_too_long") {
    s.kind = Kind::Status;
    if (kind == "prompt_too_long") {
      s.status = 400;
      s.code = "PROMPT_TOO_LONG";
      s.message = "Deep Research questions must be shorter than or equal to 2000 characters";
    } else {
      s.status = intField(j, "status", 0, 400, 599);
      if (s.status == 0) throw ApiError::badRequest("status is required (400 to 599)");
      s.code = textField(j, "code", s.status >= 500 ? "internal" : "bad_request");
      s.message = textField(j, "message", "Injected failure");
    }
  } else if (kind == "drop") {
    s.kind = Kind::Drop;
    s.afterFrames = intField(j, "afterFrames", 0, 0, 100000);
  } else if (kind == "silence") {
    s.kind = Kind::Silence;
    s.afterFrames = intField(j, "afterFrames", 0, 0, 100000);
    // The fallback 0 lies below the minimum of 1, so 0 here can only mean the field was absent or
    // null.
    s.silenceMs = intField(j, "silenceMs", 0, 1, 600000);
    if (s.silenceMs == 0) throw ApiError::badRequest("silenceMs is required");
    s.keepAliveMs = intField(j, "keepAliveMs", 1000, 10, 600000);
  } else if (kind == "error") {
    s.kind = Kind::Error;
    s.afterFrames = intField(j, "afterFrames", 0, 0, 100000);
    s.code = textField(j, "code", "stream_failed");
    s.message = textField(j, "message", "The answer could not be completed. Please try again.");
  } else if (kind == "script") {
    s.kind = Kind::Script;
    auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_array() || frames->empty())
      throw ApiError::badRequest("frames must be a non-empty list of frame payloads");
    for (const auto& f : *frames)
      if (!f.is_object() && !f.is_string()) throw ApiError::badRequest("Each frame must be an object or a string");
    // Strings and objects alike are stored as given and later sent unchanged.
    s.frames = *frames;
    s.frameDelayMs = intField(j, "frameDelayMs", 0, 0, 60000);
  } else {
    throw ApiError::badRequest("kind must be rate_limited, status, prompt_too_long, drop, silence, error or script");
  }
  return s;
}

json ChatScenario::toJson() const {
  json j = {{"id", id}, {"kind", kindName(kind)}};
  if (!path.empty()) j["path"] = path;
  if (status) j["status"] = status;
  if (!code.empty()) j["code"] = code;
  if (!message.empty()) j["message"] = message;
  if (kind == Kind::RateLimited) j["retryAfterSeconds"] = retryAfterSeconds;
  if (kind == Kind::Drop || kind == Kind::Silence || kind == Kind::Error) j["afterFrames"] = afterFrames;
  if (kind == Kind::Silence) {
    j["silenceMs"] = silenceMs;
    j["keepAliveMs"] = keepAliveMs;
  }
  if (kind == Kind::Script) {
    j["frames"] = frames;
    j["frameDelayMs"] = frameDelayMs;
  }
  // A scenario without a count is written without times.
  if (remaining) j["times"] = *remaining;
  return j;
}

std::int64_t ChatScenarios::add(ChatScenario scenario) {
  std::lock_guard lock(mutex_);
  // Ids grow from 1 and are not reused, even after clear.
  scenario.id = nextId_++;
  scenarios_.push_back(std::move(scenario));
  return scenarios_.back().id;
}

void ChatScenarios::clear() {
  std::lock_guard lock(mutex_);
  scenarios_.clear();
}

std::vector<ChatScenario> ChatScenarios::list() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers read it outside the lock.
  return scenarios_;
}

std::optional<ChatScenario> ChatScenarios::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  for (auto it = scenarios_.begin(); it != scenarios_.end(); ++it) {
    if (!it->path.empty() && it->path != path) continue;
    // The copy is taken before the count drops, so its remaining still includes this use. With
    // times 1 the scenario is removed on its first matching request; a scenario without a count
    // stays until clear.
    ChatScenario hit = *it;
    if (it->remaining && --*it->remaining <= 0) scenarios_.erase(it);
    return hit;
  }
  return std::nullopt;
}

}  // namespace vask::chat
