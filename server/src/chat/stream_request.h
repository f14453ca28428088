// Reading the bodies of POST /chat/stream and POST /chat/deep-research into
// an assistant request, with 400s for anything malformed.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "assistant/chat_request.h"
#include "util/json.h"

namespace vask::chat {

constexpr std::size_t kMaxHistoryMessages = 200;
constexpr std::size_t kMaxMessageBytes = 32000;
constexpr std::size_t kMaxQuestionChars = 16000;
constexpr std::size_t kMinResearchChars = 5;
constexpr std::size_t kMaxResearchChars = 2000;

struct StreamRequest {
  assistant::ChatRequest chat;
  std::optional<std::string> conversationId;
  // The question's id, the same on every retry of one question; empty when the client sent none
  // (then nothing is de-duplicated).
  std::string requestId;
  std::string storedQuestion;  // the question as shown in history (context and persona lines removed)
  std::string title;           // for a conversation this question starts
};

// The request id from the body field `requestId`, else the "X-Request-Id" header, else the
// "Idempotency-Key" header. Body values that are not 1 to 128 of [A-Za-z0-9._:-] are a 400;
// such header values are ignored.
std::string requestIdOf(const json& body, const httplib::Request& req);

StreamRequest parseChatStreamBody(const json& body, const httplib::Request& req);
StreamRequest parseDeepResearchBody(const json& body, const httplib::Request& req);

// Characters (UTF-8 code points) in `s`.
std::size_t charCount(std::string_view s);

}  // namespace vask::chat
