// The JSON payloads of the chat stream, one builder per frame kind. The HTTP
// layer writes each as a single `data: ` line.
#pragma once

#include <string>
#include <vector>

#include "assistant/tools.h"
#include "assistant/util_json.h"

namespace vask::assistant::frames {

enum class StepStatus { Running, Completed, Failed };

// The step record the client keys by displayName: tool, displayName, status, args, toolCallId and,
// once finished, output_preview.
json stepRecord(const ToolCall& call, StepStatus status, const std::string& preview = {});
json toolStep(const json& record);  // {"toolStep": record}
json text(const std::string& piece);
json processing();
json sources(const json& items);
json chartData(const json& chart);
json metadata(const json& structured);
json suggestions(const std::vector<std::string>& items);
// A call to action: {"type":"cta","action":"open_asset","label","labelEs","symbol"} or "open_markets".
json cta(const json& action);
// The action that fits an answer: the asset's panel for an answer about one asset, the markets
// otherwise; null for small talk.
json actionFor(const std::string& intent, const std::vector<std::string>& symbols);
json disclaimer(const json& record);
// The disclaimer record for a locale: text, mode "global", version, locale.
json disclaimerRecord(const std::string& locale);
// The completion record; `error` is added when the answer ended in failure.
json completion(const std::string& messageId, const std::string& fullContent,
                const std::vector<std::string>& suggestions, const std::string& agent,
                const std::string& conversationId);
json failedCompletion(const std::string& message, const std::string& code, const std::string& partialContent);

}  // namespace vask::assistant::frames
