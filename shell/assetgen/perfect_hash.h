#pragma once
// Perfect hashing for the embedded asset table. The generator searches a seed and one
// displacement per bucket so that every key lands in its own slot; a lookup then costs one
// hash of the key, one slot computation and one comparison.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vask::assets {

// 64-bit FNV-1a mixed with a seed and finalised with a murmur-style avalanche.
constexpr std::uint64_t hashPath(std::string_view key, std::uint64_t seed) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9E3779B97F4A7C15ULL);
  for (unsigned char c : key) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

constexpr std::uint32_t bucketOf(std::uint64_t h, std::uint32_t bucketCount) noexcept {
  return static_cast<std::uint32_t>((h >> 32) % bucketCount);
}

constexpr std::uint32_t slotOf(std::uint64_t h, std::uint32_t displacement, std::uint32_t slotCount) noexcept {
  const auto lo = static_cast<std::uint32_t>(h);
  const auto step = static_cast<std::uint32_t>(h >> 32) | 1U;
  return static_cast<std::uint32_t>((lo + static_cast<std::uint64_t>(displacement) * step) % slotCount);
}

struct PerfectHashLayout {
  std::uint64_t seed = 0;
  std::vector<std::uint32_t> displacements;  // one per bucket
  std::vector<std::int32_t> slotToKey;       // -1 for an empty slot
};

// Finds a layout for the given distinct keys; nullopt only if no seed works (never seen in practice).
std::optional<PerfectHashLayout> buildPerfectHash(const std::vector<std::string_view>& keys);

}  // namespace vask::assets
