#pragma once
// File writes that never leave a torn file behind: the bytes go to a temporary file beside the
// target, are flushed to disk, and replace the target by rename. A crash at any moment leaves
// either the old file or the new one. POSIX only; no Qt.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vask::store {

// Points inside a write where a test may stop the process.
enum class WriteStage { PartlyWritten, Flushed };
using WriteProbe = std::function<void(WriteStage)>;

// Writes `bytes` to `path` with the given mode. Returns an error message, or nullopt on success.
std::optional<std::string> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                                               const WriteProbe& probe = {});

struct FileMissing {};
struct FileReadError {
  std::string message;
};

// Reads a regular file of at most maxBytes (symbolic links are not followed).
std::variant<std::string, FileMissing, FileReadError> readFileBounded(const std::string& path, std::size_t maxBytes);

// Renames a damaged file to "<path>.corrupt-<seconds since epoch>" and returns the new path.
std::optional<std::string> moveAside(const std::string& path);

// Removes temporary files an interrupted write of `path` left behind.
void removeLeftoverTemporaries(const std::string& path);

}  // namespace vask::store
