// The assistant engine: understands a question, runs its tools against the
// market engine, writes the answer and streams it as chat frames through a
// sink. It knows nothing of HTTP or storage; with the same market clock,
// question and salt it produces the same frames.
#pragma once

#include <string>
#include <vector>

#include "assistant/chat_request.h"
#include "assistant/symbol_finder.h"
#include "assistant/text_generator.h"
#include "assistant/util_json.h"
#include "market/market_engine.h"

namespace vask::assistant {

class FrameSink {
public:
  virtual ~FrameSink() = default;
  // False once the client has gone: the engine stops at once.
  virtual bool send(const json& frame) = 0;
  // Called between two text pieces: the transport paces the stream here. False once the client
  // has gone.
  virtual bool pace() { return true; }
};

struct EngineOptions {
  std::size_t wordsPerPiece = 3;
};

// Everything an answer consists of, as stored with the conversation and replayed on a retry.
struct AnswerRecord {
  bool complete = false;  // false when the sink closed before the end
  std::string content;
  json toolSteps = json::array();
  json sources = json::array();
  json chartData;  // null without a chart
  json cta;        // null without a call to action
  std::vector<std::string> suggestions;
  json metadata = json::object();
  json disclaimer = json::object();
  std::string agent;

  json toJson() const;
  static AnswerRecord fromJson(const json& j);
};

class Engine {
public:
  Engine(const market::MarketEngine& market, EngineOptions options, TextGenerator* generator = nullptr);

  AnswerRecord answer(const ChatRequest& request, FrameSink& sink) const;
  // Streams a stored answer again: final steps, text, chart, sources, metadata, suggestions,
  // disclaimer. False when the sink closed.
  bool replay(const AnswerRecord& record, FrameSink& sink) const;

  const SymbolFinder& finder() const { return finder_; }
  const EngineOptions& options() const { return options_; }

private:
  bool streamText(const std::string& text, FrameSink& sink) const;
  // Chart, sources, metadata, suggestions and disclaimer: the frames after the text.
  bool sendParts(const AnswerRecord& record, FrameSink& sink) const;

  const market::MarketEngine& market_;
  SymbolFinder finder_;
  EngineOptions options_;
  TextGenerator* generator_;
};

}  // namespace vask::assistant
