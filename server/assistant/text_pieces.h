// Cuts answer text into the small pieces streamed as `content` frames: a few
// words each, whitespace kept with the word before it, so the pieces joined
// give back the text byte for byte and no UTF-8 character is split.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vask::assistant {

std::vector<std::string> splitIntoPieces(std::string_view text, std::size_t wordsPerPiece = 3);

}  // namespace vask::assistant
