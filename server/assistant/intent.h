// Question understanding: a keyword reading of the question plus the symbols
// it names, falling back to the chat's context assets and earlier turns for
// "it" questions. Pure and deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/chat_request.h"
#include "assistant/question.h"
#include "assistant/symbol_finder.h"
#include "assistant/understanding.h"

namespace vask::assistant {

// `nowMillis` dates periods such as "year to date".
Understanding understand(const ParsedQuestion& question, const std::vector<ChatTurn>& history,
                         const SymbolFinder& finder, bool deepResearch = false, std::int64_t nowMillis = 0);

// Slash commands and widget actions name an agent ("comparison", "sec", ...): it steers the intent
// and marks the topics the local data lacks.
void applyAgentHint(Understanding& u, std::string_view agent);

// Reads "over 6 months", "past week", "1y", "ytd", "3 años"...; nullopt when the text names no period.
std::optional<Period> parsePeriod(std::string_view lowered, std::int64_t nowMillis = 0);

}  // namespace vask::assistant
