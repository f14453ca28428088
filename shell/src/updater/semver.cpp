/*
 * Parses version text in semantic-version form, with an optional leading v. Versions are ordered
 * by major, minor, patch and then pre-release identifiers. Build metadata after a plus is
 * validated and then dropped.
 */
#include "updater/semver.h"

#include <algorithm>

namespace vask::updater {

namespace {

bool isDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<unsigned long long> number(std::string_view s) {
  // Leading zeros are refused and at most 18 digits are taken, so the value stays below 10^18 and
  // the loop cannot overflow.
  if (!isDigits(s) || (s.size() > 1 && s[0] == '0') || s.size() > 18) return std::nullopt;
  unsigned long long value = 0;
  for (char c : s) value = value * 10 + static_cast<unsigned long long>(c - '0');
  return value;
}

// Empty parts are kept, so "1..2" splits into three parts and the empty one fails later.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto end = s.find(separator, start);
    parts.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool validIdentifier(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Pre-release identifiers: numeric ones compare as numbers and sort before alphanumeric ones.
std::strong_ordering compareIdentifier(const std::string& a, const std::string& b) {
  const bool aNumeric = isDigits(a), bNumeric = isDigits(b);
  if (aNumeric && bNumeric) {
    // Without leading zeros a shorter numeral is smaller, so "2" sorts before "10"; numerals of
    // equal length compare digit by digit.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (aNumeric != bNumeric) return aNumeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
  if (auto c = major <=> other.major; c != 0) return c;
  if (auto c = minor <=> other.minor; c != 0) return c;
  if (auto c = patch <=> other.patch; c != 0) return c;
  // A release sorts above its own pre-releases.
  if (preRelease.empty() && other.preRelease.empty()) return std::strong_ordering::equal;
  if (preRelease.empty()) return std::strong_ordering::greater;
  if (other.preRelease.empty()) return std::strong_ordering::less;
  const std::size_t shared = std::min(preRelease.size(), other.preRelease.size());
  for (std::size_t i = 0; i < shared; ++i) {
    if (auto c = compareIdentifier(preRelease[i], other.preRelease[i]); c != 0) return c;
  }
  // When all shared identifiers are equal, the longer list is higher: 1.0.0-alpha < 1.0.0-alpha.1
  // < 1.0.0.
  return preRelease.size() <=> other.preRelease.size();
}

std::optional<SemanticVersion> parseSemanticVersion(std::string_view text) {
  SemanticVersion version;
  // text keeps the input as given, prefix and build metadata included, for messages; the
  // comparison uses only the parsed fields.
  version.text = std::string(text);
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    for (auto part : split(text.substr(plus + 1), '.')) {
      if (!validIdentifier(part)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  // The first dash left after the build metadata is cut starts the pre-release, so later dashes
  // belong to its identifiers, as in rc-1. Numeric identifiers there may not have leading zeros.
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto part : split(text.substr(dash + 1), '.')) {
      if (!validIdentifier(part) || (isDigits(part) && part.size() > 1 && part[0] == '0')) return std::nullopt;
      version.preRelease.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  // Traced for "v1.2.3-rc.1+build.5": the v goes, build.5 is checked and cut, rc and 1 become the
  // pre-release, and 1, 2 and 3 become the core.
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

}  // namespace vask::updater
