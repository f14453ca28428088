#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "assets/asset_table.h"
#include "assets/brotli_decode.h"

namespace vask::assets {
const AssetTable& fixtureAssets() noexcept;
}

// Counts heap allocations so a lookup can be shown to allocate nothing.
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace fs = std::filesystem;
using vask::assets::fixtureAssets;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(AssetTable, EveryFixtureFileRoundTripsByteExact) {
  const fs::path root = VASK_FIXTURE_DIR;
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    ++files;
    const std::string key = "/" + fs::relative(item.path(), root).generic_string();
    const auto* entry = fixtureAssets().find(key);
    ASSERT_NE(entry, nullptr) << key;
    const auto bytes = vask::assets::brotliDecompress(fixtureAssets().compressedBytes(*entry), entry->rawSize);
    ASSERT_TRUE(bytes.has_value()) << key;
    EXPECT_EQ(*bytes, readFile(item.path())) << key;
  }
  EXPECT_EQ(files, fixtureAssets().all().size());
}

TEST(AssetTable, LookupIsExactAndCaseSensitive) {
  struct Case {
    const char* path;
    bool hit;
  };
  const Case cases[] = {
      {"/index.html", true},
      {"/assets/app-abc123.js", true},
      {"/deep/ünï code.txt", true},
      {"/Index.html", false},
      {"index.html", false},
      {"/index.html/", false},
      {"/index.htm", false},
      {"/assets/../index.html", false},
      {"/index.html?v=1", false},
      {"", false},
      {"/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fixtureAssets().find(c.path) != nullptr, c.hit) << c.path;
}

TEST(AssetTable, LookupsAllocateNothing) {
  const std::string longMiss(4096, 'x');
  const long before = gAllocations.load();
  const auto* hit = fixtureAssets().find("/assets/style-def456.css");
  const auto* miss = fixtureAssets().find("/not-there.js");
  const auto* longOne = fixtureAssets().find(longMiss);
  const long after = gAllocations.load();
  EXPECT_NE(hit, nullptr);
  EXPECT_EQ(miss, nullptr);
  EXPECT_EQ(longOne, nullptr);
  EXPECT_EQ(after - before, 0);
}

TEST(AssetTable, CorruptBytesDoNotDecode) {
  const unsigned char garbage[] = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x11};
  EXPECT_FALSE(vask::assets::brotliDecompress(garbage, 100).has_value());
  const auto* entry = fixtureAssets().find("/assets/app-abc123.js");
  ASSERT_NE(entry, nullptr);
  // The right bytes with the wrong size are refused too.
  EXPECT_FALSE(vask::assets::brotliDecompress(fixtureAssets().compressedBytes(*entry), entry->rawSize + 1).has_value());
}
