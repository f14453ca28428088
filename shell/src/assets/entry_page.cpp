/*
 * Rewrites the entry page before it is served. Every style-nonce placeholder is replaced with this
 * response's nonce. A Content-Security-Policy meta tag, with its value escaped, is then inserted
 * right after the first real opening head tag.
 */
#include "assets/entry_page.h"

#include <algorithm>
#include <cctype>

namespace vask::assets {

namespace {

// Escapes the four characters that could end the double-quoted attribute or open markup; single
// quotes pass through because the meta tag always wraps the value in double quotes.
std::string escapeAttribute(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Position just after the opening <head ...> tag, or npos.
std::size_t afterHeadTag(std::string_view html) {
  // Searches a lowercased copy so "<HEAD>" also matches; offsets still fit the original because
  // tolower changes each byte in place.
  std::string lower(html);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t pos = 0;
  while ((pos = lower.find("<head", pos)) != std::string::npos) {
    const char next = pos + 5 < lower.size() ? lower[pos + 5] : '\0';
    // The byte after "<head" must be '>' or whitespace, so "<header>" is skipped and the search
    // resumes five bytes later.
    if (next == '>' || std::isspace(static_cast<unsigned char>(next))) {
      const auto close = lower.find('>', pos);
      // An unterminated "<head" gives npos, and the caller then puts the meta tag at offset 0.
      return close == std::string::npos ? std::string::npos : close + 1;
    }
    pos += 5;
  }
  return std::string::npos;
}

}  // namespace

std::string prepareEntryPage(std::string_view html, std::string_view contentSecurityPolicy, std::string_view nonce) {
  std::string page(html);
  std::size_t pos = 0;
  while ((pos = page.find(kStyleNoncePlaceholder, pos)) != std::string::npos) {
    page.replace(pos, kStyleNoncePlaceholder.size(), nonce);
    // Resuming after the inserted nonce means a nonce that contained the placeholder is not
    // replaced again.
    pos += nonce.size();
  }
  const std::string meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                           escapeAttribute(contentSecurityPolicy) + "\">";
  // The head tag is searched after the nonce replacement, so the offset refers to the final text.
  const std::size_t insertAt = afterHeadTag(page);
  // A page without <head> still gets the policy: browsers accept the meta tag at the very start.
  page.insert(insertAt == std::string::npos ? 0 : insertAt, meta);
  return page;
}

}  // namespace vask::assets
