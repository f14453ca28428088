// A replaceable writer of the answer text. The local composer always runs (it
// also builds charts and follow-ups); a generator, when configured, writes the
// prose instead from the same tool outputs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/chat_request.h"
#include "assistant/util_json.h"

namespace vask::assistant {

struct GenerationRequest {
  std::string question;  // the bare question
  std::vector<ChatTurn> history;
  std::string locale;
  std::optional<std::string> persona;
  AnswerMode mode = AnswerMode::Fast;
  json facts;         // [{tool, args, output}] of the steps that succeeded
  std::string draft;  // the local analyst's answer, offered as a reference
};

class TextGenerator {
public:
  virtual ~TextGenerator() = default;

  // Streams the answer in pieces through `onPiece` (which returns false once nobody listens).
  // `idle` is called from the same thread about every `idleEvery` while nothing arrives, so the
  // caller can keep its connection alive; it returns false to give up. Returns the whole text,
  // or nullopt when the generator failed before writing anything.
  virtual std::optional<std::string> generate(const GenerationRequest& request,
                                              const std::function<bool(std::string_view)>& onPiece,
                                              const std::function<bool()>& idle) = 0;
  virtual std::string name() const = 0;
};

}  // namespace vask::assistant
