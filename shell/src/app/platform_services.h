#pragma once
// The platform services offered to the page, installed in a fixed order at start: single
// instance first (it may end this process and hand over to the running one), then the updater,
// deep links, process control, the persistent store, the opener, the HTTP client and
// notifications. The services live until the event loop has returned.
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/shell_runtime.h"

namespace vask::app {

class PlatformService {
 public:
  virtual ~PlatformService() = default;
  virtual std::string_view name() const = 0;
  // Registers the service's commands; throws std::runtime_error on failure, which stops start.
  virtual void install(ShellRuntime& runtime) = 0;
  // Called once the window "main" exists (work that arrived earlier was queued for it).
  virtual void windowReady(ShellRuntime&) {}
};

// Thrown by the single-instance service when another instance runs and has taken over this
// launch: the process ends quietly with status 0.
class InstanceHandedOver : public std::exception {
 public:
  const char* what() const noexcept override { return "handed over to the running instance"; }
};

// The services in their installation order.
std::vector<std::unique_ptr<PlatformService>> makePlatformServices();

}  // namespace vask::app
