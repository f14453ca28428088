// Which tools answer an understood question, in the order they run.
#pragma once

#include <string>
#include <vector>

#include "assistant/chat_request.h"
#include "assistant/tools.h"
#include "assistant/understanding.h"
#include "market/universe.h"

namespace vask::assistant {

std::vector<ToolCall> planTools(const Understanding& u, AnswerMode mode, const market::Universe& universe,
                                const std::string& salt);

// Up to `count` assets most like `symbol`: same industry, then sector or category, biggest first.
std::vector<std::string> peersOf(const market::Universe& universe, const std::string& symbol, std::size_t count);

// The quote tool for an asset's kind: get_realtime_quote, get_crypto_quote, get_forex_quote, get_commodity_quote.
std::string quoteToolFor(const market::Asset& asset);

}  // namespace vask::assistant
