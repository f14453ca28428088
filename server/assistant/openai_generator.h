// A text generator backed by an OpenAI-compatible chat-completions endpoint
// (POST {baseUrl}/chat/completions with "stream": true). It writes the prose
// from the same tool outputs the local analyst uses; on failure before its first
// word the caller falls back to the local answer.
#pragma once

#include <string>

#include "assistant/settings.h"
#include "assistant/text_generator.h"

namespace vask::assistant {

class OpenAiCompatibleGenerator final : public TextGenerator {
public:
  explicit OpenAiCompatibleGenerator(ModelSettings settings);

  std::optional<std::string> generate(const GenerationRequest& request,
                                      const std::function<bool(std::string_view)>& onPiece,
                                      const std::function<bool()>& idle) override;
  std::string name() const override { return "model"; }

  // The JSON body posted to the endpoint.
  static json requestBody(const ModelSettings& settings, const GenerationRequest& request);

private:
  ModelSettings settings_;
};

// Reads the `content` deltas out of a chat-completions event stream, fed in arbitrary chunks.
class CompletionStreamParser {
public:
  // Appends bytes; returns the text deltas completed by them.
  std::vector<std::string> push(std::string_view bytes);
  bool finished() const { return finished_; }  // "[DONE]" seen
  bool sawEvents() const { return sawEvents_; }
  // The body when the endpoint answered with one JSON object instead of a stream.
  const std::string& raw() const { return raw_; }

private:
  std::string buffer_;
  std::string raw_;
  bool finished_ = false;
  bool sawEvents_ = false;
};

}  // namespace vask::assistant
