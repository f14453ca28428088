/*
 * Writes one JSON line per event: it filters by an atomic minimum level, builds an object with ts,
 * level and event followed by the caller's fields, then emits it under a mutex either to a custom
 * sink or to stderr with a newline. setSink swaps the destination and setMinLevel affects later
 * calls.
 */
#include "log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "clock.h"
#include "util/text.h"

namespace vask::log {

namespace {
std::atomic<int> minLevel{static_cast<int>(Level::Info)};
std::mutex sinkMutex;
std::function<void(const std::string&)> customSink;

const char* levelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warn: return "warn";
    case Level::Error: return "error";
  }
  return "info";
}
}  // namespace

void write(Level level, std::string_view event, json fields) {
  // Levels compare by their integer values; the relaxed load is enough because only the threshold
  // itself is read.
  if (static_cast<int>(level) < minLevel.load(std::memory_order_relaxed)) return;
  json line = json::object();
  line["ts"] = text::isoTime(Clock::realMillis());
  line["level"] = levelName(level);
  line["event"] = event;
  if (fields.is_object()) {
    // Caller fields are copied after ts, level and event, so a field with one of those names
    // overwrites it; non-object fields are ignored.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = std::move(it.value());
  }
  std::string out = dumpJson(line);
  // Serialisation happens before locking; only the output is serialised, so lines from different
  // threads never interleave.
  std::lock_guard lock(sinkMutex);
  if (customSink) {
    customSink(out);
    return;
  }
  // The newline is added only for stderr; a custom sink receives the bare JSON text.
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

void setMinLevel(Level level) { minLevel.store(static_cast<int>(level)); }

void setSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(sinkMutex);
  customSink = std::move(sink);
}

}  // namespace vask::log
