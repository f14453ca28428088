// Fault injection for the test hooks: per route, answer with a status, wait, or cut the answer
// after N bytes (or a stream after N frames).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

namespace vask::http {

struct Fault {
  std::int64_t id = 0;
  std::string method;  // empty: any method
  std::string path;    // a route pattern ("/stocks/quote/{symbol}") or a concrete raw path
  std::optional<int> status;
  std::string message;  // body message for `status`
  std::string code;
  // Sent instead of {message, code} with `status`: a JSON value, or a string sent as it is (for
  // malformed payloads).
  std::optional<json> body;
  std::int64_t delayMs = 0;
  std::optional<std::int64_t> dropAfterBytes;
  std::optional<int> dropAfterFrames;
  std::optional<int> remaining;  // how many more requests it applies to; empty: until cleared

  // Throws ApiError 400 for a malformed description.
  static Fault fromJson(const json& j);
  json toJson() const;
};

class FaultRegistry {
public:
  std::int64_t add(Fault fault);
  void clear();
  std::vector<Fault> list() const;
  // The first fault for this request, counting one use of it.
  std::optional<Fault> take(const std::string& method, const std::string& rawPath, const std::string& pattern);
  bool empty() const;

private:
  mutable std::mutex mutex_;
  std::vector<Fault> faults_;
  std::int64_t nextId_ = 1;
};

}  // namespace vask::http
