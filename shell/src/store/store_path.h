#pragma once
// Store names from the page are names, not paths: "session.json" or one simple subfolder
// ("prefs/ui.json"). Anything that could leave the data folder, hide a file or reach the web
// engine's own data is refused with a message.
#include <string>
#include <string_view>
#include <variant>

namespace vask::store {

struct StorePathError {
  std::string message;
};

// The name as given when it is acceptable, otherwise why not.
std::variant<std::string, StorePathError> validateStoreName(std::string_view name);

}  // namespace vask::store
