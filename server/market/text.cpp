/*
 * Provides ASCII-only trimming and upper-casing, plus a search fold that turns UTF-8 Latin-1
 * letters and the typographic apostrophe into plain upper-case ASCII, and a splitter of folded
 * text into alphanumeric words. The helpers isSpace, isAlnum and upper recognise ASCII bytes only,
 * so upper() leaves every other byte unchanged. In searchWords, any multibyte character left after
 * folding therefore splits words.
 */
#include "text.h"

#include <array>
#include <cstdint>

namespace vask::market {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Base letter for the two-byte UTF-8 sequences C3 80..C3 BF (Latin-1 letters).
constexpr std::array<char, 64> kLatin1Base{
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C0..CF
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'S',  // D0..DF
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // E0..EF
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'Y',  // F0..FF
};

}  // namespace

std::string_view trimAscii(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string toUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

std::string foldForSearch(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The i + 1 check keeps a trailing lone 0xC3 from reading past the end; such a byte is then
    // copied as is.
    if (byte == 0xC3 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      // A zero table entry leaves the pair unmatched, so both bytes fall through and are copied
      // unchanged.
      if (next >= 0x80 && next <= 0xBF && kLatin1Base[next - 0x80] != 0) {
        out.push_back(kLatin1Base[next - 0x80]);
        ++i;
        continue;
      }
    }
    // Typographic apostrophe (U+2019) reads as a plain one.
    if (byte == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        static_cast<unsigned char>(text[i + 2]) == 0x99) {
      out.push_back('\'');
      i += 2;
      continue;
    }
    out.push_back(upper(text[i]));
  }
  return out;
}

std::vector<std::string> searchWords(std::string_view folded) {
  std::vector<std::string> words;
  std::string current;
  for (char c : folded) {
    if (isAlnum(c)) {
      current.push_back(c);
    } else if (!current.empty()) {
      // A moved-from string is in an unspecified state, so clear() makes it empty before it is
      // reused.
      words.push_back(std::move(current));
      current.clear();
    }
  }
  // Flushes a word that runs to the end of the text.
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

}  // namespace vask::market
