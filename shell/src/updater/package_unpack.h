#pragma once
// Unpacks an update package (a gzip-compressed tar archive, read with libarchive) into a new
// folder. Only directories, regular files and links that stay inside are written; permissions are
// cut to rwxr-xr-x; sizes are bounded. Links are made last, so no file is written through one.
#include <cstdint>
#include <filesystem>

namespace vask::updater {

struct UnpackLimits {
  std::uint64_t maxTotalBytes = 2ull << 30;
  std::uint64_t maxEntries = 100000;
};

// `destination` must not exist; on failure it is removed again. Throws UpdateError.
void unpackPackage(const std::filesystem::path& archive, const std::filesystem::path& destination,
                   const UnpackLimits& limits = {});

}  // namespace vask::updater
