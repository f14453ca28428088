/*
 * Unpacks a gzip tar into a folder that unpackPackage creates first and removes again if anything
 * throws. unpackInto checks each entry's name and place through packageEntryPath and UnpackedTree
 * before writing anything. It creates folders and regular files as they come, but only collects
 * links and creates them after every other entry. writeFile streams one file's data and adds its
 * size to a running total shared across the archive. Every failure throws UpdateError through
 * broken.
 */
#include "updater/package_unpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "updater/package_paths.h"
#include "updater/release_description.h"

namespace vask::updater {

namespace fs = std::filesystem;

namespace {

using ArchivePtr = std::unique_ptr<archive, int (*)(archive*)>;

[[noreturn]] void broken(const std::string& why) { throw UpdateError("the update package cannot be unpacked: " + why); }

void writeFile(archive* reader, const fs::path& target, mode_t mode, std::uint64_t& total, const UnpackLimits& limits) {
  // O_EXCL and O_NOFOLLOW make the open fail if anything, a link included, already sits at the
  // target name, so a repeated file entry makes the unpack fail instead of overwriting.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) broken("cannot write " + target.filename().string() + ": " + std::generic_category().message(errno));
  const void* block = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  la_int64_t written = 0;
  for (;;) {
    const int status = archive_read_data_block(reader, &block, &size, &offset);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK) {
      ::close(fd);
      broken(archive_error_string(reader) ? archive_error_string(reader) : "damaged archive");
    }
    // The size counted is the data the archive delivers, so holes in sparse files do not count
    // toward maxTotalBytes.
    total += size;
    if (total > limits.maxTotalBytes) {
      ::close(fd);
      broken("it unpacks to more than the allowed size");
    }
    // Sparse entries leave holes: write at the offset the archive gives.
    if (offset != written && ::lseek(fd, offset, SEEK_SET) < 0) {
      ::close(fd);
      broken("cannot seek in " + target.filename().string());
    }
    const char* data = static_cast<const char*>(block);
    size_t left = size;
    while (left > 0) {
      const ssize_t n = ::write(fd, data, left);
      if (n <= 0) {
        ::close(fd);
        broken("cannot write " + target.filename().string() + ": " + std::generic_category().message(errno));
      }
      data += n;
      left -= static_cast<size_t>(n);
    }
    // written marks the end of the last block, so a contiguous next block needs no seek.
    written = offset + static_cast<la_int64_t>(size);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) broken("cannot finish " + target.filename().string());
  ::chmod(target.c_str(), mode);
}

void unpackInto(const fs::path& archivePath, const fs::path& destination, const UnpackLimits& limits) {
  ArchivePtr reader(archive_read_new(), archive_read_free);
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  // The reader is limited to the tar format and the gzip filter, read 64 KiB at a time.
  if (archive_read_open_filename(reader.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK) {
    broken(archive_error_string(reader.get()) ? archive_error_string(reader.get()) : "not an archive");
  }
  std::vector<std::pair<fs::path, std::string>> links;
  UnpackedTree tree;
  std::uint64_t total = 0;
  std::uint64_t entries = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK) broken(archive_error_string(reader.get()) ? archive_error_string(reader.get()) : "damaged archive");
    // The entry limit counts every header, folders and links included.
    if (++entries > limits.maxEntries) broken("it holds too many entries");
    const char* rawName = archive_entry_pathname(entry);
    const auto relative = packageEntryPath(rawName ? rawName : "");
    if (!relative) broken(std::string("it holds an entry with a refused name: ") + (rawName ? rawName : "(none)"));
    // admit runs before anything is written, so an entry beneath an earlier link is refused even
    // though links are only created at the end.
    if (auto refusal = tree.admit(*relative, archive_entry_filetype(entry) == AE_IFLNK)) broken(*refusal);
    const fs::path target = relative->empty() ? destination : destination / *relative;
    // Masking with 0755 drops the setuid, setgid and sticky bits and group or other write. Folders
    // then get owner rwx and files owner rw, so the owner can always write into them.
    const mode_t permissions = archive_entry_perm(entry) & 0755;
    std::error_code ec;
    switch (archive_entry_filetype(entry)) {
      case AE_IFDIR:
        fs::create_directories(target, ec);
        if (ec) broken("cannot create " + *relative + ": " + ec.message());
        ::chmod(target.c_str(), permissions | 0700);
        break;
      case AE_IFREG:
        // A hard link can arrive as a regular-file entry that names another path, so it is refused
        // here rather than written as data.
        if (archive_entry_hardlink(entry) != nullptr) broken("it holds a hard link: " + *relative);
        if (relative->empty()) broken("it holds a file without a name");
        fs::create_directories(target.parent_path(), ec);
        if (ec) broken("cannot create the folder of " + *relative + ": " + ec.message());
        writeFile(reader.get(), target, permissions | 0600, total, limits);
        break;
      case AE_IFLNK: {
        const char* linkTarget = archive_entry_symlink(entry);
        if (!linkTarget || !linkStaysInside(*relative, linkTarget)) broken("it holds a link that leaves the folder: " + *relative);
        links.emplace_back(target, linkTarget);
        break;
      }
      default:
        broken("it holds an entry that is neither a file, a folder nor a link: " + *relative);
    }
  }
  for (const auto& [path, linkTarget] : links) {
    std::error_code ec;
    // The creation error is not checked; a missing parent then shows up as a failed symlink call.
    fs::create_directories(path.parent_path(), ec);
    if (::symlink(linkTarget.c_str(), path.c_str()) != 0) broken("cannot create the link " + path.filename().string());
  }
}

}  // namespace

void unpackPackage(const fs::path& archivePath, const fs::path& destination, const UnpackLimits& limits) {
  std::error_code ec;
  if (fs::exists(destination, ec)) throw UpdateError("the update folder " + destination.string() + " already exists");
  // create_directory does not create parents, so the folder that holds destination must already
  // exist.
  if (!fs::create_directory(destination, ec)) throw UpdateError("cannot create the update folder: " + ec.message());
  ::chmod(destination.c_str(), 0755);
  try {
    unpackInto(archivePath, destination, limits);
  } catch (...) {
    // Whatever was unpacked is removed before the error propagates, so a failed unpack leaves no
    // partial folder.
    fs::remove_all(destination, ec);
    throw;
  }
}

}  // namespace vask::updater
