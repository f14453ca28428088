#pragma once
// A desktop notification service as the notification commands see it. Calls are asynchronous
// and answer on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vask::notify {

struct Notification {
  std::string title;
  std::string body;
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Whether a notification service answers; `why` says what is missing when not.
  virtual void probe(std::function<void(bool available, std::string why)> done) = 0;
  // Shows it; `done` gets the service's id for it, or an error.
  virtual void show(const Notification& notification, std::function<void(std::optional<std::uint32_t> id, std::string error)> done) = 0;
  virtual void close(std::uint32_t id) = 0;
  // Called when the service reports a notification gone (dismissed, expired, closed).
  std::function<void(std::uint32_t id)> onClosed;
};

}  // namespace vask::notify
