// The JSON type the assistant works with.
#pragma once

#include <nlohmann/json.hpp>

namespace vask::assistant {
using json = nlohmann::json;
}
