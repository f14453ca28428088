// Checks the table built from the real web UI this executable embeds.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "assets/asset_table.h"
#include "assets/brotli_decode.h"

using vask::assets::embeddedAssets;

namespace {

// Looks up /index.html and decompresses it to its recorded raw size. A missing entry and a failed
// decode both give an empty string, so the empty check in the first test covers both.
std::string entryPage() {
  const auto* entry = embeddedAssets().find("/index.html");
  if (!entry) return {};
  return vask::assets::brotliDecompress(embeddedAssets().compressedBytes(*entry), entry->rawSize).value_or("");
}

}  // namespace

TEST(EmbeddedWeb, EntryPageIsThere) {
  const std::string page = entryPage();
  ASSERT_FALSE(page.empty()) << "index.html missing from the table built from " << VASK_WEB_DIST;
  EXPECT_NE(page.find("<div id=\"root\"></div>"), std::string::npos);
  EXPECT_NE(page.find("__VASK_STYLE_NONCE__"), std::string::npos) << "the nonce placeholder is filled per response";
}

TEST(EmbeddedWeb, EveryScriptAndStyleSheetOfTheEntryPageIsInTheTable) {
  const std::string page = entryPage();
  // Group 3 captures the double-quoted src or href value of a script or link tag. Values in single
  // quotes are not matched.
  const std::regex reference(R"RE(<(script|link)\b[^>]*\b(src|href)="([^"]+)")RE");
  int checked = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), reference); it != std::sregex_iterator(); ++it) {
    const std::string url = (*it)[3];
    // The "http" prefix skips https URLs too. Only local references are checked against the table.
    if (url.rfind("http", 0) == 0 || url.rfind("data:", 0) == 0) continue;
    ASSERT_EQ(url.front(), '/') << url << " must be an absolute path";
    EXPECT_NE(embeddedAssets().find(url), nullptr) << url;
    ++checked;
  }
  // Requiring at least two keeps the test from passing when the regex finds nothing.
  EXPECT_GE(checked, 2) << "expected at least the main script and style sheet";
}

TEST(EmbeddedWeb, EveryEntryDecodes) {
  for (const auto& entry : embeddedAssets().all()) {
    EXPECT_TRUE(vask::assets::brotliDecompress(embeddedAssets().compressedBytes(entry), entry.rawSize).has_value())
        << entry.pathView();
    // Looking an entry up by its own path must return that very entry. If two entries shared a
    // path, one of them would fail here.
    EXPECT_EQ(embeddedAssets().find(entry.pathView()), &entry);
  }
}
