// The cache of compressed static files: hits, new versions, the byte bound and many threads at once.
#include "web/compressed_file_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vask::web {
namespace {

using namespace std::chrono_literals;

// Builds a FileVersion from a byte size and a modification time in whole seconds on the file
// clock; the tests below make a new version by changing one field or both.
FileVersion version(std::uintmax_t size, int second) {
  return {size, std::filesystem::file_time_type(std::chrono::seconds(second))};
}

// A stand-in compressor that shows what it was given and counts its calls.
struct CountingCompressor {
  // Incremented from whichever thread compresses, so it is atomic; tests read it to count real
  // compressions as opposed to bodies served from the cache.
  std::atomic<int> calls{0};
  // Sleep inside each compression; zero unless a test raises it to hold the first compression open
  // while other threads arrive.
  std::chrono::milliseconds delay{0};
  // The returned function captures this object by pointer, so the CountingCompressor must outlive
  // the cache that holds it; every test declares it first for that reason.
  CompressedFileCache::Compress fn() {
    return [this](std::string_view plain) {
      ++calls;
      std::this_thread::sleep_for(delay);
      // Output is the input with a two-byte "z:" prefix, which is how the byte counts below are
      // derived: "abc" becomes "z:abc", 5 bytes.
      return "z:" + std::string(plain);
    };
  }
};

// Returns a reader that always yields the given text; when a counter is passed, each call bumps it
// so a test can prove that a hit never read the file.
CompressedFileCache::ReadPlain reading(std::string text, int* reads = nullptr) {
  return [text = std::move(text), reads]() -> std::optional<std::string> {
    if (reads) ++*reads;
    return text;
  };
}

TEST(CompressedFileCacheTest, ASecondRequestForTheSameVersionIsAHitWithoutReadingTheFile) {
  CountingCompressor z;
  // A bound of 1 << 20 bytes is far above anything this test stores, so eviction plays no part.
  CompressedFileCache cache(1 << 20, z.fn());
  int reads = 0;
  const auto first = cache.get("/root/app.js", version(3, 100), reading("abc", &reads));
  const auto second = cache.get("/root/app.js", version(3, 100), reading("abc", &reads));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, "z:abc");
  // Comparing pointers rather than strings shows that a hit hands out the same shared body.
  EXPECT_EQ(second.get(), first.get()) << "the kept bytes themselves, not a copy";
  // The second get was given its own reader, yet reads stays at 1: a hit on the same path and
  // version skips the reader entirely.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(z.calls, 1);
  const auto stats = cache.stats();
  EXPECT_EQ(stats.hits, 1u);
  EXPECT_EQ(stats.compressions, 1u);
  EXPECT_EQ(stats.entries, 1u);
  EXPECT_EQ(stats.bytes, 5u);
}

TEST(CompressedFileCacheTest, ANewSizeOrModificationTimeIsCompressedAgainAndReplacesTheOldBytes) {
  struct Case {
    const char* what;
    FileVersion changed;
  } cases[] = {
      {"new modification time, same size", version(3, 101)},
      {"new size, same modification time", version(4, 100)},
      {"both", version(9, 200)},
  };
  for (const auto& c : cases) {
    CountingCompressor z;
    CompressedFileCache cache(1 << 20, z.fn());
    // Seeds the entry with the old version, "z:old", 5 bytes, before asking for the changed one.
    cache.get("/root/index.html", version(3, 100), reading("old"));
    const auto fresh = cache.get("/root/index.html", c.changed, reading("new!"));
    ASSERT_TRUE(fresh) << c.what;
    EXPECT_EQ(*fresh, "z:new!") << c.what;
    EXPECT_EQ(z.calls, 2) << c.what;
    const auto stats = cache.stats();
    EXPECT_EQ(stats.entries, 1u) << c.what << ": the old version is dropped, not kept beside the new";
    // 6 is the length of "z:new!", the only body left once the old one is replaced.
    EXPECT_EQ(stats.bytes, 6u) << c.what;
    // The new version is now the hit.
    EXPECT_EQ(*cache.get("/root/index.html", c.changed, reading("unused")), "z:new!") << c.what;
    EXPECT_EQ(z.calls, 2) << c.what;
  }
}

