// Answers to the dashboard widgets' prepared analyses. Such a prompt opens with the line
// "[Widget Context: <title> | <widget id>]" and asks for six fixed sections; the widget's pod
// decides which tools run, and the brief is written from their outputs only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/composer.h"
#include "assistant/tools.h"

namespace vask::assistant {

struct WidgetContext {
  std::string title;  // as the widget shows it, in the interface's language
  std::string id;     // "movers", "sector-heatmap", ...
};

// The context of a prompt's first line; nullopt when the prompt does not open with one.
std::optional<WidgetContext> parseWidgetContext(std::string_view prompt);

enum class WidgetPod { EquityStructure, Crypto, Heatmap, Other };
WidgetPod podOfWidget(std::string_view widgetId);
// "Equity Structure Pod", ...
std::string_view podName(WidgetPod pod);

// The pod's tools; the agent hint adds the news or the macro calendar where it asks for them.
std::vector<ToolCall> planWidgetTools(WidgetPod pod, const std::optional<std::string>& agent, const std::string& salt);

// The six sections: what changed now, why it matters, primary risk, confidence, next 24h
// watchpoints, and the reviewer's verdict (PASS when every tool answered, WARN otherwise).
// `asOf` is the instant every figure was read at.
Composition composeWidgetBrief(WidgetPod pod, const WidgetContext& widget, const std::vector<ExecutedStep>& steps,
                               const std::string& asOf);

}  // namespace vask::assistant
