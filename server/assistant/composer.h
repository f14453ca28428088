// The local analyst's writing: turns an understood question and the outputs of
// its tool calls into a markdown answer, chart data and follow-up questions.
// Pure: the same inputs give the same answer, word for word.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assistant/chat_request.h"
#include "assistant/locale_text.h"
#include "assistant/tools.h"
#include "assistant/understanding.h"
#include "market/universe.h"

namespace vask::assistant {

struct ExecutedStep {
  ToolCall call;
  ToolOutcome outcome;
};

struct Composition {
  std::string text;                        // markdown
  json chartData;                          // null when the answer has no chart
  std::vector<std::string> suggestions;    // follow-up questions
  std::optional<std::string> confidence;   // "HIGH", "MODERATE", "LOW"; none for small talk
};

struct ComposeInput {
  const Understanding& understanding;
  AnswerMode mode;
  std::optional<std::string> persona;
  const std::vector<ExecutedStep>& steps;
  const market::Universe& universe;
  Lang lang = Lang::En;  // the language of the analyst's own words
};

Composition compose(const ComposeInput& input);

}  // namespace vask::assistant
