// Speed of the market engine's hot paths: quotes (JSON and typed, warm and
// cold caches), bar series, search and a movers scan.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "civil_time.h"
#include "market_engine.h"

namespace vask::market {
namespace {

// Wednesday 18 June 2025, 14:42 UTC: US and European sessions running.
const std::int64_t kTradingMoment = startOfUtcDay(daysFromCivil(2025, 6, 18)) + 14 * kMillisPerHour + 42 * kMillisPerMinute;

// A dashboard polling one symbol: the clock moves a second per call, the
// session's minute path stays cached.
void BM_QuoteJsonWhileTrading(benchmark::State& state) {
  std::int64_t clock = kTradingMoment;
  const MarketEngine engine(42, [&clock] { return clock; });
  for (auto _ : state) {
    clock += kMillisPerSecond;
    benchmark::DoNotOptimize(engine.quote("AAPL"));
  }
}
BENCHMARK(BM_QuoteJsonWhileTrading);

void BM_QuoteTypedWhileTrading(benchmark::State& state) {
  std::int64_t clock = kTradingMoment;
  const MarketEngine engine(42, [&clock] { return clock; });
  const Asset& asset = *engine.find(state.range(0) == 0 ? "AAPL" : "BTC-USD");
  for (auto _ : state) {
    clock += kMillisPerSecond;
    benchmark::DoNotOptimize(engine.quoteAt(asset, clock));
  }
  state.SetLabel(asset.symbol);
}
BENCHMARK(BM_QuoteTypedWhileTrading)->Arg(0)->Arg(1);

// Every call lands on another day: the minute path and the year of history
// behind the 52-week range are rebuilt each time.
void BM_QuoteColdDay(benchmark::State& state) {
  std::int64_t clock = kTradingMoment;
  const MarketEngine engine(42, [&clock] { return clock; });
  const Asset& asset = *engine.find(state.range(0) == 0 ? "AAPL" : "BTC-USD");
  for (auto _ : state) {
    clock += kMillisPerDay;
    benchmark::DoNotOptimize(engine.quoteAt(asset, clock));
  }
  state.SetLabel(asset.symbol);
}
BENCHMARK(BM_QuoteColdDay)->Arg(0)->Arg(1);

void BM_DailyBarsTwoYears(benchmark::State& state) {
  const MarketEngine engine(42, [] { return kTradingMoment; });
  const Asset& asset = *engine.find(state.range(0) == 0 ? "AAPL" : "BTC-USD");
  const CivilDay today = utcDayOf(kTradingMoment);
  std::size_t bars = 0;
  for (auto _ : state) {
    const auto series = engine.dailyBars(asset, today - 730, today);
    bars = series.size();
    benchmark::DoNotOptimize(series.data());
  }
  state.SetLabel(asset.symbol + ", " + std::to_string(bars) + " bars");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * bars));
}
BENCHMARK(BM_DailyBarsTwoYears)->Arg(0)->Arg(1);

void BM_IntradayBarsOneWeekFifteenMinutes(benchmark::State& state) {
  const MarketEngine engine(42, [] { return kTradingMoment; });
  const Asset& asset = *engine.find("AAPL");
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.intradayBars(asset, kTradingMoment - 7 * kMillisPerDay, kTradingMoment, 15));
  }
}
BENCHMARK(BM_IntradayBarsOneWeekFifteenMinutes);

void BM_SearchAssets(benchmark::State& state) {
  const MarketEngine engine(42, [] { return kTradingMoment; });
  for (auto _ : state) benchmark::DoNotOptimize(engine.searchAssets("bank", 10));
}
BENCHMARK(BM_SearchAssets);

// Quotes for every US stock and their ranking, as a movers request needs.
void BM_MoversUsStocks(benchmark::State& state) {
  std::int64_t clock = kTradingMoment;
  const MarketEngine engine(42, [&clock] { return clock; });
  const auto usStocks = [](const Asset& a) { return a.assetClass == AssetClass::Equity && a.region == Region::UnitedStates; };
  for (auto _ : state) {
    clock += 15 * kMillisPerSecond;
    benchmark::DoNotOptimize(engine.movers(usStocks, 10));
  }
}
BENCHMARK(BM_MoversUsStocks);

}  // namespace
}  // namespace vask::market

BENCHMARK_MAIN();
