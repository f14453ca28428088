/*
 * Loads a 32-byte random key file, creating it on first use. The O_EXCL open lets only the caller
 * that creates the file write it. Every other caller reads the existing file, restores mode 0600
 * if group or others had any permission bit, and accepts only exactly 32 bytes.
 */
#include "auth/server_secret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "log.h"
#include "util/sodium_init.h"

namespace vask::auth {

namespace {
constexpr std::size_t kSecretBytes = 32;

std::runtime_error ioError(const std::string& what, const std::filesystem::path& p) {
  return std::runtime_error(what + " " + p.string() + ": " + std::strerror(errno));
}

// Reads to end of file and retries on EINTR. Any other read error gives an empty string, which the
// size check in the caller then rejects.
std::string readAll(int fd) {
  std::string out;
  char buf[64];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}
}  // namespace

std::string loadOrCreateServerSecret(const std::filesystem::path& dataDir) {
  return loadOrCreateKeyFile(dataDir / "server.key");
}

std::string loadOrCreateKeyFile(const std::filesystem::path& path) {
  ensureSodium();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    std::string secret(kSecretBytes, '\0');
    randombytes_buf(secret.data(), secret.size());
    const ssize_t n = ::write(fd, secret.data(), secret.size());
    const bool ok = n == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // After a short write or a failed fsync the file is removed, so the next start does not find a
    // partial key.
    if (!ok) {
      ::unlink(path.c_str());
      throw ioError("cannot write", path);
    }
    log::info("key_file_created", {{"file", path.string()}});
    return secret;
  }
  // EEXIST means the file is already there, so it is read below.
  if (errno != EEXIST) throw ioError("cannot create", path);

  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ioError("cannot read", path);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && (st.st_mode & 0077) != 0) {
    // Someone loosened the mode; put it back rather than run with a readable key.
    if (::fchmod(fd, 0600) == 0) log::warn("key_file_mode_fixed", {{"file", path.string()}});
  }
  std::string secret = readAll(fd);
  ::close(fd);
  if (secret.size() != kSecretBytes)
    throw std::runtime_error(path.string() + " is damaged (expected " + std::to_string(kSecretBytes) +
                             " bytes); remove it to create a new key (a new server.key signs every user out)");
  return secret;
}

}  // namespace vask::auth
