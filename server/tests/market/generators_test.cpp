// The news, filings, insider trades and macro calendar agree with the prices
// they describe and with each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "filings.h"
#include "insiders.h"
#include "macro_calendar.h"
#include "market_engine.h"
#include "news.h"
#include "test_clock.h"

namespace vask::market {
namespace {

using testing::date;
using testing::utcMillis;

// Sits between the 19:00 and 21:00 UTC instants that the publishing test compares on the same day.
const std::int64_t kAt = utcMillis(2026, 3, 11, 19, 30);  // Wednesday, New York afternoon

// One engine is built once for the whole file, with its clock pinned to kAt, so every generator
// reads the same prices.
const MarketEngine& market() {
  static const MarketEngine m(42, [] { return kAt; });
  return m;
}

// Asks for a one-day range. The EXPECT flags a day with no bar or with several, and a default Bar
// comes back when there is none so the caller's checks still run.
Bar barOn(const Asset& a, CivilDay d) {
  const auto bars = market().dailyBarsAt(a, d, d, kAt);
  EXPECT_EQ(bars.size(), 1u) << a.symbol << " " << isoDate(d);
  return bars.empty() ? Bar{} : bars.front();
}

double previousClose(const Asset& a, CivilDay d) {
  // Twelve days back is wide enough to reach the prior session across a weekend plus holidays. The
  // second-to-last bar is that session, and the result is 0 when fewer than two bars come back.
  const auto bars = market().dailyBarsAt(a, d - 12, d, kAt);
  return bars.size() >= 2 ? bars[bars.size() - 2].close : 0;
}

// Reads up to 400 items over 45 days before kAt. Each item must have a unique id, be published no
// later than kAt, carry a publisher and have a sentiment in [−1, 1].
TEST(News, EveryHeadlineDescribesWhatTheBarsShow) {
  NewsQuery q;
  q.limit = 400;
  q.maxDays = 45;
  const auto items = newsFeed(market(), q, kAt);
  std::map<std::string, int> kinds;
  std::set<std::string> ids;
  for (const NewsItem& n : items) {
    SCOPED_TRACE(n.id + " " + n.headline);
    kinds[n.kind]++;
    EXPECT_TRUE(ids.insert(n.id).second) << "ids are unique";
    EXPECT_LE(n.publishedMs, kAt);
    EXPECT_FALSE(n.publisher.empty());
    EXPECT_GE(n.sentimentScore, -1);
    EXPECT_LE(n.sentimentScore, 1);
    ASSERT_FALSE(n.symbols.empty());
    const Asset& a = *market().find(n.symbols.front());
    if (n.kind == "mover" || n.kind == "crypto" || n.kind == "wrap") {
      // The stated move is the session's close against the close before, published after it.
      const Bar bar = barOn(a, n.date);
      EXPECT_TRUE(bar.complete);
      EXPECT_GE(n.publishedMs, a.venue->sessionOn(n.date).closeMs);
      const double change = 100 * (bar.close / previousClose(a, n.date) - 1);
      char stated[32];
      // Wrap headlines state the move to two decimals and the other kinds to one. A −1.234% move
      // must therefore appear as "1.23%" or "1.2%", and its direction comes from the wording
      // instead.
      std::snprintf(stated, sizeof stated, n.kind == "wrap" ? "%.2f%%" : "%.1f%%", std::abs(change));
      EXPECT_NE(n.headline.find(stated), std::string::npos) << change;
      const bool saysUp = n.headline.find(" rises ") != std::string::npos || n.headline.find(" jumps ") != std::string::npos ||
                          n.headline.find(" edges up ") != std::string::npos || n.headline.find(", up ") != std::string::npos;
      EXPECT_EQ(saysUp, change > 0) << change;
      EXPECT_EQ(n.sentimentScore > 0, change > 0);
      // A headline naming results must sit on an earnings shock, and one saying "after a/an" must
      // sit on a news shock, both on the item's own date.
      if (n.headline.find(" results") != std::string::npos) EXPECT_EQ(market().shockOn(a, n.date).kind, ShockKind::Earnings);
      if (n.headline.find(" after an ") != std::string::npos || n.headline.find(" after a ") != std::string::npos)
        EXPECT_EQ(market().shockOn(a, n.date).kind, ShockKind::News);
    }
    if (n.kind == "catalyst") {
      const Shock s = market().shockOn(a, n.date);
      EXPECT_EQ(s.kind, ShockKind::News);
      EXPECT_EQ(n.sentimentScore > 0, s.logMove > 0);
    }
    if (n.kind == "earnings") {
      // Beating estimates lifts the stock on the session that trades the report.
      const bool beat = n.headline.find("beating") != std::string::npos;
      const bool miss = n.headline.find("missing") != std::string::npos;
      double reaction = 0;
      // Scans the item's date and the next four days for the first earnings shock. The loop stops
      // once reaction is non-zero, and reaction stays 0 when none is found, which fails a beat or
      // miss.
      for (int k = 0; k <= 4 && reaction == 0; ++k) {
        const Shock s = market().shockOn(a, n.date + k);
        if (s.kind == ShockKind::Earnings) reaction = s.logMove;
      }
      if (beat) EXPECT_GT(reaction, 0);
      if (miss) EXPECT_LT(reaction, 0);
    }
    // Every item can be found again by its id.
    const auto again = findNews(market(), n.id, kAt);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->headline, n.headline);
  }
  // Each of the six kinds must appear at least once in the 45-day feed.
  for (const char* kind : {"mover", "wrap", "earnings", "catalyst", "crypto", "macro"}) EXPECT_GT(kinds[kind], 0) << kind;
}

TEST(News, NothingIsPublishedBeforeItHappens) {
  // Before the US close the day has no wrap and no movers; after it, it does.
  const CivilDay d = date(2026, 3, 11);
  // Collects the kinds published for 2026-03-11 as seen from the given instant.
  auto kindsAt = [&](std::int64_t at) {
    std::set<std::string> kinds;
    for (const auto& n : newsOfDay(market(), d, at)) kinds.insert(n.kind);
    return kinds;
  };
  EXPECT_FALSE(kindsAt(utcMillis(2026, 3, 11, 19, 0)).contains("wrap"));
  EXPECT_TRUE(kindsAt(utcMillis(2026, 3, 11, 21, 0)).contains("wrap"));
  EXPECT_TRUE(kindsAt(utcMillis(2026, 3, 11, 21, 0)).contains("mover"));
}

// Checks five symbols from 2025-09-01 to kAt. A trade's price must lie within that day's bar.
// Filing is after the trade, by at most 4 calendar days, because two business days can span a
// weekend (a Thursday trade filed on Monday is +4), and never later than kAt's day. Value must be
// shares × price within a cent.
TEST(Insiders, TradesArePricedInsideTheirSessionAndFiledWithinTwoBusinessDays) {
  int trades = 0;
  std::set<char> codes;
  for (const char* symbol : {"META", "AAPL", "NVDA", "RIVN", "KO"}) {
    const Asset& a = *market().find(symbol);
    for (const InsiderTrade& t : insiderTrades(market(), a, date(2025, 9, 1), date(2026, 3, 11), kAt)) {
      SCOPED_TRACE(std::string(symbol) + " " + t.insider.name + " " + isoDate(t.date));
      const Bar bar = barOn(a, t.date);
      EXPECT_GE(t.price, bar.low);
      EXPECT_LE(t.price, bar.high);
      EXPECT_GT(t.filedDate, t.date);
      EXPECT_LE(t.filedDate, t.date + 4);
      EXPECT_LE(t.filedDate, utcDayOf(kAt));
      EXPECT_GT(t.shares, 0);
      EXPECT_NEAR(t.value, t.shares * t.price, 0.01);
      EXPECT_TRUE(std::regex_match(t.accessionNo, std::regex(R"(\d{10}-\d{2}-\d{6})")));
      codes.insert(t.code);
      ++trades;
    }
  }
  EXPECT_GT(trades, 50);
  // All four transaction codes must occur across the five symbols, and no other code may appear.
  EXPECT_EQ(codes, (std::set<char>{'A', 'D', 'P', 'S'}));
}

// Checks every filing for META. Accession numbers must be well formed and unique, the CIK must
// match companyCik, and filed dates must not increase from one entry to the next, so the list runs
// newest first.
TEST(Filings, FollowTheResultsAndTheInsiders) {
  const Asset& meta = *market().find("META");
  const auto filings = filingsOf(market(), meta, date(2025, 1, 1), date(2026, 3, 11), kAt);
  std::map<std::string, int> forms;
  std::set<std::string> accessions;
  for (std::size_t i = 0; i < filings.size(); ++i) {
    const Filing& f = filings[i];
    SCOPED_TRACE(f.form + " " + f.accessionNo);
    forms[f.form]++;
    EXPECT_TRUE(std::regex_match(f.accessionNo, std::regex(R"(\d{10}-\d{2}-\d{6})")));
    EXPECT_TRUE(accessions.insert(f.accessionNo).second);
    EXPECT_EQ(f.cik, companyCik(meta));
    if (i > 0) EXPECT_LE(f.filedDate, filings[i - 1].filedDate);
    EXPECT_TRUE(std::regex_match(filingIndexPath(f), std::regex(R"(/Archives/edgar/data/[1-9]\d*/\d{18}/\d{10}-\d{2}-\d{6}-index\.htm)")));
    if (f.form == "10-Q" || f.form == "10-K") {
      // A periodic report covers a quarter that has ended, filed after it.
      ASSERT_TRUE(f.reportDate);
      EXPECT_LT(*f.reportDate, f.filedDate);
      // The day after the report date must be the 1st of January, April, July or October, since
      // (month − 1) % 3 == 0 only for months 1, 4, 7 and 10. For example, 2025-09-30 + 1 is
      // 2025-10-01, and (10 − 1) % 3 = 0.
      const YearMonthDay end = civilFromDays(*f.reportDate + 1);
      EXPECT_EQ(end.day, 1u);
      EXPECT_EQ((end.month - 1) % 3, 0u);
    }
    const auto found = findFiling(market(), meta, f.accessionNo, kAt);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->form, f.form);
  }
  // Over about fourteen months META must have at least three quarterly reports, one annual, four
  // 8-Ks and five Form 4s.
  EXPECT_GE(forms["10-Q"], 3);
  EXPECT_GE(forms["10-K"], 1);
  EXPECT_GE(forms["8-K"], 4);
  EXPECT_GE(forms["4"], 5);
  // Funds, indices and foreign listings file nothing here.
  EXPECT_TRUE(filingsOf(market(), *market().find("SPY"), date(2025, 1, 1), date(2026, 3, 11), kAt).empty());
  EXPECT_TRUE(filingsOf(market(), *market().find("SAP.XETRA"), date(2025, 1, 1), date(2026, 3, 11), kAt).empty());
}

