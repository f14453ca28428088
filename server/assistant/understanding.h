// What the engine made of a question: the intent, the assets it is about and
// the details the tools need (period, sector, movers side).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vask::assistant {

enum class Intent {
  Quote,           // "what's NVDA doing", "price of gold"
  Analysis,        // "analyze NVDA technicals", "outlook for TSLA"
  Compare,         // "AAPL vs MSFT", "compare NVDA with its peers"
  WhyMoving,       // "why is TSLA down today"
  Chart,           // "chart of BTC over 6 months"
  Movers,          // "top gainers today"
  Sector,          // "how is the tech sector doing"
  MarketOverview,  // "how are markets today"
  News,            // "latest news and sentiment on SPY"
  Filings,         // "recent insider trades and 10-Q for META"
  Macro,           // "FOMC outlook and yield curve right now"
  Capabilities,    // "what can you do", "hello"
  Unknown,         // nothing the market data can answer
};

// "quote", "analysis", "compare", "why_moving", "chart", "movers", "sector", "market_overview",
// "news", "filings", "macro", "capabilities", "unknown".
std::string_view intentName(Intent intent);

enum class MoversSide { Both, Gainers, Losers, Active };

enum class MoversUniverse { UsStocks, EuropeStocks, AsiaStocks, Crypto };

struct Period {
  int days = 90;             // calendar days
  std::string label = "3M";  // "1W", "1M", "3M", "6M", "1Y", "2Y", "YTD" or "<n>D"
};

struct Understanding {
  Intent intent = Intent::Unknown;
  std::string question;                     // the bare question
  std::vector<std::string> symbols;         // canonical, in order of mention
  std::vector<std::string> unknownTickers;  // named but not in the market universe
  bool symbolsFromContext = false;          // taken from the chat's context or earlier turns
  bool comparePeers = false;                // compare the one symbol with its industry peers
  std::optional<std::string> sector;        // canonical sector name ("Technology")
  std::optional<std::string> industry;      // narrower group ("Semiconductors")
  Period period;
  bool periodGiven = false;
  MoversSide moversSide = MoversSide::Both;
  MoversUniverse moversUniverse = MoversUniverse::UsStocks;
  std::vector<std::string> unsupportedTopics;  // "news", "SEC filings", ... the local data lacks
  bool deepResearch = false;
};

}  // namespace vask::assistant
