/*
 * Turns stored conversations and messages into wire JSON. `conversationJson` and
 * `conversationPageJson` both reuse `summaryJson`, and `messageJson` copies display fields back
 * out of the answer JSON stored with a message.
 */
#include "routes/chat_json.h"

#include "assistant/text_util.h"
#include "util/text.h"

namespace vask::routes {

json summaryJson(const chat::ConversationSummary& s) {
  json j = {{"id", s.id},
            {"title", s.title ? json(*s.title) : json(nullptr)},
            {"lastMessage", s.lastMessage ? json{{"content", assistant::shorten(*s.lastMessage, 200)}} : json(nullptr)},
            {"messageCount", s.messageCount},
            {"createdAt", text::isoTime(s.createdAt)},
            {"updatedAt", text::isoTime(s.updatedAt)}};
  return j;
}

json messageJson(const chat::StoredMessage& m) {
  json j = {{"id", m.id}, {"role", m.role}, {"content", m.content}, {"createdAt", text::isoTime(m.createdAt)},
            {"chartData", nullptr}};
  if (m.answer) {
    // Parsing with exceptions disabled yields a discarded value on malformed text. That value is
    // not an object, so the message keeps only its base fields and a null `chartData`.
    const json a = json::parse(*m.answer, nullptr, false);
    if (a.is_object()) {
      if (a.contains("chartData")) j["chartData"] = a["chartData"];
      for (const char* key : {"toolSteps", "sources", "suggestions", "metadata"})
        if (a.contains(key)) j[key] = a[key];
      if (a.contains("cta") && a["cta"].is_object()) j["cta"] = a["cta"];
      // The disclaimer is flattened to its `text` string, and only when that key exists.
      if (a.contains("disclaimer") && a["disclaimer"].is_object() && a["disclaimer"].contains("text"))
        j["disclaimer"] = a["disclaimer"]["text"];
    }
  }
  return j;
}

json conversationJson(const chat::Conversation& c) {
  json body = summaryJson(c.summary);
  json messages = json::array();
  for (const auto& m : c.messages) messages.push_back(messageJson(m));
  body["messages"] = std::move(messages);
  return body;
}

json conversationPageJson(const std::vector<chat::ConversationSummary>& page, int pageNumber, int limit,
                          std::int64_t total) {
  json list = json::array();
  for (const auto& s : page) list.push_back(summaryJson(s));
  return {{"conversations", list},
          {"page", pageNumber},
          {"limit", limit},
          {"total", total},
          {"hasMore", static_cast<std::int64_t>(pageNumber) * limit < total}};
}

}  // namespace vask::routes
