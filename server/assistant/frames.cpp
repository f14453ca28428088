/*
 * Builds each chat stream frame as a small JSON object, plus the completion and failure records
 * that close a stream. Most builders only wrap their argument under a fixed key; stepRecord,
 * actionFor and disclaimerRecord decide what goes in.
 */
#include "assistant/frames.h"

namespace vask::assistant::frames {

json stepRecord(const ToolCall& call, StepStatus status, const std::string& preview) {
  json r = {{"tool", call.tool},
            {"displayName", call.displayName},
            {"status", status == StepStatus::Running ? "running" : status == StepStatus::Completed ? "completed" : "failed"},
            {"args", call.args},
            {"toolCallId", call.id}};
  // A running step never carries output_preview, even when a preview is passed.
  if (status != StepStatus::Running) r["output_preview"] = preview;
  return r;
}

json toolStep(const json& record) { return {{"toolStep", record}}; }
json text(const std::string& piece) { return {{"content", piece}}; }
json processing() { return {{"type", "processing"}}; }
json sources(const json& items) { return {{"type", "sources"}, {"items", items}}; }
json chartData(const json& chart) { return {{"chartData", chart}}; }
json metadata(const json& structured) { return {{"structuredMetadata", structured}}; }
json suggestions(const std::vector<std::string>& items) { return {{"type", "suggestions"}, {"items", items}}; }
json cta(const json& action) {
  // Copies the action and sets type, overwriting any type key it had; disclaimer does the same
  // with its record.
  json f = action;
  f["type"] = "cta";
  return f;
}

json actionFor(const std::string& intent, const std::vector<std::string>& symbols) {
  if (intent == "capabilities" || intent == "unknown") return nullptr;
  // An answer about one asset opens its first symbol. With no symbols it falls through, matches
  // none of the market intents and yields null.
  const bool oneAsset = intent == "quote" || intent == "analysis" || intent == "why_moving" || intent == "chart";
  if (oneAsset && !symbols.empty())
    return {{"action", "open_asset"}, {"label", "Open " + symbols.front()}, {"labelEs", "Abrir " + symbols.front()},
            {"symbol", symbols.front()}};
  if (intent == "movers" || intent == "sector" || intent == "market_overview")
    return {{"action", "open_markets"}, {"label", "Open markets"}, {"labelEs", "Abrir mercados"}};
  return nullptr;
}

json disclaimer(const json& record) {
  json f = record;
  f["type"] = "disclaimer";
  return f;
}

json disclaimerRecord(const std::string& locale) {
  static const std::pair<const char*, const char*> kTexts[] = {
      {"en", "Informational purposes only — not investment advice. Prices come from Vask's simulated market."},
      {"es", "Solo con fines informativos — no es asesoramiento financiero. Los precios proceden del mercado simulado de Vask."},
      {"de", "Nur zu Informationszwecken — keine Anlageberatung. Die Kurse stammen aus Vasks simuliertem Markt."},
      {"fr", "À titre informatif uniquement — pas un conseil en investissement. Les cours proviennent du marché simulé de Vask."},
  };
  std::string lang = "en";
  // The locale must equal a code exactly, so anything else, "es-ES" included, falls back to
  // English. The second loop then fetches the chosen code's text.
  for (const auto& [code, _] : kTexts)
    if (locale == code) lang = code;
  std::string textFor;
  for (const auto& [code, t] : kTexts)
    if (lang == code) textFor = t;
  return {{"text", textFor}, {"mode", "global"}, {"version", "1"}, {"locale", lang}};
}

json completion(const std::string& messageId, const std::string& fullContent,
                const std::vector<std::string>& suggestions, const std::string& agent,
                const std::string& conversationId) {
  json f = {{"done", true},
            {"messageId", messageId},
            {"fullContent", fullContent},
            {"suggestions", suggestions},
            {"agentUsed", agent},
            {"routingMeta", {{"category", agent}}}};
  // conversationId is omitted when empty; routingMeta repeats the agent as its category.
  if (!conversationId.empty()) f["conversationId"] = conversationId;
  return f;
}

json failedCompletion(const std::string& message, const std::string& code, const std::string& partialContent) {
  json f = {{"done", true}, {"error", {{"message", message}, {"code", code}}}};
  // fullContent appears only when some text was already produced.
  if (!partialContent.empty()) f["fullContent"] = partialContent;
  return f;
}

}  // namespace vask::assistant::frames
