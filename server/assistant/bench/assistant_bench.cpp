// Throughput of the assistant engine: how many chat frames a second it produces for long and
// short answers (frames serialised to their wire text, no pacing), and how fast it reads questions.
#include <benchmark/benchmark.h>

#include "assistant/engine.h"
#include "assistant/intent.h"

namespace {

using namespace vask::assistant;

// 2025-06-18 15:00 UTC: US markets open, so quotes move within the session.
constexpr std::int64_t kNow = 1750258800000;

const vask::market::MarketEngine& market() {
  static vask::market::MarketEngine engine(42, [] { return kNow; });
  return engine;
}

const Engine& engine() {
  static Engine e(market(), EngineOptions{});
  return e;
}

// Serialises every frame as the server would put it on the wire.
struct WireSink final : FrameSink {
  std::size_t frames = 0;
  std::size_t bytes = 0;
  bool send(const json& frame) override {
    bytes += frame.dump().size() + 8;
    ++frames;
    return true;
  }
};

void runAnswer(benchmark::State& state, const char* question, AnswerMode mode) {
  ChatRequest req;
  req.question = question;
  req.mode = mode;
  req.salt = "bench";
  req.sourceBaseUrl = "http://127.0.0.1:8787";
  std::size_t frames = 0, bytes = 0;
  for (auto _ : state) {
    WireSink sink;
    const auto record = engine().answer(req, sink);
    benchmark::DoNotOptimize(record.content.data());
    frames += sink.frames;
    bytes += sink.bytes;
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames/answer"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_DeepResearchAnswer(benchmark::State& state) {
  runAnswer(state, "Give me a full research report on NVDA", AnswerMode::DeepResearch);
}
BENCHMARK(BM_DeepResearchAnswer)->Unit(benchmark::kMillisecond);

void BM_CompareAnswer(benchmark::State& state) {
  runAnswer(state, "Compare AAPL vs MSFT vs GOOGL over 1 year", AnswerMode::Fast);
}
BENCHMARK(BM_CompareAnswer)->Unit(benchmark::kMillisecond);

void BM_QuoteAnswer(benchmark::State& state) { runAnswer(state, "What's NVDA doing right now?", AnswerMode::Fast); }
BENCHMARK(BM_QuoteAnswer)->Unit(benchmark::kMillisecond);

void BM_Understand(benchmark::State& state) {
  const ParsedQuestion q = parseQuestion("[Context: AAPL (STOCK)]\n\nwhy is apple down vs the nasdaq over 6 months?");
  for (auto _ : state) benchmark::DoNotOptimize(understand(q, {}, engine().finder()));
}
BENCHMARK(BM_Understand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
