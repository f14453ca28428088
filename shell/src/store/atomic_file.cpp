/*
 * Writes files through a uniquely named temporary file beside the target, which is flushed and
 * then renamed over the target, after which the folder is synced so the rename also reaches the
 * disk. It also reads back regular files under a byte bound, renames damaged files aside and
 * deletes leftover temporaries. writeFileAtomically and removeLeftoverTemporaries share the
 * ".<name>.tmp-" prefix, so a temporary file left by a write interrupted before its rename can be
 * found again by name.
 */
#include "store/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <random>

namespace vask::store {

namespace {

// Size of each write chunk and of the read buffer, which lives on the stack.
constexpr std::size_t kWriteChunk = 64 * 1024;

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Parent folder of the path: "." for a bare name and "/" for a file at the root. The temporary
// file is created there so that it shares the target's file system, which rename needs in order to
// replace the target in one step.
std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".<name>.tmp-": hidden, so no store name (they may not start with '.') can collide with it.
std::string temporaryPrefix(const std::string& path) { return "." + fileNameOf(path) + ".tmp-"; }

// A write may take fewer bytes than asked or be interrupted by a signal. The loop retries on EINTR
// and stops on any other error, leaving errno for errnoText.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the directory entry so the rename survives a crash. A failure to open or sync the folder
// is ignored, because the file is already in place.
void syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                                               const WriteProbe& probe) {
  const std::string dir = directoryOf(path);
  std::random_device random;
  // The process id and a random number keep concurrent writers apart. O_EXCL fails rather than
  // reuse an existing file, and O_NOFOLLOW refuses a symbolic link at that name.
  const std::string tmp = dir + "/" + temporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(random());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return errnoText("creating a temporary file");
  // After the temporary file exists, each failure closes and deletes it. The errno text is
  // captured first because close and unlink may change errno.
  auto fail = [&](const char* what) {
    std::string message = errnoText(what);
    ::close(fd);
    ::unlink(tmp.c_str());
    return message;
  };
  // The umask may have narrowed the mode; secrets must not end up wider either.
  if (::fchmod(fd, mode) != 0) return fail("setting the file mode");
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::size_t n = std::min(kWriteChunk, bytes.size() - offset);
    if (!writeAll(fd, bytes.data() + offset, n)) return fail("writing");
    offset += n;
    // PartlyWritten fires once, after the first chunk, and only when more remains. A 150 KiB write
    // probes at 64 KiB but not at 128 KiB, and a write of 64 KiB or less never probes.
    if (probe && offset < bytes.size() && offset == n) probe(WriteStage::PartlyWritten);
  }
  if (::fsync(fd) != 0) return fail("flushing to disk");
  if (probe) probe(WriteStage::Flushed);
  // close can report a deferred write error, so it is checked before the temporary file replaces
  // the target.
  if (::close(fd) != 0) {
    std::string message = errnoText("closing");
    ::unlink(tmp.c_str());
    return message;
  }
  // Until this rename succeeds, the old file is untouched.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string message = errnoText("replacing the file");
    ::unlink(tmp.c_str());
    return message;
  }
  syncDirectory(dir);
  return std::nullopt;
}

std::variant<std::string, FileMissing, FileReadError> readFileBounded(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return FileMissing{};
    return FileReadError{errnoText("opening")};
  }
  struct stat info {};
  // fstat runs on the open descriptor, so the file checked is the file read. O_NOFOLLOW has
  // already refused a symbolic link as the last path component.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileReadError{"not a regular file"};
  }
  // The size is refused up front and counted again while reading, because the file may grow after
  // fstat.
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return FileReadError{"the file is " + std::to_string(info.st_size) + " bytes; the limit is " + std::to_string(maxBytes)};
  }
  std::string out;
  char buffer[kWriteChunk];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      FileReadError error{errnoText("reading")};
      ::close(fd);
      return error;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > maxBytes) {
      ::close(fd);
      return FileReadError{"the file grew past the limit while being read"};
    }
  }
  ::close(fd);
  return out;
}

std::optional<std::string> moveAside(const std::string& path) {
  // The name carries the current seconds. While that name exists, the suffixes -1 to -99 are tried
  // in turn, and nullopt is returned when the rename fails.
  std::string target = path + ".corrupt-" + std::to_string(std::time(nullptr));
  for (int i = 1; ::access(target.c_str(), F_OK) == 0 && i < 100; ++i) {
    target = path + ".corrupt-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(i);
  }
  if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
  return target;
}

// Deletes every entry in the target's folder that starts with the temporary prefix. A write of the
// same path running at that moment would lose its temporary file and fail at rename, so this call
// belongs before writes begin.
void removeLeftoverTemporaries(const std::string& path) {
  const std::string dir = directoryOf(path);
  const std::string prefix = temporaryPrefix(path);
  DIR* handle = ::opendir(dir.c_str());
  if (!handle) return;
  while (const dirent* entry = ::readdir(handle)) {
    const std::string name = entry->d_name;
    if (name.starts_with(prefix)) ::unlinkat(::dirfd(handle), name.c_str(), 0);
  }
  ::closedir(handle);
}

}  // namespace vask::store
