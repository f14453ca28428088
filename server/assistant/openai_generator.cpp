/*
 * Sends the question, recent chat turns, tool results and a draft to an OpenAI-compatible
 * chat-completions endpoint and streams the reply back. requestBody builds the JSON. generate runs
 * the POST on a worker thread whose content receiver feeds bytes through CompletionStreamParser,
 * which turns server-sent-event lines into content deltas. The caller's thread drains those deltas
 * under a shared mutex and passes them to onPiece. Cancelling through onPiece or idle sets a flag
 * and stops the client. After the worker ends, a single non-streamed JSON reply is also accepted.
 */
#include "assistant/openai_generator.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "assistant/tools.h"

namespace vask::assistant {

OpenAiCompatibleGenerator::OpenAiCompatibleGenerator(ModelSettings settings) : settings_(std::move(settings)) {}

namespace {

// Compares the whole locale string with two-letter codes, and anything unmatched yields English.
std::string languageName(const std::string& locale) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"}, {"es", "Spanish"}, {"pt", "Portuguese"}, {"fr", "French"}, {"de", "German"},
      {"it", "Italian"}, {"nl", "Dutch"},   {"ja", "Japanese"},   {"ko", "Korean"}, {"zh", "Chinese"},
      {"hi", "Hindi"},   {"tr", "Turkish"}};
  for (const auto& [code, name] : kNames)
    if (locale == code) return name;
  return "English";
}

constexpr const char* kSystemPrompt =
    "You are the market analyst inside Vask Terminal, a desktop financial terminal. Answer the user's question "
    "using only the tool results provided; they come from Vask's simulated market. Quote numbers exactly as given, "
    "name the symbols, and write concise markdown (short paragraphs, bullet lists, a table when it helps). If the "
    "tool results cannot answer the question, say so plainly and say what you can answer instead. Never invent "
    "news, events, filings or figures. Do not add a disclaimer; the application shows one.";

}  // namespace

json OpenAiCompatibleGenerator::requestBody(const ModelSettings& settings, const GenerationRequest& request) {
  json messages = json::array();
  std::string system = kSystemPrompt;
  system += " Write in " + languageName(request.locale) + ".";
  // An unset persona matches none of these branches and adds nothing.
  if (request.persona == std::optional<std::string>("trader"))
    system += " The user is a trader: lead with levels, momentum and risk, no long essays.";
  else if (request.persona == std::optional<std::string>("pm"))
    system += " The user is a portfolio manager: weigh risk, volatility and correlation.";
  else if (request.persona == std::optional<std::string>("analyst"))
    system += " The user is an analyst: dense bullets, valuation first.";
  if (request.mode == AnswerMode::DeepResearch)
    system += " Write a sectioned research note with headings.";
  messages.push_back({{"role", "system"}, {"content", system}});
  // The last turns give the question its context without flooding the prompt.
  const std::size_t from = request.history.size() > 10 ? request.history.size() - 10 : 0;
  for (std::size_t i = from; i < request.history.size(); ++i) {
    const auto& t = request.history[i];
    // Turns with empty content, or with roles other than user and assistant, are skipped.
    if (t.content.empty() || (t.role != "user" && t.role != "assistant")) continue;
    messages.push_back({{"role", t.role}, {"content", t.content}});
  }
  std::string facts;
  for (const auto& f : request.facts) {
    // Each fact gets a heading with the tool name and its arguments as JSON, followed by a preview
    // of its output from outputPreview.
    facts += "### " + f.value("tool", "") + " " + f.value("args", json::object()).dump() + "\n";
    facts += outputPreview(f.value("output", json::object()), 20) + "\n\n";
  }
  std::string user = "Question: " + request.question + "\n\nTool results:\n\n" + (facts.empty() ? "(none)\n\n" : facts);
  user += "A draft answer written from the same results (improve on it, keep its numbers):\n\n" + request.draft;
  messages.push_back({{"role", "user"}, {"content", user}});
  return {{"model", settings.model},
          {"messages", messages},
          {"stream", true},
          {"temperature", settings.temperature},
          {"max_tokens", settings.maxTokens}};
}

