// The chat streams: checks a question, stores it once per request id, runs
// the assistant engine into a Server-Sent-Events response, stores the finished
// answer and closes with the completion record. A retried question whose
// answer is already stored gets that answer again instead of a second one.
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "assistant/engine.h"
#include "assistant/settings.h"
#include "chat/chat_scenarios.h"
#include "chat/chat_store.h"
#include "chat/stream_request.h"
#include "clock.h"
#include "http/request_context.h"

namespace vask::chat {

class ChatService {
public:
  ChatService(ChatStore& store, const market::MarketEngine& market, const Clock& clock,
              assistant::AssistantSettings settings);
  ~ChatService();

  ChatStore& store() { return store_; }
  ChatScenarios& scenarios() { return scenarios_; }
  int pieceDelayMs() const { return pieceDelayMs_.load(); }
  void setPieceDelayMs(int ms) { pieceDelayMs_.store(ms); }
  bool usesModel() const { return generator_ != nullptr; }

  // Answers `request` on `ctx`: a JSON error before anything streams (400, 404, 429, 503), else
  // the event stream. `path` picks the test scenarios; `sourceBaseUrl` roots the source links.
  void stream(http::RequestContext& ctx, StreamRequest request, const std::string& path,
              const std::string& sourceBaseUrl);

private:
  ChatStore& store_;
  const Clock& clock_;
  std::unique_ptr<assistant::TextGenerator> generator_;
  std::unique_ptr<assistant::Engine> engine_;
  ChatScenarios scenarios_;
  std::atomic<int> pieceDelayMs_;
};

}  // namespace vask::chat
