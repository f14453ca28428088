/*
 * Finds the user id at the other end of a connected local socket, through SO_PEERCRED on Linux and
 * getpeereid elsewhere. A negative descriptor or a failed lookup gives no id, which peerIsSameUser
 * treats as a different user.
 */
#include "instance/peer_credentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace vask::instance {

std::optional<uid_t> peerUserId(int socketDescriptor) {
  if (socketDescriptor < 0) return std::nullopt;
#if defined(__linux__)
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
  return credentials.uid;
#else
  uid_t uid = 0;
  gid_t gid = 0;
  if (::getpeereid(socketDescriptor, &uid, &gid) != 0) return std::nullopt;
  return uid;
#endif
}

bool peerIsSameUser(int socketDescriptor) {
  const auto uid = peerUserId(socketDescriptor);
  return uid && *uid == ::geteuid();
}

}  // namespace vask::instance
