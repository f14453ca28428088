#pragma once
// Nesting depth of JSON text, measured before parsing: the parser copes with any depth, but
// writing a value back out recurses once per level, so untrusted text is held to a bound.
#include <cstddef>
#include <string_view>

namespace vask::bridge {

inline constexpr std::size_t kMaxJsonDepth = 256;

// True when arrays and objects nest deeper than `limit` (brackets inside strings do not count).
bool jsonNestsDeeperThan(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace vask::bridge
