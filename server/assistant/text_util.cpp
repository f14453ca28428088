/*
 * Byte-level text helpers used on questions and answer text. Blanks are the six ASCII whitespace
 * bytes. A word byte is an ASCII letter, a digit, an apostrophe or any byte of 0x80 and up, so
 * UTF-8 letters stay inside words. words() and containsPhrase() share that word-byte rule, so
 * splitting a question and matching phrases against it agree on where words end. Callers
 * lower-case first with asciiLower, which leaves non-ASCII bytes untouched.
 */
#include "assistant/text_util.h"

namespace vask::assistant {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c >= 0x80;
}
}  // namespace

std::string_view trimView(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The result always has at least one element: an empty input gives one empty string, and adjacent
// separators give empty strings between them, e.g. "a,,b" split on "," gives "a", "", "b".
std::vector<std::string> splitOn(std::string_view s, std::string_view separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto at = s.find(separator, start);
    if (at == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, at - start));
    start = at + separator.size();
  }
}

// Looking at the next byte folds a CR LF pair into one LF rather than two.
std::string normalizeNewlines(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string asciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Any non-word byte ends a word, so "s&p 500" yields "s", "p" and "500".
std::vector<std::string> words(std::string_view lowered) {
  std::vector<std::string> out;
  std::string current;
  for (char c : lowered) {
    if (isWordByte(static_cast<unsigned char>(c))) {
      current.push_back(c);
    } else if (!current.empty()) {
      out.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  // "nvda's" reads as "nvda".
  for (auto& w : out) {
    while (!w.empty() && w.back() == '\'') w.pop_back();
    // Words of two bytes or fewer keep their "'s", so a lone "'s" is not emptied.
    if (w.size() > 2 && w.ends_with("'s")) w.resize(w.size() - 2);
  }
  return out;
}

bool containsPhrase(std::string_view lowered, std::string_view phrase) {
  if (phrase.empty()) return false;
  std::size_t from = 0;
  // Each miss restarts one byte after the previous hit, so every occurrence is tried. For example,
  // "nvda" in "xnvda nvda" fails at offset 1, which starts inside a word, and succeeds at offset
  // 6.
  while (from <= lowered.size()) {
    const auto at = lowered.find(phrase, from);
    if (at == std::string_view::npos) return false;
    const bool startOk = at == 0 || !isWordByte(static_cast<unsigned char>(lowered[at - 1]));
    const std::size_t end = at + phrase.size();
    // A trailing "'s" or plain "s" still counts ("stocks" does not match "stock"; "nvda's" matches "nvda").
    const bool endOk = end == lowered.size() || !isWordByte(static_cast<unsigned char>(lowered[end])) ||
                       lowered[end] == '\'';
    if (startOk && endOk) return true;
    from = at + 1;
  }
  return false;
}

bool containsAnyPhrase(std::string_view lowered, const std::vector<std::string_view>& phrases) {
  for (auto p : phrases)
    if (containsPhrase(lowered, p)) return true;
  return false;
}

std::string shorten(std::string_view s, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) start a character, so the cut
    // always falls on a character boundary. With maxChars 3, "héllo" is cut before the second "l",
    // giving "hél…". Text of at most maxChars characters comes back unchanged and untrimmed.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) return std::string(trimView(s.substr(0, i))) + "…";
      ++chars;
    }
  }
  return std::string(s);
}

}  // namespace vask::assistant
