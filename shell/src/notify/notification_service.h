#pragma once
// The notification commands ("plugin:notification|..."): permission, notify/show/batch, the
// active list, action types, listeners and channels. Permission is the presence of a desktop
// notification service; where none runs every permission and notify call is refused with a
// message saying notifications are unavailable.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/command_router.h"
#include "notify/notifier.h"

namespace vask::notify {

class NotificationService {
 public:
  explicit NotificationService(std::unique_ptr<Notifier> notifier);
  std::optional<std::string> registerCommands(bridge::CommandRouter& router);

 private:
  struct Active {
    std::int64_t id;
    std::uint32_t serviceId;
    nlohmann::json options;
  };

  void whenAvailable(bridge::CommandReply reply, std::function<void()> then);
  void showAll(std::vector<nlohmann::json> options, bridge::CommandReply reply);

  std::unique_ptr<Notifier> notifier_;
  std::vector<Active> active_;
  std::vector<nlohmann::json> actionTypes_;
  std::map<std::string, nlohmann::json> channels_;
  std::int64_t nextId_ = 1;
  std::int64_t nextListener_ = 1;
};

}  // namespace vask::notify
