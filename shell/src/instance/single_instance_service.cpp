#include "instance/single_instance_service.h"

#include <QDir>

#include "app/main_window.h"
#include "window/window_actions.h"

namespace vask::instance {

void SingleInstanceService::install(app::ShellRuntime& runtime) {
  instance_ = SingleInstance::forCurrentUser();
  Handoff launch;
  for (const QString& arg : runtime.arguments) launch.args.push_back(arg.toStdString());
  launch.cwd = QDir::currentPath().toStdString();
  if (instance_->claimOrHandOver(launch) == SingleInstance::Outcome::HandedOver) throw app::InstanceHandedOver();

  app::ShellRuntime* rt = &runtime;
  // The arguments and working directory are for the deep-link service; here they only bring
  // the window forward, or queue that until the window exists.
  instance_->onSecondLaunch([this, rt](const Handoff&) {
    if (rt->window) window::bringForward(*rt->window);
    else forwardPending_ = true;
  });
}

void SingleInstanceService::windowReady(app::ShellRuntime& runtime) {
  if (forwardPending_ && runtime.window) window::bringForward(*runtime.window);
  forwardPending_ = false;
}

}  // namespace vask::instance
