#include "app/relaunch.h"

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace vask::app {

bool relaunchDetached(const std::string& executable) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
#ifdef POSIX_SPAWN_SETSID
  // Its own session: the new process outlives this one and its terminal.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#endif
  char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};
  pid_t pid = 0;
  const int result = posix_spawn(&pid, executable.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return result == 0;
}

}  // namespace vask::app
