#pragma once
// Semantic versions ("1.1.23", "2.0.0-beta.2+build.7") and their precedence: numbers compare as
// numbers, a pre-release sorts before its release, build metadata is ignored.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vask::updater {

struct SemanticVersion {
  unsigned long long major = 0, minor = 0, patch = 0;
  std::vector<std::string> preRelease;  // dot-separated identifiers; empty for a release
  std::string text;                     // as written, for messages

  std::strong_ordering operator<=>(const SemanticVersion& other) const;
  bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }
};

// Strict: three numbers without leading zeros, optional "-pre.release" and "+build"; a leading
// "v" is accepted. Nullopt for anything else.
std::optional<SemanticVersion> parseSemanticVersion(std::string_view text);

}  // namespace vask::updater