TEST(CompressedFileCacheTest, TheByteBoundEvictsTheLeastRecentlyUsed) {
  CountingCompressor z;
  CompressedFileCache cache(100, z.fn());  // each body below is 2 + 38 = 40 bytes
  const std::string body(38, 'x');
  cache.get("a", version(38, 1), reading(body));
  cache.get("b", version(38, 1), reading(body));
  cache.get("a", version(38, 1), reading(body));  // a is now more recent than b
  cache.get("c", version(38, 1), reading(body));  // 120 bytes: b has to go
  auto stats = cache.stats();
  EXPECT_EQ(stats.entries, 2u);
  // Two survivors of 40 bytes each make 80, within the bound of 100.
  EXPECT_EQ(stats.bytes, 80u);
  EXPECT_EQ(stats.evictions, 1u);
  EXPECT_EQ(z.calls, 3);

  cache.get("a", version(38, 1), reading(body));
  cache.get("c", version(38, 1), reading(body));
  EXPECT_EQ(z.calls, 3) << "a and c were kept";
  // Bringing b back raises the total to 120 again, so one more entry is evicted; evictions reaches
  // 2 and bytes fall back under the bound.
  cache.get("b", version(38, 1), reading(body));
  EXPECT_EQ(z.calls, 4) << "b was evicted and is compressed again";
  stats = cache.stats();
  EXPECT_LE(stats.bytes, 100u);
  EXPECT_EQ(stats.evictions, 2u);
}

TEST(CompressedFileCacheTest, ABodyLargerThanTheWholeBoundIsReturnedButNotKept) {
  CountingCompressor z;
  // "s" compresses to 3 bytes and fits in 10; the 20-byte body compresses to 22 and could not fit
  // even in an empty cache.
  CompressedFileCache cache(10, z.fn());
  cache.get("small", version(1, 1), reading("s"));
  const auto big = cache.get("big", version(20, 1), reading(std::string(20, 'b')));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->size(), 22u);
  const auto stats = cache.stats();
  // The oversized body is not kept, and the small entry is not evicted to make room for it.
  EXPECT_EQ(stats.entries, 1u) << "the small entry stays";
  EXPECT_EQ(stats.bytes, 3u);
}

TEST(CompressedFileCacheTest, AFileThatChangedWhileReadOrAFailingCompressorLeavesNothingBehind) {
  CountingCompressor z;
  CompressedFileCache cache(1 << 20, z.fn());
  // A reader that yields no text makes get return null and store nothing.
  EXPECT_EQ(cache.get("f", version(3, 1), [] { return std::optional<std::string>(); }), nullptr);
  // An exception thrown by the reader propagates out of get to the caller.
  EXPECT_THROW(cache.get("f", version(3, 1), []() -> std::optional<std::string> { throw std::runtime_error("io"); }),
               std::runtime_error);
  EXPECT_EQ(cache.stats().entries, 0u);
  // Nothing stuck as "being compressed": the next request does the work.
  EXPECT_EQ(*cache.get("f", version(3, 1), reading("abc")), "z:abc");
  // Neither failed attempt reached the compressor, so this single successful request is the only
  // compression counted.
  EXPECT_EQ(cache.stats().compressions, 1u);
}

TEST(CompressedFileCacheTest, ThreadsAskingForTheSameFileAtOnceShareOneCompression) {
  CountingCompressor z;
  z.delay = 100ms;  // long enough for every thread to arrive while the first compresses
  CompressedFileCache cache(1 << 20, z.fn());
  constexpr int kThreads = 8;
  // The barrier releases all eight threads together so that their first get calls overlap.
  std::barrier start(kThreads);
  std::vector<CompressedFileCache::Body> results(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      // Each thread writes only its own slot, so results needs no lock.
      results[i] = cache.get("/root/app.js", version(7, 5), reading("payload"));
      // Other files meanwhile go their own way.
      cache.get("/root/other-" + std::to_string(i % 2), version(1, 5), reading(std::to_string(i % 2)));
    });
  for (auto& t : threads) t.join();
  for (const auto& r : results) {
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, "z:payload");
  }
  // i % 2 yields just two extra paths, other-0 and other-1, each compressed once, plus one
  // compression for app.js: three in all.
  EXPECT_EQ(z.calls, 3) << "one compression for app.js, one for each other file";
  EXPECT_EQ(cache.stats().entries, 3u);
}

}  // namespace
}  // namespace vask::web
