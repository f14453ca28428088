#pragma once
// Store names from the page are names, not paths: "session.json" or one simple subfolder
// ("prefs/ui.json"), inside the stores' own folder. Anything that could leave that folder, hide a
// file or name one of the shell's other folders (the web engine's profiles, crash reports,
// updates) is refused with a message.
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
