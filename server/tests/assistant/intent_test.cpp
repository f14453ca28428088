// Question understanding over the real market universe: which intent, which assets.
#include <gtest/gtest.h>

#include "assistant/intent.h"

namespace vask::assistant {
namespace {

// One finder over the standard universe, built on first use and shared by every test.
const SymbolFinder& finder() {
  static const SymbolFinder f(market::Universe::standard());
  return f;
}

// Parses and understands a question in one step, with optional chat history.
Understanding read(const std::string& question, const std::vector<ChatTurn>& history = {}) {
  return understand(parseQuestion(question), history, finder());
}

TEST(IntentTest, RecognisesTheCommonQuestionsAndTheirAssets) {
  struct Case {
    std::string question;
    Intent intent;
    std::vector<std::string> symbols;
  };
  // Symbols are expected in the order the question names them, so "Meta or Apple" gives META, then
  // AAPL.
  const Case cases[] = {
      {"What's NVDA doing right now?", Intent::Quote, {"NVDA"}},
      {"price of $tsla", Intent::Quote, {"TSLA"}},
      {"how is apple doing", Intent::Quote, {"AAPL"}},
      {"Tencent 0700.HK quote", Intent::Quote, {"0700.HK"}},
      {"what about gold?", Intent::Quote, {"GC=F"}},
      {"EUR/USD", Intent::Quote, {"EURUSD"}},
      {"How is the S&P 500 today", Intent::Quote, {"^GSPC"}},
      {"Is Nestlé cheap?", Intent::Quote, {"NESN.SW"}},
      {"How is Goldman doing?", Intent::Quote, {"GS"}},
      {"Berkshire vs Lilly", Intent::Compare, {"BRK.B", "LLY"}},
      {"How are American banks doing?", Intent::Sector, {}},
      {"Consumer staples today?", Intent::Sector, {}},
      {"Near-term outlook for NVDA", Intent::Analysis, {"NVDA"}},
      {"Analyze NVDA fundamentals and technicals", Intent::Analysis, {"NVDA"}},
      {"RSI and support levels for bitcoin", Intent::Analysis, {"BTC-USD"}},
      {"Compare AAPL vs MSFT over 6 months", Intent::Compare, {"AAPL", "MSFT"}},
      {"Meta or Apple, which is better?", Intent::Compare, {"META", "AAPL"}},
      {"compare NVDA with its peers", Intent::Compare, {"NVDA"}},
      {"Why is TSLA down today?", Intent::WhyMoving, {"TSLA"}},
      {"por qué sube Santander", Intent::WhyMoving, {"SAN.MC"}},
      {"chart of bitcoin over the last year", Intent::Chart, {"BTC-USD"}},
      {"Top gainers today", Intent::Movers, {}},
      {"what's moving in crypto?", Intent::Movers, {}},
      {"How is the tech sector doing?", Intent::Sector, {}},
      {"semiconductor stocks today", Intent::Sector, {}},
      {"How are markets today?", Intent::MarketOverview, {}},
      {"hello", Intent::Capabilities, {}},
      {"what can you do?", Intent::Capabilities, {}},
      {"What's the weather in Paris?", Intent::Unknown, {}},
      {"Tell me about HOOD", Intent::Unknown, {}},
      // The welcome screen's starters.
      {"Compare TSLA vs RIVN over 6 months", Intent::Compare, {"TSLA", "RIVN"}},
      {"Latest news and sentiment on $SPY", Intent::News, {"SPY"}},
      {"Recent insider trades and 10-Q for META", Intent::Filings, {"META"}},
      {"FOMC outlook and yield curve right now", Intent::Macro, {}},
      {"what's the market news today?", Intent::News, {}},
      // Shouted questions are not read as tickers word by word; names still count.
      {"WHY IS THE MARKET SO WEAK TODAY", Intent::MarketOverview, {}},
      // Common words that are also names need a capital: "meta" and "visa" here are words.
      {"the meta question about my visa", Intent::Unknown, {}},
  };
  // Intents are compared by name, so a failure prints readable text.
  for (const auto& c : cases) {
    const Understanding u = read(c.question);
    EXPECT_EQ(intentName(u.intent), intentName(c.intent)) << c.question;
    EXPECT_EQ(u.symbols, c.symbols) << c.question;
  }
}

TEST(IntentTest, NamesOutsideTheUniverseAreReportedNotGuessed) {
  // HOOD is outside the universe. It lands in unknownTickers while TSLA stays, and the question
  // remains a Compare over 6M.
  const Understanding u = read("Compare TSLA vs HOOD over 6 months");
  EXPECT_EQ(u.symbols, std::vector<std::string>{"TSLA"});
  EXPECT_EQ(u.unknownTickers, std::vector<std::string>{"HOOD"});
  EXPECT_EQ(u.intent, Intent::Compare);
  EXPECT_EQ(u.period.label, "6M");
}

TEST(IntentTest, FollowUpsTakeTheirAssetsFromContextOrEarlierTurns) {
  // The context line stands in when the question names nothing.
  EXPECT_EQ(read("[Context: AAPL (STOCK)]\n\nwhat do you think?").symbols, std::vector<std::string>{"AAPL"});
  // "it" refers to the asset of the last question that named one.
  const std::vector<ChatTurn> history = {{"user", "How is NVDA doing?"}, {"assistant", "NVDA is up 1.2% ..."}};
  // "its" takes NVDA from the earlier user turn, and "1 year" becomes 1Y.
  const Understanding chart = read("and its chart over 1 year?", history);
  EXPECT_EQ(chart.intent, Intent::Chart);
  EXPECT_EQ(chart.symbols, std::vector<std::string>{"NVDA"});
  EXPECT_EQ(chart.period.label, "1Y");
  const Understanding compare = read("compare it with AMD", history);
  EXPECT_EQ(compare.intent, Intent::Compare);
  // The named asset comes first and the inherited one after it.
  EXPECT_EQ(compare.symbols, (std::vector<std::string>{"AMD", "NVDA"}));
  // Without an "it", an unrelated question does not inherit anything.
  EXPECT_TRUE(read("What's the weather in Paris?", history).symbols.empty());
}

TEST(IntentTest, TopicsTheLocalDataLacksAreFlagged) {
  EXPECT_EQ(read("options flow on AAPL").unsupportedTopics, std::vector<std::string>{"options data"});
  // Topics come out in a fixed order, not the question's: earnings comes before dividends here,
  // though the question names dividends first.
  EXPECT_EQ(read("AAPL dividend and earnings").unsupportedTopics,
            (std::vector<std::string>{"earnings reports", "dividends"}));
  // News, filings, insiders and the macro calendar are answered now.
  EXPECT_TRUE(read("Recent insider trades and 10-Q for META").unsupportedTopics.empty());
  EXPECT_TRUE(read("What's NVDA doing right now?").unsupportedTopics.empty());
}

TEST(IntentTest, ReadsPeriods) {
  // Counts can be digits or words. "30d" becomes 1M, while "45 days" keeps a day label.
  const std::pair<const char*, const char*> cases[] = {
      {"over 6 months", "6M"}, {"past week", "1W"}, {"last 3m", "3M"}, {"over two years", "2Y"},
      {"1y chart", "1Y"},      {"30d", "1M"},       {"over 45 days", "45D"}};
  for (auto [text, label] : cases) {
    const auto p = parsePeriod(text);
    ASSERT_TRUE(p) << text;
    EXPECT_EQ(p->label, label) << text;
  }
  // Text without a period gives no result, even when it contains "today".
  EXPECT_FALSE(parsePeriod("what is AAPL doing today"));
  // 2025-03-01: year to date is 59 days.
  const auto ytd = parsePeriod("ytd", 1740787200000);
  ASSERT_TRUE(ytd);
  EXPECT_EQ(ytd->label, "YTD");
  EXPECT_EQ(ytd->days, 59);
}

TEST(IntentTest, AgentHintsSteerTheIntent) {
  // Each hint overrides what the text alone gives. "comparison" turns a bare ticker into a peer
  // comparison, "sec" into filings and "macro_fomc" into macro. "politics" flags congressional
  // trades as unsupported.
  Understanding u = read("NVDA");
  applyAgentHint(u, "comparison");
  EXPECT_EQ(u.intent, Intent::Compare);
  EXPECT_TRUE(u.comparePeers);
  Understanding filings = read("TSLA");
  applyAgentHint(filings, "sec");
  EXPECT_EQ(filings.intent, Intent::Filings);
  Understanding macro = read("what now?");
  applyAgentHint(macro, "macro_fomc");
  EXPECT_EQ(macro.intent, Intent::Macro);
  Understanding politics = read("NVDA");
  applyAgentHint(politics, "politics");
  EXPECT_EQ(politics.unsupportedTopics, std::vector<std::string>{"congressional trades"});
}

}  // namespace
}  // namespace vask::assistant
