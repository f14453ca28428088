// One question put to the assistant, as the engine sees it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vask::assistant {

struct ChatTurn {
  std::string role;  // "user" or "assistant"
  std::string content;
};

enum class AnswerMode {
  Fast,          // "fast": a focused answer
  Thorough,      // "deep": a longer answer with more tools
  DeepResearch,  // the deep-research endpoint: a sectioned report
};

struct ChatRequest {
  std::vector<ChatTurn> history;  // earlier turns, oldest first
  std::string question;           // the new question as the client wrote it (context line included)
  AnswerMode mode = AnswerMode::Fast;
  std::string locale = "en";
  std::optional<std::string> persona;     // "analyst", "trader", "pm"
  std::optional<std::string> forceAgent;  // agent hint from the client
  bool hasAttachments = false;            // documents were attached (the local analyst cannot read them)
  // Mixed into tool-call ids so that two answers never share one; the request id in practice.
  std::string salt;
  // Base of the source links ("http://127.0.0.1:8787"); no sources without it.
  std::string sourceBaseUrl;
};

}  // namespace vask::assistant
