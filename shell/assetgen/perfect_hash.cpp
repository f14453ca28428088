/*
 * Builds a perfect hash layout by trying seeds 1 to 9999 until tryLayout places every key. For
 * each seed, keys are hashed and grouped into buckets with bucketOf. Each bucket, largest first,
 * then gets the smallest displacement whose slotOf positions are all free and distinct from one
 * another. The layout records the seed, one displacement per bucket and, for each slot, the index
 * of its key.
 */
#include "perfect_hash.h"

#include <algorithm>
#include <numeric>

namespace vask::assets {

namespace {

// About 1.25 slots per key plus one: 8 keys give 11 slots, and 0 keys give 1.
std::uint32_t slotCountFor(std::size_t keys) { return static_cast<std::uint32_t>(std::max<std::size_t>(1, keys + keys / 4 + 1)); }
// About one bucket per two keys: 8 keys give 5 buckets.
std::uint32_t bucketCountFor(std::size_t keys) { return static_cast<std::uint32_t>(std::max<std::size_t>(1, keys / 2 + 1)); }

std::optional<PerfectHashLayout> tryLayout(const std::vector<std::string_view>& keys, std::uint64_t seed) {
  const std::uint32_t slots = slotCountFor(keys.size());
  const std::uint32_t buckets = bucketCountFor(keys.size());
  std::vector<std::uint64_t> hashes(keys.size());
  std::vector<std::vector<std::size_t>> members(buckets);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    hashes[i] = hashPath(keys[i], seed);
    members[bucketOf(hashes[i], buckets)].push_back(i);
  }
  // Largest buckets first: they are the hardest to place.
  std::vector<std::uint32_t> order(buckets);
  std::iota(order.begin(), order.end(), 0U);
  // The stable sort keeps buckets of equal size in index order, so a given seed always gives the
  // same layout.
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return members[a].size() > members[b].size(); });

  // Empty buckets keep displacement 0, and unused slots stay -1.
  PerfectHashLayout layout{seed, std::vector<std::uint32_t>(buckets, 0), std::vector<std::int32_t>(slots, -1)};
  std::vector<std::uint32_t> candidate;
  for (std::uint32_t b : order) {
    // Buckets are sorted by size, so the first empty one means all remaining ones are empty.
    if (members[b].empty()) break;
    bool placed = false;
    // Up to 8 × slots displacements are tried; for 11 slots that is 88.
    for (std::uint32_t d = 0; d < slots * 8U && !placed; ++d) {
      candidate.clear();
      bool clash = false;
      for (std::size_t key : members[b]) {
        const std::uint32_t s = slotOf(hashes[key], d, slots);
        // A slot clashes if an earlier bucket holds it or another key of this bucket just took it.
        if (layout.slotToKey[s] != -1 || std::find(candidate.begin(), candidate.end(), s) != candidate.end()) {
          clash = true;
          break;
        }
        candidate.push_back(s);
      }
      if (clash) continue;
      // slotToKey stores indexes into the caller's key vector.
      for (std::size_t i = 0; i < members[b].size(); ++i) layout.slotToKey[candidate[i]] = static_cast<std::int32_t>(members[b][i]);
      layout.displacements[b] = d;
      placed = true;
    }
    // One bucket that cannot be placed abandons the whole seed.
    if (!placed) return std::nullopt;
  }
  return layout;
}

}  // namespace

// Two identical keys hash to the same slot for every displacement, so duplicates make every seed
// fail and the result is nullopt.
std::optional<PerfectHashLayout> buildPerfectHash(const std::vector<std::string_view>& keys) {
  for (std::uint64_t seed = 1; seed < 10000; ++seed) {
    if (auto layout = tryLayout(keys, seed)) return layout;
  }
  return std::nullopt;
}

}  // namespace vask::assets
