#pragma once
// Notifications on macOS through the user-notification framework.
// macOS only: compiled by macOS builds, not by the Linux build here.
#include <memory>

#include "notify/notifier.h"

namespace vask::notify {

std::unique_ptr<Notifier> makeMacNotifier();

}  // namespace vask::notify
