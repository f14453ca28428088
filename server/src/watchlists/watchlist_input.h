// Checks of what clients send for watchlists: list and folder names, symbols, asset types and the
// folder tree. Each reader returns the clean value or throws ApiError 400 with a sentence.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

namespace vask::watchlists {

constexpr std::size_t kMaxNameChars = 60;
constexpr std::size_t kMaxSymbolChars = 12;
constexpr std::size_t kMaxFolders = 500;
constexpr std::size_t kMaxFolderSymbols = 1000;
constexpr std::size_t kMaxFolderIdChars = 64;

// Trimmed; 1..60 characters; no control or direction-override characters. `label` starts the
// sentence ("Watchlist name is required").
std::string readName(const json& value, const char* label);

// Case-folded form used for uniqueness: ASCII letters lower-cased, everything else as is.
std::string nameKey(const std::string& name);

// Trimmed and upper-cased, then 1..12 of A-Z 0-9 . - ^ =; nullopt otherwise.
std::optional<std::string> normalizeSymbol(const std::string& raw);
std::string readSymbol(const json& value);

// "STOCK", "CRYPTO", "FOREX" or "COMMODITY" in any letter case; nullopt for absent/null.
std::optional<std::string> readAssetType(const json& value);

// The folder tree as the client sends it ({id, name, parentId, expanded, symbols}[]), checked
// and rewritten in its canonical form: unique ids, names as above, parents that exist (an unknown
// parent reads as top level), no cycles, symbols normalized without duplicates.
json readFolderTree(const json& value);

}  // namespace vask::watchlists
