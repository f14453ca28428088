/*
 * Checks how prepareEntryPage rewrites an entry page. The Content-Security-Policy meta tag goes in
 * as the first child of the head element, and the head's attributes are kept. Every nonce
 * placeholder is replaced. Policy text is HTML-escaped so it cannot leave its attribute. Tags that
 * merely start with "head", such as header, are passed over, while an uppercase HEAD is matched.
 */
#include <gtest/gtest.h>

#include "assets/entry_page.h"

using vask::assets::prepareEntryPage;

TEST(EntryPage, PolicyIsTheFirstElementOfHead) {
  const std::string page = prepareEntryPage(
      "<!doctype html><html lang=\"en\"><head data-x=\"1\"><meta charset=\"UTF-8\"></head><body></body></html>",
      "default-src 'self'", "n0nce");
  EXPECT_EQ(page,
            "<!doctype html><html lang=\"en\"><head data-x=\"1\"><meta http-equiv=\"Content-Security-Policy\" "
            "content=\"default-src 'self'\"><meta charset=\"UTF-8\"></head><body></body></html>");
}

TEST(EntryPage, FillsEveryNoncePlaceholder) {
  const std::string page = prepareEntryPage(
      "<head><style nonce=\"__VASK_STYLE_NONCE__\"></style><style nonce=\"__VASK_STYLE_NONCE__\"></style></head>", "x", "abc");
  EXPECT_EQ(page.find("__VASK_STYLE_NONCE__"), std::string::npos);
  // Both placeholders carry the same nonce, which shows that the replacement is not limited to the
  // first one.
  EXPECT_NE(page.find("<style nonce=\"abc\"></style><style nonce=\"abc\">"), std::string::npos);
}

TEST(EntryPage, PolicyTextCannotBreakOutOfTheAttribute) {
  const std::string page = prepareEntryPage("<head></head>", "a\"><script>alert(1)</script>", "n");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  // The quote and angle brackets come out as entities, so the policy text stays inside the content
  // attribute.
  EXPECT_NE(page.find("a&quot;&gt;&lt;script&gt;"), std::string::npos);
}

TEST(EntryPage, HeaderLookalikesAreSkipped) {
  const std::string page = prepareEntryPage("<header></header><HEAD></HEAD>", "p", "n");
  EXPECT_EQ(page, "<header></header><HEAD><meta http-equiv=\"Content-Security-Policy\" content=\"p\"></HEAD>");
}
