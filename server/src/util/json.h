// JSON helpers: every response body goes through dumpJson so that invalid UTF-8 coming from
// storage or a data source never throws at serialisation time.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace vask {
using json = nlohmann::json;

inline std::string dumpJson(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
}  // namespace vask