TEST(MacroCalendar, ReleasesChainAndShowActualsOnlyOnceOut) {
  const MacroCalendar calendar(42);
  // Covers one year around kAt. Each event needs previous and forecast, and actual is present
  // exactly when the release time is at or before kAt.
  const auto events = calendar.events(utcMillis(2025, 6, 1), utcMillis(2026, 6, 1), kAt);
  std::map<std::string, const MacroEvent*> lastOf;
  int released = 0, upcoming = 0;
  for (const MacroEvent& e : events) {
    SCOPED_TRACE(e.id + " " + e.name + " " + e.period);
    EXPECT_TRUE(e.previous && e.forecast);
    EXPECT_EQ(e.actual.has_value(), e.timeMs <= kAt);
    (e.actual ? released : upcoming)++;
    // "previous" is the figure the release before gave.
    const std::string indicator = e.id.substr(0, e.id.rfind('-'));
    if (auto it = lastOf.find(indicator); it != lastOf.end() && it->second->actual) {
      EXPECT_DOUBLE_EQ(*e.previous, *it->second->actual);
    }
    // Stores a pointer into events. This stays valid because events is not changed during the
    // loop.
    lastOf[indicator] = &e;
  }
  EXPECT_GT(released, 100);
  EXPECT_GT(upcoming, 20);

  // Rate decisions move a quarter point at most and chain from meeting to meeting.
  const auto meetings = calendar.meetings("FED", date(2025, 1, 1), date(2026, 12, 31), kAt);
  ASSERT_EQ(meetings.size(), 16u);
  // The lower bound in force before the first meeting; each decision steps it by +0.25, −0.25 or
  // 0.
  double before = 4.25;
  for (const RateDecision& m : meetings) {
    SCOPED_TRACE(isoDate(m.endDate));
    EXPECT_EQ(m.endDate - m.startDate, 1);
    EXPECT_EQ(m.upperBound - m.lowerBound, 0.25);
    if (!m.decision) continue;
    const double step = *m.decision == "hike" ? 0.25 : *m.decision == "cut" ? -0.25 : 0.0;
    EXPECT_DOUBLE_EQ(m.lowerBound, before + step);
    before = m.lowerBound;
  }
  // The rate in force at kAt must equal the lower bound left by the last decided meeting.
  EXPECT_EQ(calendar.policyRate("FED", kAt).first, before);
}

}  // namespace
}  // namespace vask::market
