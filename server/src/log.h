// Structured logging: one JSON object per line on stderr. Callers pass named fields, never
// request bodies, tokens, passwords or query strings.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vask::log {

enum class Level { Debug = 0, Info = 1, Warn = 2, Error = 3 };

void write(Level level, std::string_view event, json fields = json::object());

inline void debug(std::string_view event, json fields = json::object()) { write(Level::Debug, event, std::move(fields)); }
inline void info(std::string_view event, json fields = json::object()) { write(Level::Info, event, std::move(fields)); }
inline void warn(std::string_view event, json fields = json::object()) { write(Level::Warn, event, std::move(fields)); }
inline void error(std::string_view event, json fields = json::object()) { write(Level::Error, event, std::move(fields)); }

void setMinLevel(Level level);
// Replaces the stderr writer (tests capture lines with it); an empty function restores stderr.
void setSink(std::function<void(const std::string& line)> sink);

}  // namespace vask::log
