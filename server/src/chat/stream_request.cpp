/*
 * Turns the JSON bodies of the two streaming endpoints into a StreamRequest, throwing ApiError
 * 400s for malformed input. parseChatStreamBody takes a message list whose last entry is the
 * question and whose earlier entries become history. parseDeepResearchBody takes a single query.
 * Both read the locale and request id the same way, then derive the stored question and a
 * conversation title through assistant::parseQuestion.
 */
#include "chat/stream_request.h"

#include <cctype>

#include "assistant/question.h"
#include "assistant/text_util.h"
#include "errors.h"
#include "http/json_body.h"
#include "util/text.h"

namespace vask::chat {

namespace {

// Length is checked in bytes; each byte must be an alphanumeric character or one of - _ . :
bool validRequestId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id)
    if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':')) return false;
  return true;
}

ApiError promptTooLong(std::size_t limit, const std::string& what) {
  return ApiError(400, what + " must be shorter than or equal to " + std::to_string(limit) + " characters",
                  "PROMPT_TOO_LONG");
}

// The title comes from the first line only; with no newline, find gives npos and the whole
// question is used. If the text starts with a newline the first line is empty: chat then gets "New
// conversation" and Deep Research gets "Deep Research: question".
std::string titleFrom(const std::string& question, const std::string& prefix) {
  std::string firstLine = question.substr(0, question.find('\n'));
  if (firstLine.empty()) return prefix.empty() ? "New conversation" : prefix + "question";
  return prefix + assistant::shorten(firstLine, 60);
}

// The locale is kept only when present and non-empty, lowercased, so "en-US" becomes "en-us".
void commonFields(const json& body, StreamRequest& r) {
  if (auto locale = http::optionalString(body, "locale", "Locale", 16); locale && !locale->empty())
    r.chat.locale = text::toLower(*locale);
}

}  // namespace

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point counts
// once. For example, "é" is two bytes but counts 1.
std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string requestIdOf(const json& body, const httplib::Request& req) {
  // The body field is read up to 1000 bytes so that validRequestId, not the length check, produces
  // the error. A missing header yields an empty string, which validRequestId rejects, so the loop
  // moves on.
  if (auto id = http::optionalString(body, "requestId", "Request id", 1000)) {
    if (!validRequestId(*id)) throw ApiError::badRequest("Request id must be 1 to 128 letters, digits or . _ : -");
    return *id;
  }
  for (const char* header : {"X-Request-Id", "Idempotency-Key"}) {
    const std::string value = req.get_header_value(header);
    if (validRequestId(value)) return value;
  }
  return {};
}

StreamRequest parseChatStreamBody(const json& body, const httplib::Request& req) {
  StreamRequest r;
  const auto messages = body.find("messages");
  if (messages == body.end() || !messages->is_array() || messages->empty())
    throw ApiError::badRequest("messages must be a non-empty list");
  if (messages->size() > kMaxHistoryMessages)
    throw ApiError::badRequest("messages may hold at most " + std::to_string(kMaxHistoryMessages) + " entries");
  for (const auto& m : *messages) {
    if (!m.is_object()) throw ApiError::badRequest("Each message must be an object with role and content");
    const std::string role = http::requireString(m, "role", "Message role", 16);
    // Missing content becomes empty. That is allowed for history entries, but the last message is
    // rejected below.
    const std::string content = http::optionalString(m, "content", "Message content", kMaxMessageBytes).value_or("");
    if (role != "user" && role != "assistant" && role != "system")
      throw ApiError::badRequest("Message role must be user, assistant or system");
    r.chat.history.push_back({role, content});
  }
  // Copied by value because pop_back on the next line would leave a reference dangling.
  const auto last = r.chat.history.back();
  r.chat.history.pop_back();
  if (last.role != "user" || text::trim(last.content).empty())
    throw ApiError::badRequest("The last message must be the user's question");
  // kMaxMessageBytes already capped the bytes; this adds a code-point limit for the question
  // itself.
  if (charCount(last.content) > kMaxQuestionChars) throw promptTooLong(kMaxQuestionChars, "Questions");
  r.chat.question = last.content;

  r.conversationId = http::optionalString(body, "conversationId", "Conversation id", 64);
  // An empty conversationId is treated as absent, so the question starts a new conversation.
  if (r.conversationId && r.conversationId->empty()) r.conversationId.reset();
  if (auto mode = http::optionalString(body, "mode", "Mode", 16); mode && *mode == "deep")
    r.chat.mode = assistant::AnswerMode::Thorough;
  // Unknown personas are ignored rather than rejected, as are modes other than "deep".
  if (auto persona = http::optionalString(body, "persona", "Persona", 16);
      persona && (*persona == "analyst" || *persona == "trader" || *persona == "pm"))
    r.chat.persona = *persona;
  r.chat.forceAgent = http::optionalString(body, "forceAgent", "Agent hint", 64);
  // Absent or null is ignored, and anything other than a list is a 400. Only whether the list is
  // non-empty is recorded.
  if (auto a = body.find("attachmentIds"); a != body.end() && !a->is_null()) {
    if (!a->is_array()) throw ApiError::badRequest("attachmentIds must be a list");
    r.chat.hasAttachments = !a->empty();
  }
  commonFields(body, r);
  r.requestId = requestIdOf(body, req);

  const auto parsed = assistant::parseQuestion(r.chat.question);
  r.storedQuestion = parsed.text.empty() ? std::string(text::trim(r.chat.question)) : parsed.text;
  r.title = titleFrom(r.storedQuestion, "");
  return r;
}

StreamRequest parseDeepResearchBody(const json& body, const httplib::Request& req) {
  StreamRequest r;
  // Trimmed before counting, so surrounding spaces do not count toward the 5 to 2000 range.
  // Reading up to 1 << 20 bytes lets an over-long query reach promptTooLong.
  const std::string query = text::trim(http::optionalString(body, "query", "Query", 1 << 20).value_or(""));
  const std::size_t chars = charCount(query);
  if (chars > kMaxResearchChars) throw promptTooLong(kMaxResearchChars, "Deep Research questions");
  if (chars < kMinResearchChars)
    throw ApiError::badRequest("Deep Research questions must be between 5 and 2000 characters");
  r.chat.question = query;
  r.chat.mode = assistant::AnswerMode::DeepResearch;
  commonFields(body, r);
  r.requestId = requestIdOf(body, req);
  const auto parsed = assistant::parseQuestion(query);
  r.storedQuestion = parsed.text.empty() ? query : parsed.text;
  r.title = titleFrom(r.storedQuestion, "Deep Research: ");
  return r;
}

}  // namespace vask::chat
