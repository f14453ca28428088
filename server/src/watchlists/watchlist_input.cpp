/*
 * Turns watchlist JSON into normalised values: readName checks display names by code point,
 * normalizeSymbol and readSymbol upper-case and restrict ticker symbols, readAssetType maps the
 * type field, and readFolderTree builds a cleaned copy of a folder tree from the other readers.
 * Each reader throws ApiError 400 with a readable message instead of returning partial data.
 */
#include "watchlists/watchlist_input.h"

#include <unordered_map>
#include <unordered_set>

#include "errors.h"
#include "util/text.h"

namespace vask::watchlists {

namespace {

// Decodes one UTF-8 code point at `i` (the text is valid UTF-8: the JSON reader checked it).
char32_t codePointAt(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte alone sets how many continuation bytes follow; for "é" (C3 A9) extra is 1 and cp
  // becomes 0xE9, leaving i past both bytes and never past the end.
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  ++i;
  for (; extra > 0 && i < s.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// Tab and newline are below 0x20 and are refused too; from readName only inner ones arrive, since
// it trims first.
bool isRefusedCodePoint(char32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;          // C0, DEL, C1
  if (cp >= 0x202A && cp <= 0x202E) return true;                     // embeddings and overrides
  if (cp >= 0x2066 && cp <= 0x2069) return true;                     // isolates
  return cp == 0x200E || cp == 0x200F || cp == 0x061C;               // direction marks
}

}  // namespace

std::string readName(const json& value, const char* label) {
  const std::string what(label);
  if (!value.is_string()) throw ApiError::badRequest(what + " is required");
  // Trimming comes before every check, so a name of only spaces reads as missing and the returned
  // name has no outer whitespace.
  const std::string name = text::trim(value.get<std::string>());
  if (name.empty()) throw ApiError::badRequest(what + " is required");
  std::size_t chars = 0;
  for (std::size_t i = 0; i < name.size();) {
    if (isRefusedCodePoint(codePointAt(name, i)))
      throw ApiError::badRequest(what + " must not contain control characters");
    ++chars;
  }
  // Counts code points, not bytes: "Tech 🚀" is 9 bytes but 6 characters. A control character is
  // reported before length.
  if (chars > kMaxNameChars)
    throw ApiError::badRequest(what + " must be at most " + std::to_string(kMaxNameChars) + " characters");
  return name;
}

// Case folding is ASCII only, so names differing only in the case of other letters get different
// keys.
std::string nameKey(const std::string& name) { return text::toLower(name); }

std::optional<std::string> normalizeSymbol(const std::string& raw) {
  // Trimming and upper-casing come before the checks, so " brk.b " is accepted as "BRK.B"; the
  // length limit is in bytes of that result.
  const std::string symbol = text::toUpper(text::trim(raw));
  if (symbol.empty() || symbol.size() > kMaxSymbolChars) return std::nullopt;
  for (char c : symbol) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '^' || c == '=';
    if (!ok) return std::nullopt;
  }
  return symbol;
}

std::string readSymbol(const json& value) {
  if (!value.is_string()) throw ApiError::badRequest("Symbol is required");
  auto symbol = normalizeSymbol(value.get<std::string>());
  if (!symbol) throw ApiError::badRequest("Not a valid symbol");
  return *symbol;
}

std::optional<std::string> readAssetType(const json& value) {
  // JSON null means no type; any other non-string, a number included, gets the same message as an
  // unknown type.
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) {
    const std::string type = text::toUpper(text::trim(value.get<std::string>()));
    if (type == "STOCK" || type == "CRYPTO" || type == "FOREX" || type == "COMMODITY") return type;
  }
  throw ApiError::badRequest("Type must be STOCK, CRYPTO, FOREX or COMMODITY");
}

json readFolderTree(const json& value) {
  if (!value.is_array()) throw ApiError::badRequest("Folders must be a list");
  if (value.size() > kMaxFolders)
    throw ApiError::badRequest("At most " + std::to_string(kMaxFolders) + " folders");
  json out = json::array();
  std::unordered_set<std::string> ids;
  for (const auto& f : value) {
    if (!f.is_object()) throw ApiError::badRequest("Each folder must be an object");
    // value() returns null for a missing key, so a folder without an id fails this check.
    const auto id = f.value("id", json());
    if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().size() > kMaxFolderIdChars)
      throw ApiError::badRequest("Each folder needs an id of 1 to " + std::to_string(kMaxFolderIdChars) + " characters");
    if (!ids.insert(id.get<std::string>()).second) throw ApiError::badRequest("Folder ids must be unique");
    // Only id, name, parentId, expanded (default true) and symbols are copied; other input fields
    // are dropped.
    json folder{{"id", id}, {"name", readName(f.value("name", json()), "Folder name")}};
    const auto parent = f.value("parentId", json());
    if (!parent.is_null() && !parent.is_string()) throw ApiError::badRequest("A folder's parentId must be text or null");
    folder["parentId"] = parent;
    const auto expanded = f.value("expanded", json(true));
    if (!expanded.is_boolean()) throw ApiError::badRequest("A folder's expanded must be true or false");
    folder["expanded"] = expanded;
    const auto symbols = f.value("symbols", json::array());
    if (!symbols.is_array()) throw ApiError::badRequest("A folder's symbols must be a list");
    if (symbols.size() > kMaxFolderSymbols)
      throw ApiError::badRequest("At most " + std::to_string(kMaxFolderSymbols) + " symbols per folder");
    json clean = json::array();
    std::unordered_set<std::string> seen;
    for (const auto& s : symbols) {
      const std::string symbol = readSymbol(s);
      // Duplicates are judged after normalising, so "aapl" and "AAPL" collapse into the first
      // one's place.
      if (seen.insert(symbol).second) clean.push_back(symbol);
    }
    folder["symbols"] = clean;
    out.push_back(std::move(folder));
  }
  // An unknown parent reads as top level; a loop of parents is refused (a client bug, not data).
  std::unordered_map<std::string, std::string> parentOf;
  for (auto& f : out) {
    // Parents are checked against the full id set, so a folder may name a parent listed after it.
    if (f["parentId"].is_string() && !ids.count(f["parentId"].get<std::string>())) f["parentId"] = nullptr;
    if (f["parentId"].is_string()) parentOf[f["id"].get<std::string>()] = f["parentId"].get<std::string>();
  }
  for (const auto& f : out) {
    std::string at = f["id"].get<std::string>();
    // More steps than there are folders means a folder was revisited: with A→B and B→A, the walk
    // from A reaches step 3 and throws. A folder naming itself as parent is caught the same way.
    for (std::size_t steps = 0; parentOf.count(at); ++steps) {
      if (steps > out.size()) throw ApiError::badRequest("Folders must not contain themselves");
      at = parentOf[at];
    }
  }
  return out;
}

}  // namespace vask::watchlists
