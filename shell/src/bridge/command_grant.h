#pragma once
// Which native commands each window may call. Everything not listed is refused.
#include <set>
#include <string>
#include <string_view>

namespace vask::bridge {

class CommandGrant {
 public:
  // The grant of the one window, "main".
  static CommandGrant forMainWindow(bool includeTestCommands);

  bool allows(std::string_view windowLabel, std::string_view command) const;
  void allow(std::string command) { commands_.insert(std::move(command)); }

 private:
  std::set<std::string, std::less<>> commands_;
};

}  // namespace vask::bridge
