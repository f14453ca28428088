/*
 * Keeps a fixed set of named status groups, each holding a list of probes, behind one mutex. Areas
 * can therefore add probes while status requests read them, and probes returns a copy of a group's
 * list.
 */
#include "routes/status_registry.h"

#include <stdexcept>

namespace vask::routes {

StatusRegistry::StatusRegistry() {
  // groups_[g] creates each of these groups empty. No other groups exist, so add throws for any
  // other name.
  for (const char* g : {"dashboard", "movers", "macro", "markets"}) groups_[g];
}

void StatusRegistry::add(const std::string& group, StatusProbe probe) {
  std::lock_guard lock(mutex_);
  auto it = groups_.find(group);
  if (it == groups_.end()) throw std::invalid_argument("unknown status group " + group);
  it->second.push_back(std::move(probe));
}

bool StatusRegistry::hasGroup(const std::string& group) const {
  std::lock_guard lock(mutex_);
  return groups_.count(group) > 0;
}

std::vector<StatusProbe> StatusRegistry::probes(const std::string& group) const {
  std::lock_guard lock(mutex_);
  auto it = groups_.find(group);
  return it == groups_.end() ? std::vector<StatusProbe>{} : it->second;
}

}  // namespace vask::routes
