#pragma once
// Platform service 3: "vask" URLs reach the page as one "deep-link" event per delivery, with the
// list of URL strings in order. On Linux they come as launch arguments (the first launch's and
// every later launch's, through the single-instance hand-over); on macOS as open-URL events,
// which Qt turns into QFileOpenEvent. The latest list is kept for "get_current".
#include <QObject>
#include <string>
#include <vector>

#include "app/platform_services.h"

namespace vask::instance {
class SingleInstanceService;
}

namespace vask::deeplink {

inline constexpr const char* kDeepLinkEvent = "deep-link";

class DeepLinkService final : public QObject, public app::PlatformService {
 public:
  explicit DeepLinkService(instance::SingleInstanceService& singleInstance) : singleInstance_(singleInstance) {}
  std::string_view name() const override { return "deep-link"; }
  void install(app::ShellRuntime& runtime) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void deliver(const std::vector<std::string>& candidates);

  instance::SingleInstanceService& singleInstance_;
  app::ShellRuntime* runtime_ = nullptr;
  std::vector<std::string> current_;
};

}  // namespace vask::deeplink
