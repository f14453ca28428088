// Reading the client's outgoing question: context line, persona hint, on-screen state.
#include <gtest/gtest.h>

#include "assistant/question.h"

namespace vask::assistant {
namespace {

// Each case pairs the raw outgoing text with what parseQuestion must extract: the bare question,
// the context symbols in order, whether it was a compare line, and the persona in lowercase, so
// the label "PM" becomes "pm".
TEST(QuestionTest, SeparatesTheQuestionFromItsContextAndPersonaLines) {
  struct Case {
    const char* outgoing;
    const char* text;
    std::vector<std::string> context;
    bool compare;
    std::optional<std::string> persona;
  };
  // Covers a plain question, single and compare context lines, a trailing persona line, CRLF line
  // endings around both, an on-screen state line that is dropped, and a bracket that is not a
  // recognised prefix.
  const Case cases[] = {
      {"What's NVDA doing right now?", "What's NVDA doing right now?", {}, false, std::nullopt},
      {"[Context: AAPL (STOCK)]\n\nhow is apple doing", "how is apple doing", {"AAPL"}, false, std::nullopt},
      {"[Compare assets: AAPL (STOCK) and BTC-USD (CRYPTO)]\n\nwhich did better?", "which did better?",
       {"AAPL", "BTC-USD"}, true, std::nullopt},
      {"why is it down?\n\n[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]", "why is it down?", {},
       false, "trader"},
      {"[Context: TSLA (STOCK)]\r\n\r\noutlook?\r\n\r\n[Persona: PM — risk-adjusted, position-sizing, correlation-aware]",
       "outlook?", {"TSLA"}, false, "pm"},
      {"[ON_SCREEN STATE: dashboard, movers widget]\n\nExplain today's top mover", "Explain today's top mover", {}, false,
       std::nullopt},
      // A bracket that is not a context line stays part of the question.
      {"[Context of the Fed] what now?", "[Context of the Fed] what now?", {}, false, std::nullopt},
  };
  // Each failure prints the outgoing text, so it names the case that broke.
  for (const auto& c : cases) {
    const ParsedQuestion q = parseQuestion(c.outgoing);
    EXPECT_EQ(q.text, c.text) << c.outgoing;
    std::vector<std::string> symbols;
    for (const auto& a : q.context) symbols.push_back(a.symbol);
    EXPECT_EQ(symbols, c.context) << c.outgoing;
    EXPECT_EQ(q.compareContext, c.compare) << c.outgoing;
    EXPECT_EQ(q.persona, c.persona) << c.outgoing;
  }
}

}  // namespace
}  // namespace vask::assistant
