// The why-moving answer against the market's own news: a move with a headline behind it cites that
// headline as a numbered source pointing at the item's page; a session without one says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "assistant/engine.h"
#include "market/civil_time.h"
#include "market/news.h"

namespace vask::assistant {
namespace {

// 2025-06-18 15:00 UTC: a Wednesday session under way; SoundHound's buyback hit the wire before the open.
constexpr std::int64_t kBuybackDay = 1750258800000;
// 2025-07-22 15:00 UTC: Tesla trades on the results it reported after the previous close.
constexpr std::int64_t kResultsDay = 1753196400000;
constexpr const char* kBase = "http://127.0.0.1:8787";

const market::MarketEngine& marketAt(std::int64_t at) {
  static std::map<std::int64_t, std::unique_ptr<market::MarketEngine>> engines;
  auto& e = engines[at];
  if (!e) e = std::make_unique<market::MarketEngine>(42, [at] { return at; });
  return *e;
}

struct Sink final : FrameSink {
  bool send(const json&) override { return true; }
};

AnswerRecord ask(std::int64_t at, const std::string& question, const std::string& locale) {
  ChatRequest r;
  r.question = question;
  r.locale = locale;
  r.mode = AnswerMode::Fast;
  r.salt = "news-1";
  r.sourceBaseUrl = kBase;
  Sink sink;
  return Engine(marketAt(at), EngineOptions{}).answer(r, sink);
}

struct Case {
  const char* name;
  std::int64_t at;
  const char* locale;
  const char* question;
  const char* symbol;
  const char* newsId;  // the item the answer must cite first; empty when the session has none
  const char* phrase;  // a sentence fragment in the answer's language
};

const Case kCases[] = {
    {"results_en", kResultsDay, "en", "Why is TSLA down today?", "TSLA", "20250721-earnings-e12ef3ff",
     "**Headlines behind the move** (2025-07-22 session)"},
    {"results_fr", kResultsDay, "fr", "Pourquoi TSLA bouge aujourd'hui ?", "TSLA", "20250721-earnings-e12ef3ff",
     "**Titres derrière le mouvement** (séance du 2025-07-22)"},
    {"catalyst_es", kBuybackDay, "es", "¿Por qué se mueve SOUN hoy?", "SOUN", "20250618-catalyst-",
     "**Titulares detrás del movimiento** (sesión del 2025-06-18)"},
    {"quiet_en", kBuybackDay, "en", "Why is AAPL moving today?", "AAPL", "",
     "No headline about AAPL was published for the 2025-06-18 session, so this breakdown comes from prices and volume alone."},
    {"quiet_de", kBuybackDay, "de", "Warum bewegt sich AAPL heute?", "AAPL", "",
     "Zur Sitzung vom 2025-06-18 erschien keine Schlagzeile zu AAPL"},
    {"quiet_es", kBuybackDay, "es", "¿Por qué se mueve AAPL hoy?", "AAPL", "",
     "No se publicó ningún titular sobre AAPL para la sesión del 2025-06-18"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<const json*> newsSources(const AnswerRecord& r) {
  std::vector<const json*> out;
  for (const auto& s : r.sources)
    if (s.at("url").get<std::string>().rfind(std::string(kBase) + "/news/", 0) == 0) out.push_back(&s);
  return out;
}

class WhyMovingNewsTest : public ::testing::TestWithParam<Case> {};

TEST_P(WhyMovingNewsTest, CitesTheSessionsHeadlineOrSaysThereIsNone) {
  const Case& c = GetParam();
  const AnswerRecord r = ask(c.at, c.question, c.locale);
  ASSERT_TRUE(r.complete);
  if (std::getenv("VASK_SHOW_ANSWERS")) std::printf("%s\n%s\n", r.content.c_str(), r.sources.dump(1).c_str());
  EXPECT_EQ(r.agent, "why_moving") << r.content;
  EXPECT_NE(r.content.find(c.phrase), std::string::npos) << r.content;
  EXPECT_EQ(r.content.find("no news feed"), std::string::npos) << r.content;
  const auto cited = newsSources(r);
  if (std::string(c.newsId).empty()) {
    EXPECT_TRUE(cited.empty()) << r.sources.dump();
    // The sentence is true: the feed the /news routes serve has no item about the symbol that day.
    market::NewsQuery q;
    q.symbols = {c.symbol};
    q.maxDays = 1;
    for (const auto& n : market::newsFeed(marketAt(c.at), q, c.at))
      EXPECT_NE(market::isoDate(n.date), market::isoDate(market::utcDayOf(c.at))) << n.headline;
    return;
  }
  ASSERT_FALSE(cited.empty()) << r.sources.dump();
  // The first source is the item's own page, and the answer names it as [1] with its headline.
  const std::string url = cited.front()->at("url");
  const std::string id = url.substr(std::string(kBase).size() + 6);
  EXPECT_EQ(id.rfind(c.newsId, 0), 0u) << url;
  EXPECT_EQ(&r.sources.at(0), cited.front()) << "news sources come first, so [1] is the headline";
  const auto item = market::findNews(marketAt(c.at), id, c.at);
  ASSERT_TRUE(item) << id;
  EXPECT_NE(std::find(item->symbols.begin(), item->symbols.end(), c.symbol), item->symbols.end());
  EXPECT_EQ(cited.front()->at("title"), item->headline);
  EXPECT_EQ(cited.front()->at("publisher"), item->publisher);
  EXPECT_EQ(cited.front()->at("publishedAt"), market::isoTimestamp(item->publishedMs));
  EXPECT_NE(r.content.find("1. **" + item->headline + "** — " + item->publisher), std::string::npos) << r.content;
  EXPECT_NE(r.content.find(" UTC [1]"), std::string::npos) << r.content;
}

INSTANTIATE_TEST_SUITE_P(Sessions, WhyMovingNewsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The session's list holds only that symbol's items for the session (and the results it trades on),
// never an older day's mover story.
TEST(WhyMovingNewsToolTest, SessionListKeepsToTheSymbolAndItsSession) {
  const AnswerRecord r = ask(kResultsDay + 9LL * 3600 * 1000, "Why is TSLA down today?", "en");
  const auto cited = newsSources(r);
  ASSERT_FALSE(cited.empty()) << r.content;
  for (const json* s : cited) {
    const std::string url = s->at("url");
    const std::string id = url.substr(std::string(kBase).size() + 6);
    EXPECT_TRUE(id.rfind("20250722-", 0) == 0 || id == "20250721-earnings-e12ef3ff") << id;
    const auto item = market::findNews(marketAt(kResultsDay + 9LL * 3600 * 1000), id, kResultsDay + 9LL * 3600 * 1000);
    ASSERT_TRUE(item) << id;
    EXPECT_NE(std::find(item->symbols.begin(), item->symbols.end(), "TSLA"), item->symbols.end()) << id;
  }
}

}  // namespace
}  // namespace vask::assistant
