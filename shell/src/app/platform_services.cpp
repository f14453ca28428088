#include "app/platform_services.h"

#include "app/event_commands.h"

namespace vask::app {

namespace {

// A service whose native side is not part of this build yet: it takes its place in the order
// and registers no commands, so the page's calls to it are refused as unknown commands.
class UnavailableService final : public PlatformService {
 public:
  explicit UnavailableService(std::string_view name) : name_(name) {}
  std::string_view name() const override { return name_; }
  void install(ShellRuntime&) override {}

 private:
  std::string_view name_;
};

}  // namespace

std::vector<std::unique_ptr<PlatformService>> makePlatformServices() {
  std::vector<std::unique_ptr<PlatformService>> services;
  for (std::string_view name : {"single-instance", "updater", "deep-link", "process", "store", "opener", "http",
                                "notification"}) {
    services.push_back(std::make_unique<UnavailableService>(name));
  }
  return services;
}

}  // namespace vask::app
