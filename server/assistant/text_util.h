// Small text helpers of the assistant: trimming, splitting, ASCII case,
// word matching on lower-cased questions and UTF-8 aware shortening.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vask::assistant {

std::string_view trimView(std::string_view s);
std::vector<std::string> splitOn(std::string_view s, std::string_view separator);
// CR LF and lone CR become LF.
std::string normalizeNewlines(std::string_view s);
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);

// Lower-cased words of letters, digits and apostrophes (UTF-8 letters kept as bytes).
std::vector<std::string> words(std::string_view lowered);
// True when `phrase` (one or more lower-case words) occurs in `lowered` on word boundaries.
bool containsPhrase(std::string_view lowered, std::string_view phrase);
bool containsAnyPhrase(std::string_view lowered, const std::vector<std::string_view>& phrases);

// The first `maxChars` characters of `s` (UTF-8), with "…" appended when cut.
std::string shorten(std::string_view s, std::size_t maxChars);

}  // namespace vask::assistant
