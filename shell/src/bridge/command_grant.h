#pragma once
// Which native commands each window may call: one table for the window "main". Everything not
// listed is refused before it runs.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vask::bridge {

class CommandGrant {
 public:
  // The grant of the one window, "main" (plus the "__test" family in test builds).
  static CommandGrant forMainWindow(bool includeTestCommands);

  bool allows(std::string_view windowLabel, std::string_view command) const;
  void allow(std::string command) { commands_.insert(std::move(command)); }
  std::vector<std::string> commands() const { return {commands_.begin(), commands_.end()}; }

 private:
  std::set<std::string, std::less<>> commands_;
};

}  // namespace vask::bridge
