#pragma once
// Platform service 1: one instance per user. A later launch's arguments reach the handlers
// registered here (the deep-link service) and bring the window "main" forward; the page is told
// nothing.
#include <memory>

#include "app/platform_services.h"
#include "instance/single_instance.h"

namespace vask::instance {

class SingleInstanceService final : public app::PlatformService {
 public:
  std::string_view name() const override { return "single-instance"; }
  void install(app::ShellRuntime& runtime) override;
  void windowReady(app::ShellRuntime& runtime) override;

  // Available once installed.
  SingleInstance& instance() { return *instance_; }

 private:
  std::unique_ptr<SingleInstance> instance_;
  bool forwardPending_ = false;
};

}  // namespace vask::instance
