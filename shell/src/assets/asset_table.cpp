/*
 * Looks a path up in the generated perfect-hash table: hash the path, pick its bucket, displace it
 * to a slot, then read that slot's entry.
 */
#include "assets/asset_table.h"

#include "perfect_hash.h"

namespace vask::assets {

const AssetEntry* AssetTable::find(std::string_view path) const noexcept {
  if (entryCount == 0) return nullptr;
  const std::uint64_t h = hashPath(path, seed);
  const std::uint32_t slot = slotOf(h, displacements[bucketOf(h, bucketCount)], slotCount);
  const std::int32_t index = slotToEntry[slot];
  if (index < 0) return nullptr;
  const AssetEntry& entry = entries[index];
  // An unknown path still hashes to some slot, so the stored path is compared to reject it.
  return entry.pathView() == path ? &entry : nullptr;
}

}  // namespace vask::assets
