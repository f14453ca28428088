/*
 * Runs one chat answer from question to closing frame, and streams stored answers again. answer
 * fixes one market instant and builds an Understanding, or a fixed one for a widget. It streams a
 * running and a finished frame for each planned tool, composes a local draft and lets an optional
 * generator rewrite it. It then streams the text and the closing parts through sendParts. Every
 * send result is checked: a refused frame ends the work and returns the record with complete still
 * false.
 */
#include "assistant/engine.h"

#include "assistant/composer.h"
#include "assistant/frames.h"
#include "assistant/intent.h"
#include "assistant/question.h"
#include "assistant/sources.h"
#include "assistant/text_pieces.h"
#include "assistant/tool_plan.h"
#include "assistant/tools.h"
#include "assistant/widget_brief.h"
#include "market/civil_time.h"

namespace vask::assistant {

// Leaves out `complete`; fromJson marks every loaded record complete.
json AnswerRecord::toJson() const {
  return {{"content", content},   {"toolSteps", toolSteps},     {"sources", sources},
          {"chartData", chartData}, {"cta", cta}, {"suggestions", suggestions}, {"metadata", metadata},
          {"disclaimer", disclaimer}, {"agent", agent}};
}

AnswerRecord AnswerRecord::fromJson(const json& j) {
  AnswerRecord r;
  r.complete = true;
  // A non-object yields an empty record that is still marked complete.
  if (!j.is_object()) return r;
  r.content = j.value("content", "");
  r.toolSteps = j.value("toolSteps", json::array());
  r.sources = j.value("sources", json::array());
  // chartData and cta stay null when absent, which sendParts reads as "no frame".
  r.chartData = j.contains("chartData") ? j["chartData"] : json();
  r.cta = j.contains("cta") ? j["cta"] : json();
  // Non-string entries in suggestions are dropped rather than failing the load.
  for (const auto& s : j.value("suggestions", json::array()))
    if (s.is_string()) r.suggestions.push_back(s.get<std::string>());
  r.metadata = j.value("metadata", json::object());
  r.disclaimer = j.value("disclaimer", json::object());
  r.agent = j.value("agent", "");
  return r;
}

namespace {
std::string modeName(AnswerMode m) {
  switch (m) {
    case AnswerMode::Fast: return "fast";
    case AnswerMode::Thorough: return "deep";
    case AnswerMode::DeepResearch: return "deep_research";
  }
  // Reached only for a value outside the enumerators. Note that Thorough is reported as "deep".
  return "fast";
}
}  // namespace

// The engine keeps a reference, so market must outlive it. generator may be null, and then the
// local analyst always writes the text. The finder is built once from the market's universe.
Engine::Engine(const market::MarketEngine& market, EngineOptions options, TextGenerator* generator)
    : market_(market), finder_(market.universe()), options_(std::move(options)), generator_(generator) {}

bool Engine::streamText(const std::string& text, FrameSink& sink) const {
  bool first = true;
  for (const auto& piece : splitIntoPieces(text, options_.wordsPerPiece)) {
    // pace runs only between pieces, never before the first: three pieces mean two pace calls. A
    // false from pace or send stops streaming and reports the sink closed.
    if (!first && !sink.pace()) return false;
    first = false;
    if (!sink.send(frames::text(piece))) return false;
  }
  return true;
}

AnswerRecord Engine::answer(const ChatRequest& req, FrameSink& sink) const {
  AnswerRecord rec;
  // One instant for the whole answer, so every number agrees with every other.
  const std::int64_t at = market_.now();
  const ParsedQuestion question = parseQuestion(req.question);
  // A widget's prepared analysis is answered from its pod's tools, not from the prompt's words.
  const std::optional<WidgetContext> widget = parseWidgetContext(req.question);
  const WidgetPod pod = widget ? podOfWidget(widget->id) : WidgetPod::Other;
  Understanding u;
  if (widget) {
    // A widget skips understand and applyAgentHint. A crypto pod gets the movers intent and every
    // other pod the market overview.
    u.intent = pod == WidgetPod::Crypto ? Intent::Movers : Intent::MarketOverview;
    u.question = question.text;
  } else {
    u = understand(question, req.history, finder_, req.mode == AnswerMode::DeepResearch, at);
    if (req.forceAgent) applyAgentHint(u, *req.forceAgent);
  }
  // Attachments are not read; they are passed to the composer as an unsupported topic.
  if (req.hasAttachments) u.unsupportedTopics.emplace_back("attached documents");
  // A persona in the request wins over one parsed from the question text.
  const auto persona = req.persona ? req.persona : question.persona;

  // Every early return below hands back `rec` with complete still false and whatever was filled so
  // far.
  if (!sink.send(frames::processing())) return rec;

  std::vector<ExecutedStep> steps;
  const MarketTools tools(market_, at);
  auto calls = widget ? planWidgetTools(pod, req.forceAgent, req.salt) : planTools(u, req.mode, market_.universe(), req.salt);
  for (ToolCall& call : calls) {
    // Each call sends a running record first, then the finished one. Only finished records are
    // kept, and replay streams those.
    if (!sink.send(frames::toolStep(frames::stepRecord(call, frames::StepStatus::Running)))) return rec;
    ToolOutcome outcome = tools.run(call);
    // A failed tool's preview is its error wrapped as a JSON object under "error".
    const std::string preview = outcome.ok ? outputPreview(outcome.output) : json{{"error", outcome.error}}.dump();
    json finished = frames::stepRecord(call, outcome.ok ? frames::StepStatus::Completed : frames::StepStatus::Failed, preview);
    if (!sink.send(frames::toolStep(finished))) return rec;
    rec.toolSteps.push_back(std::move(finished));
    steps.push_back({std::move(call), std::move(outcome)});
  }

  const Composition composition =
      widget ? composeWidgetBrief(pod, *widget, steps, market::isoTimestamp(at))
             : compose({u, req.mode, persona, steps, market_.universe(), langOf(req.locale)});
  std::string writer = "local";
  // Capabilities and unknown questions never reach the generator; their local text is final.
  if (generator_ && u.intent != Intent::Capabilities && u.intent != Intent::Unknown) {
    GenerationRequest g;
    g.question = question.text;
    g.history = req.history;
    g.locale = req.locale;
    g.persona = persona;
    g.mode = req.mode;
    g.facts = json::array();
    // Only successful tool outputs become facts. The local composition goes along as the draft.
    for (const auto& s : steps)
      if (s.outcome.ok) g.facts.push_back({{"tool", s.call.tool}, {"args", s.call.args}, {"output", s.outcome.output}});
    g.draft = composition.text;
    bool listening = true;
    const auto generated = generator_->generate(
        g,
        [&](std::string_view piece) {
          // Once a send fails, listening stays false and later pieces are not sent. Returning
          // false tells the generator to stop.
          listening = listening && sink.send(frames::text(std::string(piece)));
          return listening;
        },
        [&] {
          listening = listening && sink.send(frames::processing());
          return listening;
        });
    if (!listening) return rec;
    // A missing or empty result leaves content empty, so the local text is streamed below. writer
    // keeps "local" in that case.
    if (generated && !generated->empty()) {
      rec.content = *generated;
      writer = generator_->name();
    }
  }
  if (rec.content.empty()) {
    // No generator, or it failed before writing: the local analyst writes the answer.
    if (!streamText(composition.text, sink)) return rec;
    rec.content = composition.text;
  }

  // A widget's analysis reports the specialist its option asked for.
  rec.agent = widget && req.forceAgent ? *req.forceAgent : std::string(intentName(u.intent));
  rec.chartData = composition.chartData;
  rec.sources = sourcesFor(steps, market_.universe(), req.sourceBaseUrl);
  // Market data is as of the answer's instant.
  for (auto& source : rec.sources)
    if (!source.contains("publishedAt")) source["publishedAt"] = market::isoTimestamp(at);
  rec.suggestions = composition.suggestions;
  // The action is chosen from the intent name. A widget answer has the movers or overview intent,
  // so it opens the markets.
  rec.cta = frames::actionFor(std::string(intentName(u.intent)), u.symbols);
  rec.metadata = {{"mode", modeName(req.mode)},
                  {"intent", std::string(intentName(u.intent))},
                  {"symbols", u.symbols},
                  {"asOf", market::isoTimestamp(at)},
                  {"dataSource", "Vask simulated market"},
                  {"writer", writer}};
  // Confidence is absent for small talk, so the key is set only when the composition has one.
  if (composition.confidence) rec.metadata["confidence"] = *composition.confidence;
  rec.disclaimer = frames::disclaimerRecord(req.locale);

  // complete becomes true only after the last closing frame was accepted.
  if (!sendParts(rec, sink)) return rec;
  rec.complete = true;
  return rec;
}

bool Engine::sendParts(const AnswerRecord& rec, FrameSink& sink) const {
  // Frames go in this order: chart, sources, metadata, call to action, suggestions, disclaimer. A
  // null chart or call to action and empty lists are skipped; metadata and disclaimer are always
  // sent.
  if (!rec.chartData.is_null() && !sink.send(frames::chartData(rec.chartData))) return false;
  if (!rec.sources.empty() && !sink.send(frames::sources(rec.sources))) return false;
  if (!sink.send(frames::metadata(rec.metadata))) return false;
  if (!rec.cta.is_null() && !sink.send(frames::cta(rec.cta))) return false;
  if (!rec.suggestions.empty() && !sink.send(frames::suggestions(rec.suggestions))) return false;
  return sink.send(frames::disclaimer(rec.disclaimer));
}

bool Engine::replay(const AnswerRecord& rec, FrameSink& sink) const {
  // Sends only the stored finished step records, so no running frames. The text is split again
  // with the current wordsPerPiece, and rec.complete is not checked.
  if (!sink.send(frames::processing())) return false;
  for (const auto& step : rec.toolSteps)
    if (!sink.send(frames::toolStep(step))) return false;
  return streamText(rec.content, sink) && sendParts(rec, sink);
}

}  // namespace vask::assistant
