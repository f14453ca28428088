// The wire form of conversations and their messages.
#pragma once

#include <cstdint>
#include <vector>

#include "chat/chat_store.h"
#include "util/json.h"

namespace vask::routes {

// {id, title, lastMessage: {content} or null, messageCount, createdAt, updatedAt}.
json summaryJson(const chat::ConversationSummary& s);
// {id, role, content, createdAt, chartData}; answers add their steps, sources, suggestions,
// metadata, call to action and disclaimer text from the stored answer, as the stream sent them.
json messageJson(const chat::StoredMessage& m);
// The summary with its messages, oldest first.
json conversationJson(const chat::Conversation& c);
// One page of GET /conversations.
json conversationPageJson(const std::vector<chat::ConversationSummary>& page, int pageNumber, int limit,
                          std::int64_t total);

}  // namespace vask::routes
