/*
 * Splits the raw outgoing chat message into the bare question and its hints. parseQuestion
 * normalizes newlines and drops a leading on-screen state paragraph. It then reads at most one
 * bracketed context line into assets and strips a trailing persona line, and whatever remains is
 * the question text.
 */
#include "assistant/question.h"

#include "assistant/text_util.h"

namespace vask::assistant {

namespace {

// "AAPL (STOCK) and MSFT (STOCK)" -> two assets.
std::vector<ContextAsset> parseAssets(std::string_view list) {
  std::vector<ContextAsset> out;
  for (const std::string& part : splitOn(list, " and ")) {
    std::string_view item = trimView(part);
    if (item.empty()) continue;
    ContextAsset asset;
    const auto open = item.find(" (");
    if (open != std::string_view::npos && item.back() == ')') {
      asset.symbol = std::string(trimView(item.substr(0, open)));
      // With "AAPL (STOCK)" the open is at 4, so the type starts at 6 with length 12-4-3 = 5,
      // which drops " (" and the closing ')' and gives "STOCK".
      asset.type = std::string(item.substr(open + 2, item.size() - open - 3));
    } else {
      asset.symbol = std::string(item);
    }
    // An item that is empty after trimming or longer than 32 characters is dropped silently rather
    // than reported.
    if (!asset.symbol.empty() && asset.symbol.size() <= 32) out.push_back(std::move(asset));
  }
  return out;
}

// Removes a leading paragraph (text up to the first blank line) and returns it.
std::string_view takeFirstParagraph(std::string_view& text) {
  const auto blank = text.find("\n\n");
  std::string_view first = blank == std::string_view::npos ? text : text.substr(0, blank);
  // Without a blank line the whole text is the paragraph and the remainder becomes empty.
  text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 2);
  return first;
}

}  // namespace

ParsedQuestion parseQuestion(std::string_view outgoing) {
  ParsedQuestion q;
  std::string normalized = normalizeNewlines(outgoing);
  std::string_view text = trimView(normalized);

  // On-screen state sent by panel actions: context for the model, not part of the question.
  if (text.starts_with("[ON_SCREEN STATE")) takeFirstParagraph(text);
  text = trimView(text);

  for (const auto& [prefix, compare] : {std::pair<std::string_view, bool>{"[Context: ", false},
                                        std::pair<std::string_view, bool>{"[Compare assets: ", true}}) {
    if (!text.starts_with(prefix)) continue;
    const auto close = text.find(']');
    const auto lineEnd = text.find('\n');
    // The closing bracket must be on the first line; otherwise the loop stops with no context
    // parsed and the text unchanged.
    if (close == std::string_view::npos || (lineEnd != std::string_view::npos && close > lineEnd)) break;
    q.context = parseAssets(text.substr(prefix.size(), close - prefix.size()));
    // A compare line that yields only one asset is kept as ordinary context.
    q.compareContext = compare && q.context.size() > 1;
    text = trimView(text.substr(close + 1));
    break;
  }

  // The persona hint is the last line: "[Persona: analyst — ...]" / "[Persona: PM — ...]".
  const auto lastBreak = text.rfind('\n');
  std::string_view lastLine = trimView(lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 1));
  if (lastLine.starts_with("[Persona: ") && lastLine.ends_with("]")) {
    const std::string lowered = asciiLower(lastLine);
    // Matching is on the lowered line, so "[Persona: PM — ...]" sets "pm". A persona line naming
    // none of the three is still removed but leaves persona empty.
    for (const char* persona : {"analyst", "trader", "pm"}) {
      if (lowered.starts_with(std::string("[persona: ") + persona)) q.persona = persona;
    }
    text = trimView(lastBreak == std::string_view::npos ? std::string_view() : text.substr(0, lastBreak));
  }

  q.text = std::string(text);
  return q;
}

}  // namespace vask::assistant
