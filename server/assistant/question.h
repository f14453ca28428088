// The outgoing question as the chat client writes it: an optional context line
// ("[Context: AAPL (STOCK)]" or "[Compare assets: ... and ...]") or on-screen
// state paragraph first, then the question, then an optional persona hint line.
// The engine reasons about the bare question and keeps the rest as hints.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vask::assistant {

struct ContextAsset {
  std::string symbol;
  std::string type;  // "STOCK", "CRYPTO", ... as written; may be empty
};

struct ParsedQuestion {
  std::string text;  // the question alone, trimmed
  std::vector<ContextAsset> context;
  bool compareContext = false;         // the client asked to compare its context assets
  std::optional<std::string> persona;  // "analyst", "trader" or "pm"
};

ParsedQuestion parseQuestion(std::string_view outgoing);

}  // namespace vask::assistant
