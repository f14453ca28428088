// Counter-based randomness: every random number is a pure function of a key
// built from the seed and the coordinates it stands for (symbol, day,
// minute...), so any point of a price path can be computed on its own, in
// any order, from any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

namespace vask::market {

// splitmix64's finaliser: a bijective 64-bit mixer with full avalanche.
constexpr std::uint64_t mix64(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint64_t hashKey(std::uint64_t key, std::uint64_t part) { return mix64(key ^ mix64(part)); }

constexpr std::uint64_t hashKey(std::uint64_t key, std::uint64_t a, std::uint64_t b) {
  return hashKey(hashKey(key, a), b);
}

// FNV-1a, then mixed; stable across runs and platforms.
constexpr std::uint64_t hashText(std::string_view text) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001B3ull;
  }
  return mix64(h);
}

// Uniform in [0, 1).
inline double uniform01(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

// Standard normal by Box-Muller from the two halves of one 64-bit draw.
inline double standardNormal(std::uint64_t bits) {
  const double u1 = (static_cast<double>(bits >> 32) + 0.5) * 0x1.0p-32;  // never 0
  const double u2 = static_cast<double>(bits & 0xFFFFFFFFull) * 0x1.0p-32;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

inline double normalAt(std::uint64_t key, std::uint64_t part) { return standardNormal(hashKey(key, part)); }

}  // namespace vask::market