std::vector<std::string> CompletionStreamParser::push(std::string_view bytes) {
  std::vector<std::string> out;
  // Keeps up to 1 MiB of raw bytes for the non-streamed fallback. The buffer holds any incomplete
  // trailing line until its newline arrives.
  if (raw_.size() < (1u << 20)) raw_.append(bytes);
  buffer_.append(bytes);
  for (;;) {
    const auto nl = buffer_.find('\n');
    if (nl == std::string::npos) break;
    std::string line = buffer_.substr(0, nl);
    buffer_.erase(0, nl + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only "data:" lines carry payloads, and all other event-stream lines are ignored.
    if (line.rfind("data:", 0) != 0) continue;
    std::string payload = line.substr(5);
    if (!payload.empty() && payload.front() == ' ') payload.erase(0, 1);
    // Set for any data line, including "[DONE]". generate uses it to tell a stream apart from a
    // plain JSON reply.
    sawEvents_ = true;
    if (payload == "[DONE]") {
      finished_ = true;
      continue;
    }
    // Parses without exceptions, and malformed or unexpected payloads are skipped.
    const json j = json::parse(payload, nullptr, false);
    if (!j.is_object() || !j.contains("choices") || !j["choices"].is_array() || j["choices"].empty()) continue;
    const json& choice = j["choices"][0];
    // Takes only the first choice, and only its non-empty string content.
    if (choice.contains("delta") && choice["delta"].is_object()) {
      const json& delta = choice["delta"];
      if (delta.contains("content") && delta["content"].is_string() && !delta["content"].get<std::string>().empty())
        out.push_back(delta["content"].get<std::string>());
    }
  }
  return out;
}

std::optional<std::string> OpenAiCompatibleGenerator::generate(const GenerationRequest& request,
                                                               const std::function<bool(std::string_view)>& onPiece,
                                                               const std::function<bool()>& idle) {
  // "http://127.0.0.1:11434/v1" -> client for the origin, path prefix "/v1".
  const auto schemeEnd = settings_.baseUrl.find("://");
  // Without a path after the host, the prefix stays empty and the whole URL is the origin.
  const auto pathStart = settings_.baseUrl.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
  const std::string origin = settings_.baseUrl.substr(0, pathStart);
  const std::string prefix = pathStart == std::string::npos ? "" : settings_.baseUrl.substr(pathStart);

  httplib::Client client(origin);
  // The connection timeout is capped at 10 seconds, while reads may wait the full configured time.
  client.set_connection_timeout(std::min(settings_.timeoutSeconds, 10), 0);
  client.set_read_timeout(settings_.timeoutSeconds, 0);
  client.set_write_timeout(10, 0);

  httplib::Request req;
  req.method = "POST";
  req.path = prefix + "/chat/completions";
  req.headers = {{"Accept", "text/event-stream"}, {"Content-Type", "application/json"}};
  // The key comes from the environment variable named in the settings, and the header is sent only
  // when that variable is set and non-empty.
  if (!settings_.apiKeyEnv.empty())
    if (const char* key = std::getenv(settings_.apiKeyEnv.c_str()); key && *key)
      req.headers.emplace("Authorization", std::string("Bearer ") + key);
  // The replace handler substitutes invalid UTF-8 instead of throwing.
  req.body = requestBody(settings_, request).dump(-1, ' ', false, json::error_handler_t::replace);

  // The HTTP call runs on its own thread; pieces cross over here so that the caller's stream is
  // written from the caller's thread only.
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::string> pieces;
  bool ended = false, cancelled = false, okStatus = false;
  CompletionStreamParser parser;
  // A non-200 status aborts before the body is read. okStatus keeps the outcome for the fallback
  // check.
  req.response_handler = [&](const httplib::Response& res) {
    std::lock_guard lock(mutex);
    okStatus = res.status == 200;
    return okStatus && !cancelled;
  };
  // Returning false after cancellation makes the client abandon the transfer.
  req.content_receiver = [&](const char* data, size_t len, uint64_t, uint64_t) {
    std::lock_guard lock(mutex);
    if (cancelled) return false;
    for (auto& p : parser.push(std::string_view(data, len))) pieces.push_back(std::move(p));
    cv.notify_one();
    return true;
  };
  // Captures locals by reference, which is why the worker is joined before they go out of scope.
  std::thread worker([&] {
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    client.send(req, res, error);
    std::lock_guard lock(mutex);
    ended = true;
    cv.notify_one();
  });

  std::string text;
  bool stillWanted = true, stopRequested = false;
  for (;;) {
    std::unique_lock lock(mutex);
    // Wakes on new pieces, on the end of the transfer, or after 5 seconds. A timeout with nothing
    // new is when idle() is asked whether to continue.
    const bool woke = cv.wait_for(lock, std::chrono::seconds(5), [&] { return !pieces.empty() || ended; });
    std::deque<std::string> ready;
    // Swaps the queue out so onPiece runs without holding the lock.
    ready.swap(pieces);
    const bool done = ended;
    lock.unlock();
    for (auto& p : ready) {
      text += p;
      // Text keeps accumulating after the caller stops wanting pieces, so the return value still
      // holds everything received.
      if (stillWanted && !onPiece(p)) stillWanted = false;
    }
    if (!woke && stillWanted && !idle()) stillWanted = false;
    if (!stillWanted && !stopRequested) {
      {
        std::lock_guard cancel(mutex);
        cancelled = true;
      }
      client.stop();  // outside our lock: the worker may be waiting for it in the receiver
      stopRequested = true;
    }
    if (done) break;
    // After cancelling, the loop keeps draining until the worker reports the end, so join does not
    // block forever.
    if (!stillWanted) continue;  // wait for the worker to notice and end
  }
  worker.join();

  // Reached when the status was 200 but no data line arrived, meaning the raw body may be one
  // complete JSON response.
  if (text.empty() && okStatus && !parser.sawEvents()) {
    // Some servers ignore "stream": true and answer with one object.
    const json j = json::parse(parser.raw(), nullptr, false);
    if (j.is_object() && j.contains("choices") && j["choices"].is_array() && !j["choices"].empty()) {
      const json& message = j["choices"][0].value("message", json::object());
      if (message.contains("content") && message["content"].is_string()) {
        text = message["content"].get<std::string>();
        if (!text.empty() && stillWanted) onPiece(text);
      }
    }
  }
  if (text.empty()) return std::nullopt;
  // The note is added only when events arrived without "[DONE]" and the caller is still listening.
  if (!parser.finished() && parser.sawEvents() && stillWanted) {
    // Cut off mid-answer: say so rather than leave a sentence hanging.
    const std::string note = "\n\n_The model stopped before finishing; the figures above come from Vask's market data._";
    onPiece(note);
    text += note;
  }
  return text;
}

}  // namespace vask::assistant
