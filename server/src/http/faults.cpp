/*
 * Validates fault descriptions from JSON, rejecting bad ones with 400 errors, and keeps them in a
 * mutex-guarded list where each gets an increasing id. take finds the first fault matching a
 * request's method and either its raw path or its route pattern, returns a copy, and counts down
 * its remaining uses, erasing it when they run out. toJson writes back the keys fromJson reads,
 * with remaining under "times".
 */
#include "http/faults.h"

#include "errors.h"
#include "util/text.h"

namespace vask::http {

namespace {
// An absent or null key gives nullopt; a non-integer or out-of-range value throws, e.g. delayMs
// 200000 gives "delayMs must be between 0 and 120000".
std::optional<std::int64_t> optionalInt(const json& j, const char* key, std::int64_t min, std::int64_t max) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer()) throw ApiError::badRequest(std::string(key) + " must be an integer");
  const auto v = it->get<std::int64_t>();
  if (v < min || v > max)
    throw ApiError::badRequest(std::string(key) + " must be between " + std::to_string(min) + " and " +
                               std::to_string(max));
  return v;
}
}  // namespace

Fault Fault::fromJson(const json& j) {
  if (!j.is_object()) throw ApiError::badRequest("A fault must be a JSON object");
  Fault f;
  const auto path = j.find("path");
  if (path == j.end() || !path->is_string() || path->get<std::string>().empty() ||
      path->get<std::string>().front() != '/')
    throw ApiError::badRequest("path must be a route pattern or a path starting with /");
  f.path = path->get<std::string>();
  if (auto m = j.find("method"); m != j.end() && !m->is_null()) {
    if (!m->is_string()) throw ApiError::badRequest("method must be text");
    // Stored uppercased because take compares it exactly with the method it is given.
    f.method = text::toUpper(m->get<std::string>());
  }
  if (auto s = optionalInt(j, "status", 100, 599)) f.status = static_cast<int>(*s);
  // A message or code of another JSON type is ignored rather than rejected.
  if (auto m = j.find("message"); m != j.end() && m->is_string()) f.message = m->get<std::string>();
  if (auto c = j.find("code"); c != j.end() && c->is_string()) f.code = c->get<std::string>();
  if (auto b = j.find("body"); b != j.end() && !b->is_null()) f.body = *b;
  f.delayMs = optionalInt(j, "delayMs", 0, 120000).value_or(0);
  f.dropAfterBytes = optionalInt(j, "dropAfterBytes", 0, 1LL << 40);
  if (auto n = optionalInt(j, "dropAfterFrames", 0, 1000000)) f.dropAfterFrames = static_cast<int>(*n);
  if (auto n = optionalInt(j, "times", 1, 1000000)) f.remaining = static_cast<int>(*n);
  // A fault must have an effect: {"path":"/x","times":2} alone is rejected.
  if (!f.status && !f.delayMs && !f.dropAfterBytes && !f.dropAfterFrames)
    throw ApiError::badRequest("A fault needs status, delayMs, dropAfterBytes or dropAfterFrames");
  if (f.body && !f.status) throw ApiError::badRequest("A fault's body needs a status");
  // The default message applies only when a status is set, since the message is body text for that
  // status.
  if (f.message.empty() && f.status) f.message = "Injected failure";
  return f;
}

json Fault::toJson() const {
  json j = {{"id", id}, {"path", path}, {"delayMs", delayMs}};
  if (!method.empty()) j["method"] = method;
  if (status) j["status"] = *status;
  if (!message.empty()) j["message"] = message;
  if (!code.empty()) j["code"] = code;
  if (body) j["body"] = *body;
  if (dropAfterBytes) j["dropAfterBytes"] = *dropAfterBytes;
  if (dropAfterFrames) j["dropAfterFrames"] = *dropAfterFrames;
  if (remaining) j["times"] = *remaining;
  return j;
}

std::int64_t FaultRegistry::add(Fault fault) {
  std::lock_guard lock(mutex_);
  // Ids are assigned under the lock and keep counting after clear, so an id is never reused.
  fault.id = nextId_++;
  faults_.push_back(std::move(fault));
  return faults_.back().id;
}

void FaultRegistry::clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::vector<Fault> FaultRegistry::list() const {
  std::lock_guard lock(mutex_);
  // Returns a copy so callers can read it without holding the lock.
  return faults_;
}

bool FaultRegistry::empty() const {
  std::lock_guard lock(mutex_);
  return faults_.empty();
}

std::optional<Fault> FaultRegistry::take(const std::string& method, const std::string& rawPath,
                                         const std::string& pattern) {
  std::lock_guard lock(mutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!it->method.empty() && it->method != method) continue;
    if (it->path != rawPath && it->path != pattern) continue;
    // Copied before the count drops, so the returned fault shows the count before this use; with
    // times 1 the caller gets remaining 1 while the stored fault reaches 0 and is erased.
    Fault hit = *it;
    if (it->remaining && --*it->remaining <= 0) faults_.erase(it);
    return hit;
  }
  return std::nullopt;
}

}  // namespace vask::http
