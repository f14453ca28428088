#include "assistant/text_pieces.h"

namespace vask::assistant {

std::vector<std::string> splitIntoPieces(std::string_view text, std::size_t wordsPerPiece) {
  if (wordsPerPiece == 0) wordsPerPiece = 1;
  std::vector<std::string> pieces;
  std::string current;
  std::size_t wordsInPiece = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // One word: non-blank bytes (a UTF-8 sequence never contains a blank byte).
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') current.push_back(text[i++]);
    bool lineBreak = false;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) {
      lineBreak = lineBreak || text[i] == '\n';
      current.push_back(text[i++]);
    }
    ++wordsInPiece;
    // A line break ends a piece, so lists and tables arrive a line at a time at most.
    if (wordsInPiece >= wordsPerPiece || lineBreak || i >= text.size()) {
      pieces.push_back(std::move(current));
      current.clear();
      wordsInPiece = 0;
    }
  }
  return pieces;
}

}  // namespace vask::assistant
