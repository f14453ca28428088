// Lookup and serving costs of the embedded asset table.
#include <benchmark/benchmark.h>

#include <string>

#include "assets/asset_table.h"
#include "assets/brotli_decode.h"
#include "assets/entry_page.h"

using vask::assets::embeddedAssets;

// Google Benchmark cases for the embedded asset table: find for a hit, for the longest path and
// for a miss, plus the full serving of the entry page and the decompression of the largest entry.
// DoNotOptimize keeps each result alive so the measured work is not removed.
static void LookupHit(benchmark::State& state) {
  const std::string path = "/index.html";
  for (auto _ : state) benchmark::DoNotOptimize(embeddedAssets().find(path));
}
BENCHMARK(LookupHit);

static void LookupHitLongestPath(benchmark::State& state) {
  // The longest path is picked outside the timed loop, so only the lookup is measured.
  std::string longest;
  for (const auto& e : embeddedAssets().all()) {
    if (e.pathView().size() > longest.size()) longest = std::string(e.pathView());
  }
  for (auto _ : state) benchmark::DoNotOptimize(embeddedAssets().find(longest));
}
BENCHMARK(LookupHitLongestPath);

static void LookupMiss(benchmark::State& state) {
  // This path is expected to be absent, so the case measures a failed lookup.
  const std::string path = "/assets/not-in-the-table-0123456789.js";
  for (auto _ : state) benchmark::DoNotOptimize(embeddedAssets().find(path));
}
BENCHMARK(LookupMiss);

// What the scheme handler does for the entry page: find, decompress, add the policy and nonce.
static void ServeIndexHtml(benchmark::State& state) {
  const std::string policy = "default-src 'self'; script-src 'self' 'unsafe-inline'; connect-src 'self' https://api.example.com";
  for (auto _ : state) {
    const auto* entry = embeddedAssets().find("/index.html");
    // The entry and the decompressed body are dereferenced without checks, so the benchmark relies
    // on /index.html being present.
    auto body = vask::assets::brotliDecompress(embeddedAssets().compressedBytes(*entry), entry->rawSize);
    // A fixed nonce keeps each iteration's work identical.
    auto page = vask::assets::prepareEntryPage(*body, policy, "bm9uY2U=");
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(ServeIndexHtml);

// The largest script: the start-up cost that dominates the first paint.
static void ServeMainScript(benchmark::State& state) {
  // The largest entry is chosen by raw size, outside the timed loop.
  const vask::assets::AssetEntry* largest = nullptr;
  for (const auto& e : embeddedAssets().all()) {
    if (!largest || e.rawSize > largest->rawSize) largest = &e;
  }
  for (auto _ : state) {
    auto body = vask::assets::brotliDecompress(embeddedAssets().compressedBytes(*largest), largest->rawSize);
    benchmark::DoNotOptimize(body->data());
  }
  // Throughput is reported in decompressed bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * largest->rawSize);
  // The label names the asset that was measured.
  state.SetLabel(std::string(largest->pathView()));
}
BENCHMARK(ServeMainScript);

BENCHMARK_MAIN();
