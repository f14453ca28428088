#pragma once
// The web UI compiled into the executable: a read-only perfect-hash table from absolute path
// ("/index.html", "/assets/index-<hash>.js") to Brotli-compressed bytes. Generated at build time.
#include <cstdint>
#include <span>
#include <string_view>

namespace vask::assets {

struct AssetEntry {
  const char* path;
  std::uint32_t pathLength;
  std::uint32_t offset;          // into the table's blob
  std::uint32_t compressedSize;
  std::uint32_t rawSize;

  constexpr std::string_view pathView() const noexcept { return {path, pathLength}; }
};

struct AssetTable {
  std::uint64_t seed;
  const AssetEntry* entries;
  std::uint32_t entryCount;
  const std::int32_t* slotToEntry;  // slot -> entry index, -1 when empty
  std::uint32_t slotCount;
  const std::uint32_t* displacements;
  std::uint32_t bucketCount;
  const unsigned char* blob;

  // Exact, case-sensitive match. One hash, one comparison, no allocation.
  const AssetEntry* find(std::string_view path) const noexcept;
  std::span<const unsigned char> compressedBytes(const AssetEntry& entry) const noexcept {
    return {blob + entry.offset, entry.compressedSize};
  }
  std::span<const AssetEntry> all() const noexcept { return {entries, entryCount}; }
};

// The table generated from the web build this executable was linked with.
const AssetTable& embeddedAssets() noexcept;

}  // namespace vask::assets
