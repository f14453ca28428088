#pragma once
// The "updater" platform service: the updater's commands, set up from the build (the update
// public key, the API server) and from where this copy of the application is installed.
#include <memory>

#include "app/platform_services.h"

namespace vask::updater {

std::unique_ptr<app::PlatformService> makeUpdaterService();

}  // namespace vask::updater
