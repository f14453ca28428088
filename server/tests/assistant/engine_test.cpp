// The engine end to end over the real simulated market at a fixed instant: frames, real numbers,
// determinism, honest answers, stopping when the client leaves.
#include <gtest/gtest.h>

#include <regex>

#include "assistant/engine.h"
#include "assistant/format.h"
#include "assistant/indicators.h"
#include "assistant/intent.h"
#include "assistant/tools.h"
#include "market/civil_time.h"
#include "market/history.h"
#include "market/technicals.h"

namespace vask::assistant {
namespace {

// 2025-06-18 15:00 UTC: a Wednesday with US markets open.
constexpr std::int64_t kNow = 1750258800000;

// Built once on first use, with a clock that always returns kNow, and shared by every test. Every
// answer and every direct market call in this file therefore reads the same instant and the same
// prices.
const market::MarketEngine& market() {
  static const market::MarketEngine engine(42, [] { return kNow; });
  return engine;
}

// Records frames in order. Once closeAfter frames are held, send refuses by returning false, which
// stands for a client that has gone. With the default SIZE_MAX it accepts everything.
struct Collect final : FrameSink {
  std::vector<json> frames;
  std::size_t closeAfter = SIZE_MAX;
  bool send(const json& frame) override {
    // With closeAfter at 0, the very first frame is refused and nothing is stored.
    if (frames.size() >= closeAfter) return false;
    frames.push_back(frame);
    return true;
  }
};

// Every request gets the same salt and source base URL. The salt affects the tool-call ids, as the
// determinism test shows, and the base URL is the prefix the source checks below expect.
ChatRequest request(const std::string& question, AnswerMode mode = AnswerMode::Fast, const std::string& locale = "en") {
  ChatRequest r;
  r.question = question;
  r.locale = locale;
  r.mode = mode;
  r.salt = "req-1";
  r.sourceBaseUrl = "http://127.0.0.1:8787";
  return r;
}

struct Answer {
  AnswerRecord record;
  std::vector<json> frames;
};

// Builds a fresh Engine with default options for each question over the shared market. It returns
// the stored record together with every frame that was streamed while producing it.
Answer ask(const std::string& question, AnswerMode mode = AnswerMode::Fast, const std::string& locale = "en") {
  const Engine engine(market(), EngineOptions{});
  Collect sink;
  auto record = engine.answer(request(question, mode, locale), sink);
  return {std::move(record), std::move(sink.frames)};
}

// The output of a completed step, parsed back from its preview.
json stepOutput(const json& step) {
  // A long preview ends with a truncation marker after the JSON. Cutting at the last marker leaves
  // text that json::parse accepts. A preview without a marker is parsed whole, and a preview that
  // is not JSON throws.
  std::string preview = step.at("output_preview");
  if (const auto marker = preview.rfind("\n... [truncated:"); marker != std::string::npos) preview.resize(marker);
  return json::parse(preview);
}

// Returns the first recorded step for the tool, or nullptr. Tests that dereference the result
// assume that tool ran.
const json* step(const AnswerRecord& r, const std::string& tool) {
  for (const auto& s : r.toolSteps)
    if (s.at("tool") == tool) return &s;
  return nullptr;
}

// Concatenates only the frames that carry content, in arrival order, which rebuilds the streamed
// answer text.
std::string joinedText(const std::vector<json>& frames) {
  std::string text;
  for (const auto& f : frames)
    if (f.contains("content")) text += f["content"].get<std::string>();
  return text;
}

TEST(EngineTest, EveryToolStepRunsThenCompletesWithAPreviewThatParses) {
  const char* questions[] = {"What's NVDA doing right now?",  "Analyze 0700.HK technicals", "Compare AAPL vs MSFT",
                             "Why is TSLA down today?",       "chart of bitcoin over 1 year", "Top losers today",
                             "How is the energy sector doing?", "How are markets today?"};
  // Each question must finish with at least one recorded tool step.
  for (const char* q : questions) {
    const Answer a = ask(q);
    ASSERT_TRUE(a.record.complete) << q;
    ASSERT_FALSE(a.record.toolSteps.empty()) << q;
    // Acts as a stack of started call ids. A completion must match the most recent start, so one
    // step never begins while another is still open.
    std::vector<std::string> running;
    for (const auto& f : a.frames) {
      if (!f.contains("toolStep")) continue;
      const json& s = f["toolStep"];
      EXPECT_TRUE(s.at("toolCallId").get<std::string>().starts_with("call_")) << q;
      EXPECT_FALSE(s.at("displayName").get<std::string>().empty()) << q;
      // Any status other than running must be completed, and its preview must parse as JSON.
      if (s["status"] == "running") {
        running.push_back(s["toolCallId"]);
      } else {
        EXPECT_EQ(s["status"], "completed") << q << ": " << s.dump();
        ASSERT_FALSE(running.empty()) << q;
        EXPECT_EQ(running.back(), s["toolCallId"]) << "a step completes before the next one starts";
        EXPECT_NO_THROW(stepOutput(s)) << q;
      }
    }
    // Each step streams exactly one running frame, so the count of starts equals the count of
    // recorded steps.
    EXPECT_EQ(running.size(), a.record.toolSteps.size()) << q;
    // The streamed text pieces must join to exactly the stored content.
    EXPECT_EQ(joinedText(a.frames), a.record.content) << q;
  }
}

TEST(EngineTest, QuoteStepsCarryTheMarketsOwnNumbers) {
  const Answer a = ask("What's NVDA doing right now?");
  const market::Asset& nvda = *market().find("NVDA");
  // This is the reference quote, read directly from the market at the same instant the engine
  // uses.
  const market::Quote q = market().quoteAt(nvda, kNow);
  const json quote = stepOutput(*step(a.record, "get_realtime_quote"));
  // The tool reports price and change rounded to two decimals, so the reference is rounded the
  // same way before exact comparison.
  EXPECT_DOUBLE_EQ(quote["price"].get<double>(), roundTo(q.price, 2));
  EXPECT_DOUBLE_EQ(quote["changePercent"].get<double>(), roundTo(q.changePercent, 2));
  EXPECT_EQ(quote["marketState"], "REGULAR");
  // The text quotes the same price, formatted.
  EXPECT_NE(a.record.content.find(price(quote["price"].get<double>(), "USD", 2)), std::string::npos) << a.record.content;

  const json bars = stepOutput(*step(a.record, "get_historical_bars"));
  // The bars step must match daily bars from 30 UTC days before kNow's day up to the day after it,
  // read at kNow. Its last close and session count are compared against them.
  const auto expected = market().dailyBarsAt(nvda, market::utcDayOf(kNow) - 30, market::utcDayOf(kNow) + 1, kNow);
  EXPECT_DOUBLE_EQ(bars["summary"]["lastClose"].get<double>(), roundTo(expected.back().close, 2));
  EXPECT_EQ(bars["summary"]["sessions"].get<std::size_t>(), expected.size());
  // The chart is drawn from the same bars.
  ASSERT_TRUE(a.record.chartData.is_object());
  // The chart carries one bar per session of those same daily bars.
  EXPECT_EQ(a.record.chartData["bars"].size(), expected.size());
}

TEST(EngineTest, MarketWideStepsAgreeWithTheMarketsRankings) {
  const Answer movers = ask("Top gainers today");
  // The movers universe is US equities only. The tool's gainers and breadth must equal topMovers
  // with five entries and breadthOf over this same set.
  const auto usStocks = market().quotesWhereAt(
      [](const market::Asset& a) { return a.assetClass == market::AssetClass::Equity && a.region == market::Region::UnitedStates; },
      kNow);
  const auto ranked = market::topMovers(usStocks, 5);
  const json out = stepOutput(*step(movers.record, "get_stock_movers"));
  ASSERT_EQ(out["movers"].size(), ranked.gainers.size());
  for (std::size_t i = 0; i < ranked.gainers.size(); ++i) {
    // The order must match as well as the membership, and each ranked symbol must also be named in
    // the text.
    EXPECT_EQ(out["movers"][i]["symbol"], ranked.gainers[i].asset->symbol);
    EXPECT_NE(movers.record.content.find(ranked.gainers[i].asset->symbol), std::string::npos);
  }
  EXPECT_EQ(out["breadth"]["advancers"], market::breadthOf(usStocks).advancers);

  const Answer sector = ask("How is the energy sector doing?");
  const json s = stepOutput(*step(sector.record, "get_sector_performance"));
  // The tolerance of 0.006 allows for the tool rounding the sector average to two decimals.
  for (const auto& change : market::sectorChanges(usStocks))
    if (change.sector == "Energy") EXPECT_NEAR(s["averageChangePercent"].get<double>(), change.averageChangePercent, 0.006);
}

TEST(EngineTest, ComparisonsAndTechnicalsAreComputedFromTheSameCloses) {
  const Answer a = ask("Compare AAPL vs MSFT over 3 months");
  const json out = stepOutput(*step(a.record, "get_compare_stocks"));
  ASSERT_EQ(out["rows"].size(), 2u);
  for (const auto& row : out["rows"]) {
    const market::Asset& asset = *market().find(row["symbol"].get<std::string>());
    // The period is read back from the tool's own range label. The check therefore uses whatever
    // period the engine picked for "over 3 months".
    const auto closes = closeSeries(market(), asset, *market::parsePeriod(out["range"].get<std::string>()), kNow).closes;
    EXPECT_NEAR(row["metrics"]["periodReturn"].get<double>(), *changePercent(closes), 0.006);
    EXPECT_NEAR(row["metrics"]["price"].get<double>(), market().quoteAt(asset, kNow).price, 0.006);
  }
  // A two-asset comparison carries three charts, and the first is of type comparison.
  EXPECT_EQ(a.record.chartData["charts"].size(), 3u);
  EXPECT_EQ(a.record.chartData["charts"][0]["type"], "comparison");

  const Answer t = ask("Analyze NVDA technicals");
  const json tech = stepOutput(*step(t.record, "get_technical_summary"));
  // SMA 20 and RSI 14 are recomputed from a 420-day close series. The RSI check allows a wider
  // tolerance than the average.
  const auto closes = closeSeries(market(), *market().find("NVDA"), market::periodOfDays(420), kNow).closes;
  EXPECT_NEAR(tech["sma20"].get<double>(), *simpleMovingAverage(closes, 20), 0.006);
  EXPECT_NEAR(tech["rsi14"].get<double>(), *relativeStrengthIndex(closes, 14), 0.06);
  // The asset panel's summary: the same RSI, MACD and bands, to the rounding.
  const market::TechnicalSummary panel = market::technicalSummary(market(), *market().find("NVDA"), kNow);
  EXPECT_NEAR(tech["rsi14"].get<double>(), *panel.rsi, 0.05);
  EXPECT_NEAR(tech["macd"]["histogram"].get<double>(), panel.macd->histogram, 0.00006);
  EXPECT_NEAR(tech["bollinger"]["upper"].get<double>(), panel.bands->upper, 0.006);
  // bandPosition labels the panel price against the bands, and the tool must give the same label.
  EXPECT_EQ(tech["bollinger"]["position"], market::bandPosition(*panel.bands, panel.price));
}

TEST(EngineTest, EveryAnswerGivesAPeriodTheSameChange) {
  // Asked three ways within the same minute, NVDA's month must read the same.
  const json bars = stepOutput(*step(ask("Show me NVDA over the last month").record, "get_historical_bars"));
  const json tech = stepOutput(*step(ask("Analyze NVDA technicals").record, "get_technical_summary"));
  const json cmp = stepOutput(*step(ask("Compare NVDA vs AMD over 1 month").record, "get_compare_stocks"));
  const market::Asset& nvda = *market().find("NVDA");
  // The reference month change comes from market::periodChange over the 1M period. Bars,
  // technicals and comparison must each agree with it to within 0.005.
  const double month = market::periodChange(market(), nvda, *market::parsePeriod("1M"), kNow).changePercent;
  // "the last month" must be read as the 1M range.
  EXPECT_EQ(bars["range"], "1M");
  EXPECT_NEAR(bars["summary"]["changePercent"].get<double>(), month, 0.005);
  EXPECT_NEAR(tech["return1m"].get<double>(), month, 0.005);
  for (const auto& row : cmp["rows"])
    if (row["symbol"] == "NVDA") EXPECT_NEAR(row["metrics"]["periodReturn"].get<double>(), month, 0.005);
  // The range and the 52-week figures are the quote's.
  const market::Quote q = market().quoteAt(nvda, kNow);
  EXPECT_NEAR(tech["week52High"].get<double>(), q.week52High, 0.005);
  EXPECT_NEAR(tech["week52Low"].get<double>(), q.week52Low, 0.005);
  // The last bar's close must equal the live quote price, so the bars end at the current instant.
  EXPECT_NEAR(bars["summary"]["lastClose"].get<double>(), q.price, 0.005);
}

TEST(EngineTest, TheSameQuestionAtTheSameInstantGivesTheSameFrames) {
  // Two fresh engines answer at the same instant with the same salt. Their frame sequences must be
  // identical, element by element.
  const Answer first = ask("Why is TSLA down today?");
  const Answer second = ask("Why is TSLA down today?");
  EXPECT_EQ(first.frames, second.frames);

  // A different request changes the tool-call ids and nothing else.
  const Engine engine(market(), EngineOptions{});
  Collect other;
  ChatRequest r = request("Why is TSLA down today?");
  // Only the salt changes here. frames[1] is the first tool step, because the processing frame
  // comes first in the protocol order tested below.
  r.salt = "req-2";
  engine.answer(r, other);
  ASSERT_EQ(other.frames.size(), first.frames.size());
  EXPECT_NE(other.frames[1]["toolStep"]["toolCallId"], first.frames[1]["toolStep"]["toolCallId"]);
  // The salt changes the call id, but the answer text stays exactly the same.
  EXPECT_EQ(joinedText(other.frames), joinedText(first.frames));
}

TEST(EngineTest, FramesArriveInProtocolOrder) {
  const Answer a = ask("What's NVDA doing right now?");
  // Each frame is classed by the key it carries, tested in this order. Frames with none of these
  // keys fall back to their type field, or to "?" when that is missing.
  auto kind = [](const json& f) -> std::string {
    if (f.contains("toolStep")) return "step";
    if (f.contains("content")) return "text";
    if (f.contains("chartData")) return "chart";
    if (f.contains("structuredMetadata")) return "metadata";
    return f.value("type", "?");
  };
  std::vector<std::string> kinds;
  // Runs of equal kinds collapse into one entry, so many text frames count as a single "text".
  for (const auto& f : a.frames)
    if (kinds.empty() || kinds.back() != kind(f)) kinds.push_back(kind(f));
  // This is the full order. A missing, extra or misplaced kind fails the comparison.
  const std::vector<std::string> expected = {"processing", "step",        "text",      "chart", "sources",
                                             "metadata",   "cta",         "suggestions", "disclaimer"};
  EXPECT_EQ(kinds, expected);
  // The disclaimer frame is last, and its text equals the stored disclaimer's.
  EXPECT_EQ(a.frames.back()["text"], a.record.disclaimer["text"]);
  EXPECT_EQ(a.record.sources[0]["url"], "http://127.0.0.1:8787/stocks/quote/NVDA");
  EXPECT_EQ(a.record.metadata["confidence"], "HIGH");
  // The call-to-action carries both an English and a Spanish label, plus the symbol to open.
  EXPECT_EQ(a.record.cta, (json{{"action", "open_asset"}, {"label", "Open NVDA"}, {"labelEs", "Abrir NVDA"}, {"symbol", "NVDA"}}));
}

TEST(EngineTest, AnUnknownQuestionGetsAnHonestAnswerAboutWhatItCanDo) {
  struct Case {
    const char* question;
    const char* opening;
  };
  // Three ways a question can fail: no intent at all, a ticker outside the universe, and a topic
  // the data lacks. Each answer must run no tools and open with its own sentence. It must also
  // list what the assistant can do, report LOW confidence under agent "unknown", and still offer
  // suggestions.
  const Case cases[] = {
      {"What's the weather in Paris?", "I couldn't match that question to the market data I work with."},
      {"Tell me about HOOD", "I couldn't find **HOOD** in the market universe I cover"},
      {"any options flow lately?", "I don't have options data in Vask's local market data"},
  };
  for (const auto& c : cases) {
    const Answer a = ask(c.question);
    EXPECT_TRUE(a.record.toolSteps.empty()) << c.question;
    EXPECT_TRUE(a.record.content.starts_with(c.opening)) << a.record.content;
    EXPECT_NE(a.record.content.find("You can ask me for"), std::string::npos);
    EXPECT_EQ(a.record.metadata["confidence"], "LOW");
    EXPECT_EQ(a.record.agent, "unknown");
    EXPECT_FALSE(a.record.suggestions.empty());
  }
  // A question about a topic the data lacks, on a known asset, says so and answers from prices.
  const Answer dividend = ask("What's AAPL's dividend?");
  EXPECT_TRUE(dividend.record.content.starts_with("_I don't have dividends")) << dividend.record.content;
  EXPECT_NE(step(dividend.record, "get_realtime_quote"), nullptr);
}

TEST(EngineTest, EveryWelcomeStarterGetsASourcedAnswer) {
  struct Case {
    const char* question;
    const char* agent;
    const char* tool;
  };
  // The welcome screen's starter questions. Each must route to the named agent and run the named
  // tool, without LOW confidence.
  const Case cases[] = {
      {"What's NVDA doing right now?", "quote", "get_realtime_quote"},
      {"Analyze NVDA fundamentals and technicals", "analysis", "get_technical_summary"},
      {"Compare TSLA vs RIVN over 6 months", "compare", "get_compare_stocks"},
      {"Latest news and sentiment on $SPY", "news", "get_news_for_ticker"},
      {"Recent insider trades and 10-Q for META", "filings", "get_insider_trades"},
      {"FOMC outlook and yield curve right now", "macro", "get_yield_curve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const Answer a = ask(c.question);
    EXPECT_EQ(a.record.agent, c.agent);
    EXPECT_NE(step(a.record, c.tool), nullptr);
    EXPECT_NE(a.record.metadata["confidence"], "LOW");
    ASSERT_FALSE(a.record.sources.empty());
    // Every source must link to a page on this server and have a title. Its publisher must be
    // non-empty and must not be the server host, and it must carry a publication time.
    for (const auto& src : a.record.sources) {
      // Every source is a page of this server with a title, a named publisher and, for documents, a time.
      EXPECT_TRUE(src["url"].get<std::string>().starts_with("http://127.0.0.1:8787/")) << src;
      EXPECT_FALSE(src["title"].get<std::string>().empty()) << src;
      const std::string publisher = src.value("publisher", "");
      EXPECT_FALSE(publisher.empty()) << src;
      EXPECT_EQ(publisher.find("127.0.0.1"), std::string::npos) << src;
      EXPECT_FALSE(src.value("publishedAt", "").empty()) << src;
    }
  }
  // The filings answer names the latest 10-Q and links the filings; the news answer links its headlines.
  const Answer filings = ask("Recent insider trades and 10-Q for META");
  EXPECT_NE(filings.record.content.find("**10-Q quarterly report** for the period ended"), std::string::npos) << filings.record.content;
  bool archive = false;
  // At least one filings source must link into the filings archive path.
  for (const auto& src : filings.record.sources) archive = archive || src["url"].get<std::string>().find("/Archives/edgar/data/") != std::string::npos;
  EXPECT_TRUE(archive);
  const Answer news = ask("Latest news and sentiment on $SPY");
  // The first news source must be a news page on this server and carry a publication time.
  EXPECT_TRUE(news.record.sources[0]["url"].get<std::string>().starts_with("http://127.0.0.1:8787/news/"));
  EXPECT_TRUE(news.record.sources[0].contains("publishedAt"));
}

TEST(EngineTest, AnswersAndChipsSpeakTheRequestLanguage) {
  struct Case {
    const char* locale;
    const char* question;
    const char* said;     // a phrase of the analyst's own in that language
    const char* notSaid;  // its English counterpart
  };
  // Each case pairs a phrase expected in the local answer with its English counterpart, which must
  // be absent.
  const Case cases[] = {
      {"es-ES", "¿Qué hace NVDA ahora mismo?", " cotiza a ", " is at "},
      {"de", "Was macht NVDA gerade?", " steht bei ", " is at "},
      {"fr", "Que fait NVDA en ce moment ?", " est à ", " is at "},
      {"es", "Noticias y sentimiento recientes de $SPY", "Últimos titulares", "Latest headlines"},
      {"de", "Neueste Nachrichten und Stimmung zu $SPY", "Neueste Schlagzeilen", "Latest headlines"},
      {"fr", "Dernières actualités et sentiment sur $SPY", "Derniers titres", "Latest headlines"},
      {"es", "Operaciones de insider y 10-Q recientes de META", "Presentaciones recientes", "Recent SEC filings"},
      {"de", "Insider-Geschäfte und 10-Q von META", "Aktuelle SEC-Meldungen", "Recent SEC filings"},
      {"fr", "Transactions insider et 10-Q de META", "Dépôts récents", "Recent SEC filings"},
      {"es", "Perspectivas del FOMC y curva de tipos", "Curva de rendimientos", "Treasury yield curve"},
      {"de", "FOMC-Ausblick und Zinskurve", "US-Zinskurve", "Treasury yield curve"},
      {"fr", "Perspectives du FOMC et courbe des taux", "Courbe des taux", "Treasury yield curve"},
      {"es", "¿Qué tiempo hace en París?", "Puedes pedirme", "You can ask me for"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.question);
    const Answer a = ask(c.question, AnswerMode::Fast, c.locale);
    EXPECT_NE(a.record.content.find(c.said), std::string::npos) << a.record.content;
    EXPECT_EQ(a.record.content.find(c.notSaid), std::string::npos) << a.record.content;
    // The follow-up chips are in the same language as the answer, never the English ones.
    const Answer english = ask(c.question, AnswerMode::Fast, "en");
    ASSERT_FALSE(a.record.suggestions.empty());
    for (const auto& chip : a.record.suggestions)
      EXPECT_EQ(std::find(english.record.suggestions.begin(), english.record.suggestions.end(), chip), english.record.suggestions.end())
          << chip;
  }
}

TEST(EngineTest, EveryAnswerTypeIsWrittenWhollyInTheRequestLanguage) {
  struct Case {
    const char* locale;
    const char* question;
    const char* said;  // a sentence part of the analyst's own in that language
  };
  // The cases cover every answer type in Spanish, German and French, each with a fragment of
  // wording expected in the local text.
  const Case cases[] = {
      {"es", "Analiza los técnicos de NVDA", "**Conclusión:**"},
      {"de", "Analysiere die Technik von NVDA", "**Fazit:**"},
      {"fr", "Analyse technique de NVDA", "**À retenir :**"},
      {"es", "¿Por qué se mueve TSLA hoy?", "Esto es lo que dicen los datos de mercado"},
      {"de", "Warum bewegt sich TSLA heute?", "Das sagen die Marktdaten"},
      {"fr", "Pourquoi TSLA bouge aujourd'hui ?", "Voici ce que disent les données de marché"},
      {"es", "Gráfico de AAPL en 6 meses", "- **Rango:** mínimo "},
      {"de", "Chart von AAPL über 6 Monate", "- **Spanne:** Tief "},
      {"fr", "Graphique de AAPL sur 6 mois", "- **Fourchette :** plus bas "},
      {"es", "Compara AAPL vs MSFT en 6 meses", "Los rendimientos diarios de AAPL y MSFT"},
      {"de", "Vergleiche AAPL und MSFT über 6 Monate", "Die Tagesrenditen von AAPL und MSFT"},
      {"fr", "Compare AAPL et MSFT sur 6 mois", "Les rendements quotidiens de AAPL et MSFT"},
      {"es", "Mayores subidas de hoy", "**Mayores movimientos — acciones de EE. UU.**"},
      {"de", "Größte Gewinner heute", "**Größte Bewegungen — US-Aktien**"},
      {"fr", "Plus fortes hausses du jour", "**Plus fortes variations — actions américaines**"},
      {"es", "¿Cómo va el sector tecnológico?", " acciones de EE. UU. ("},
      {"de", "Wie läuft der Technologiesektor?", " US-Aktien ("},
      {"fr", "Comment se porte le secteur technologique ?", " actions américaines ("},
      {"es", "¿Cómo van los mercados hoy?", "**Mercados ahora**"},
      {"de", "Wie laufen die Märkte heute?", "**Märkte jetzt**"},
      {"fr", "Comment vont les marchés aujourd'hui ?", "**Marchés en ce moment**"},
      {"es", "Perspectivas del FOMC y curva de tipos", "Ventas minoristas (mensual)"},
      {"de", "FOMC-Ausblick und Zinskurve", "Einzelhandelsumsätze (M/M)"},
      {"fr", "Perspectives du FOMC et courbe des taux", "Ventes au détail (sur un mois)"},
  };
  // Phrases of the English answers; none may be left in another language's answer.
  const char* english[] = {" is at ",        "Here is",        " over the last ", "Takeaway",     "Market backdrop",
                           "Top movers",     " advancing",     "Markets right now", " leads (",   " lags",
                           "Breadth",        "**Price:**",     "Trend and momentum", "Support near", "Daily returns",
                           "Leader:",        " today",         "Moves are measured", "Volatility (ann.)", "**Range:**",
                           " stocks average", "(MoM)",         "(YoY)",           "Retail Sales", " did better"};
  // Percentages take a decimal comma and a no-break space before the sign; no price is written "$162.35".
  const std::regex localPercent("[0-9],[0-9]+\xC2\xA0%");
  // Matches a dot-decimal percentage such as 1.23% or a dollar sign followed by a digit. Either
  // one means an English-format number reached a non-English answer.
  const std::regex englishNumber("[0-9]\\.[0-9]+%|\\$[0-9]");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.question);
    const std::string text = ask(c.question, AnswerMode::Fast, c.locale).record.content;
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    // Not one of the English phrases may appear in the local answer.
    for (const char* phrase : english) EXPECT_EQ(text.find(phrase), std::string::npos) << phrase << "\n" << text;
    // At least one percentage must be written in the local format.
    EXPECT_TRUE(std::regex_search(text, localPercent)) << text;
    EXPECT_FALSE(std::regex_search(text, englishNumber)) << text;
  }
}

TEST(EngineTest, TranslatedFollowUpChipsAskWhatTheEnglishOnesAsk) {
  // A chip is sent back as the next question: in every language it must read as the same request.
  static const SymbolFinder finder(market().universe());
  // Runs the same parse-and-understand path a chip would take if sent back as a question, with no
  // chat history.
  const auto read = [](const std::string& q) { return understand(parseQuestion(q), {}, finder); };
  const char* questions[] = {"What's NVDA doing right now?", "Analyze TSLA", "Why is AAPL down today?", "Chart MSFT over 6 months",
                             "Top movers today", "How is the tech sector doing?", "How are markets today?",
                             "Latest news and sentiment on $SPY", "Recent insider trades and 10-Q for META",
                             "FOMC outlook and yield curve right now"};
  for (const char* q : questions) {
    // English chips are the reference. Local chips are matched by position, so the count and the
    // order must agree across languages.
    const std::vector<std::string> english = ask(q).record.suggestions;
    for (const char* locale : {"es", "de", "fr"}) {
      const std::vector<std::string> chips = ask(q, AnswerMode::Fast, locale).record.suggestions;
      ASSERT_EQ(chips.size(), english.size()) << q << " " << locale;
      for (std::size_t i = 0; i < chips.size(); ++i) {
        SCOPED_TRACE(chips[i] + " / " + english[i]);
        // Chips count as the same request when their intent, symbols and sector are equal, however
        // the wording differs.
        const Understanding local = read(chips[i]), original = read(english[i]);
        EXPECT_EQ(intentName(local.intent), intentName(original.intent));
        EXPECT_EQ(local.symbols, original.symbols);
        EXPECT_EQ(local.sector, original.sector);
      }
    }
  }
}

TEST(EngineTest, TheAnalystDescribesOnlyWhatItSends) {
  // Charts travel as data the client may or may not draw: the text never describes one.
  for (const char* q : {"Chart bitcoin over the last year", "Show me NVDA over the last month", "What's AAPL doing right now?"}) {
    const Answer a = ask(q);
    for (const char* phrase : {"chart shows", "The chart", "candles", "see the chart"})
      EXPECT_EQ(a.record.content.find(phrase), std::string::npos) << q << ": " << a.record.content;
  }
}

TEST(EngineTest, YieldsMoveInBasisPoints) {
  // A single yield quote states its move in bp. The macro answer puts bp inside a table cell,
  // which is why the check looks for " bp |".
  const Answer tnx = ask("What's the 10-year yield ^TNX doing?");
  EXPECT_NE(tnx.record.content.find(" bp"), std::string::npos) << tnx.record.content;
  const Answer macro = ask("FOMC outlook and yield curve right now");
  EXPECT_NE(macro.record.content.find(" bp |"), std::string::npos) << macro.record.content;
}

TEST(EngineTest, WorstRanksThreeOrMoreAssets) {
  // With two assets, neither "worst" nor "best " may appear. Adding a third asset brings "worst"
  // into the text.
  const Answer two = ask("Compare AAPL vs MSFT over 3 months");
  EXPECT_EQ(two.record.content.find("worst"), std::string::npos) << two.record.content;
  EXPECT_EQ(two.record.content.find("best "), std::string::npos) << two.record.content;
  const Answer three = ask("Compare AAPL vs MSFT vs NVDA over 3 months");
  EXPECT_NE(three.record.content.find("worst"), std::string::npos) << three.record.content;
}

TEST(EngineTest, StopsAtOnceWhenTheClientLeaves) {
  const Engine engine(market(), EngineOptions{});
  // The stream is cut at several depths. Every cut must leave the record marked incomplete.
  for (std::size_t after : {0u, 1u, 4u, 12u}) {
    Collect sink;
    sink.closeAfter = after;
    const AnswerRecord r = engine.answer(request("Compare AAPL vs MSFT"), sink);
    EXPECT_FALSE(r.complete) << after;
    // Collect holds at most closeAfter frames, so an equal count shows the engine sent at least
    // that many before it was refused.
    EXPECT_EQ(sink.frames.size(), after);
  }
}

TEST(EngineTest, AStoredAnswerReplaysAsTheSameStream) {
  const Answer a = ask("How are markets today?");
  // The record is passed through toJson and fromJson before it is replayed.
  const AnswerRecord stored = AnswerRecord::fromJson([&] {
    json j = a.record.toJson();
    return j;
  }());
  const Engine engine(market(), EngineOptions{});
  Collect replayed;
  // replay must report success for a record built from the stored JSON.
  ASSERT_TRUE(engine.replay(stored, replayed));
  // Running steps are not repeated; everything else is.
  std::vector<json> original;
  // Replay leaves out running step frames. Every other frame must match the original, in order and
  // in content.
  for (const auto& f : a.frames)
    if (!(f.contains("toolStep") && f["toolStep"]["status"] == "running")) original.push_back(f);
  EXPECT_EQ(replayed.frames, original);
}

TEST(EngineTest, DeepResearchWritesASectionedReportWithMoreTools) {
  const Answer fast = ask("Analyze NVDA");
  // Deep research on a bare ticker must run more tools than the fast analysis and mark its mode as
  // deep_research.
  const Answer deep = ask("NVDA", AnswerMode::DeepResearch);
  EXPECT_GT(deep.record.toolSteps.size(), fast.record.toolSteps.size());
  EXPECT_EQ(deep.record.metadata["mode"], "deep_research");
  // The report must contain each of these headings, from the title down to what to watch.
  for (const char* heading : {"# NVIDIA Corporation (NVDA)", "## Relative performance", "## Market backdrop", "## What to watch"})
    EXPECT_NE(deep.record.content.find(heading), std::string::npos) << heading;
}

}  // namespace
}  // namespace vask::assistant
