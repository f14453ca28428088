// The assistant's part of the server configuration (the "assistant" object of
// config.json): stream pacing and the optional OpenAI-compatible model.
#pragma once

#include <optional>
#include <string>

#include "assistant/util_json.h"

namespace vask::assistant {

struct ModelSettings {
  std::string baseUrl;    // "https://host/v1" or "http://127.0.0.1:11434/v1": the path before /chat/completions
  std::string model;      // model name sent with every request
  std::string apiKeyEnv;  // environment variable holding the API key; empty when none is needed
  int timeoutSeconds = 60;
  int maxTokens = 900;
  double temperature = 0.2;
};

struct AssistantSettings {
  int pieceDelayMs = 15;   // pause between streamed text pieces
  int wordsPerPiece = 3;
  std::optional<ModelSettings> model;
};

// Throws std::invalid_argument with a sentence naming the bad setting. A null or absent object
// gives the defaults.
AssistantSettings parseAssistantSettings(const json& j);

}  // namespace vask::assistant
