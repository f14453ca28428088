// Shared pieces of the per-intent writers (internal to the composer).
#pragma once

#include <string>
#include <vector>

#include "assistant/composer.h"
#include "assistant/format.h"

namespace vask::assistant::compose_parts {

// The first successful output of a tool (or of any of several names); null when none.
const json* output(const std::vector<ExecutedStep>& steps, std::initializer_list<std::string_view> tools);
bool anyFailed(const std::vector<ExecutedStep>& steps);

double num(const json& j, const char* key, double fallback = 0);
bool has(const json& j, const char* key);
std::string str(const json& j, const char* key, std::string fallback = {});

// Price of `symbol` formatted in its currency and tick.
std::string money(const market::Universe& universe, const std::string& symbol, double value);
// "**Apple Inc. (AAPL)**".
std::string titled(const json& quote);
// "today" while the session runs; "in the 2025-01-02 session" otherwise.
std::string sessionWord(const json& quote);
std::string rsiReading(double rsi);
std::string correlationReading(double c);

// Writers, one per intent family.
Composition composeQuote(const ComposeInput& in);
Composition composeAnalysis(const ComposeInput& in);
Composition composeWhyMoving(const ComposeInput& in);
Composition composeChart(const ComposeInput& in);
Composition composeCompare(const ComposeInput& in);
Composition composeMovers(const ComposeInput& in);
Composition composeSector(const ComposeInput& in);
Composition composeMarketOverview(const ComposeInput& in);
Composition composeNews(const ComposeInput& in);
Composition composeFilings(const ComposeInput& in);
Composition composeMacro(const ComposeInput& in);

}  // namespace vask::assistant::compose_parts
