// Streaming pieces: a few words at a time, nothing lost or split.
#include <gtest/gtest.h>

#include "assistant/text_pieces.h"

namespace vask::assistant {
namespace {

// Empty text, one word, markdown tables, multibyte UTF-8 and runs of spaces or newlines must all
// rejoin exactly, and no piece may be empty.
TEST(TextPiecesTest, PiecesRejoinToTheTextByteForByte) {
  const std::string cases[] = {
      "",
      "One",
      "**Apple (AAPL)** is at **$214.13**, up 2.72% today.\n\n| Metric | Value |\n|---|---|\n| Open | $208.46 |\n",
      "Acciones de Telefónica — «ñ» y 日本語 texto  con   espacios\n\n\n",
      "trailing blanks   ",
  };
  for (const auto& text : cases) {
    std::string joined;
    for (const auto& p : splitIntoPieces(text, 3)) {
      EXPECT_FALSE(p.empty());
      joined += p;
    }
    EXPECT_EQ(joined, text);
  }
}

// At three words per piece each piece keeps its trailing space, and a newline ends a piece early:
// "g\n" stands alone because the break comes before a third word.
TEST(TextPiecesTest, PiecesHoldAFewWordsAndEndAtLineBreaks) {
  const auto pieces = splitIntoPieces("a b c d e f g\nh i", 3);
  const std::vector<std::string> expected = {"a b c ", "d e f ", "g\n", "h i"};
  EXPECT_EQ(pieces, expected);
}

}  // namespace
}  // namespace vask::assistant
