#pragma once
// Who is at the other end of a local socket: the hand-over carries launch arguments (deep links
// with tokens among them), so both ends check that the peer runs as the same user.
#include <sys/types.h>

#include <optional>

namespace vask::instance {

std::optional<uid_t> peerUserId(int socketDescriptor);

// True when the peer's user is this process's user.
bool peerIsSameUser(int socketDescriptor);

}  // namespace vask::instance
