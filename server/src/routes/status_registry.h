// The service groups behind GET /status/{group}. Each group lists routes of this server that are
// probed in-process; an area adds its own data routes when it registers them.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vask::routes {

struct StatusProbe {
  std::string name;  // shown in the status panel
  std::string path;  // GET path and query probed
};

class StatusRegistry {
public:
  StatusRegistry();
  // Throws std::invalid_argument for a group that does not exist.
  void add(const std::string& group, StatusProbe probe);
  bool hasGroup(const std::string& group) const;
  std::vector<StatusProbe> probes(const std::string& group) const;

private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<StatusProbe>> groups_;
};

}  // namespace vask::routes
