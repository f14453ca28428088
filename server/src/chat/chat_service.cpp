/*
 * Runs one chat request from its checks to the stored answer. stream takes any test scenario for
 * the path and turns rate-limited and status scenarios into an ApiError before anything is sent.
 * It then records the question under the request id and opens the event stream, whose callback
 * plays a script, replays a stored answer or runs the engine. SseFrameSink sits between the engine
 * and the channel and inserts a scenario's silence or error at its frame count. Exceptions inside
 * the stream end it with a failed-completion frame.
 */
#include "chat/chat_service.h"

#include <chrono>

#include "assistant/frames.h"
#include "assistant/openai_generator.h"
#include "db/database.h"
#include "errors.h"
#include "http/sse.h"
#include "log.h"
#include "util/text.h"

namespace vask::chat {

namespace {

using std::chrono::milliseconds;

// Writes engine frames to the event stream, pacing text pieces and playing any test scenario.
class SseFrameSink final : public assistant::FrameSink {
public:
  SseFrameSink(http::SseChannel& channel, const std::optional<ChatScenario>& scenario, int pieceDelayMs)
      : channel_(channel), scenario_(scenario), pieceDelayMs_(pieceDelayMs) {}

  // The check runs before each frame. With afterFrames 2, two frames go out, then the third call
  // first waits (Silence) or sends the error frame and stops (Error). Silence happens only once,
  // and if fewer frames come than afterFrames, the scenario never acts.
  bool send(const json& frame) override {
    if (scenario_ && sent_ == scenario_->afterFrames) {
      if (scenario_->kind == ChatScenario::Kind::Silence && !silenced_) {
        silenced_ = true;
        if (!channel_.wait(milliseconds(scenario_->silenceMs), milliseconds(scenario_->keepAliveMs))) return false;
      } else if (scenario_->kind == ChatScenario::Kind::Error) {
        channel_.send(assistant::frames::failedCompletion(scenario_->message, scenario_->code, {}));
        return false;
      }
    }
    if (!channel_.send(frame)) return false;
    ++sent_;
    return true;
  }

  // There is no pause when the delay is zero or negative; otherwise a false wait is passed on like
  // a failed send.
  bool pace() override { return pieceDelayMs_ <= 0 || channel_.wait(milliseconds(pieceDelayMs_)); }

private:
  http::SseChannel& channel_;
  // Refers to the scenario copy held by the stream callback that creates this sink.
  const std::optional<ChatScenario>& scenario_;
  int pieceDelayMs_;
  int sent_ = 0;
  bool silenced_ = false;
};

}  // namespace

ChatService::ChatService(ChatStore& store, const market::MarketEngine& market, const Clock& clock,
                         assistant::AssistantSettings settings)
    : store_(store), clock_(clock), pieceDelayMs_(settings.pieceDelayMs) {
  // Without a configured model no generator is made, and the engine gets a null generator.
  if (settings.model) generator_ = std::make_unique<assistant::OpenAiCompatibleGenerator>(*settings.model);
  assistant::EngineOptions options;
  options.wordsPerPiece = static_cast<std::size_t>(settings.wordsPerPiece);
  engine_ = std::make_unique<assistant::Engine>(market, options, generator_.get());
}

ChatService::~ChatService() = default;

void ChatService::stream(http::RequestContext& ctx, StreamRequest request, const std::string& path,
                         const std::string& sourceBaseUrl) {
  const std::string userId = ctx.requireUser().id;
  // A use is counted here even when the request then fails its own checks, such as an unknown
  // conversation.
  std::optional<ChatScenario> scenario = scenarios_.take(path);
  if (scenario && scenario->kind == ChatScenario::Kind::RateLimited)
    throw ApiError(429, scenario->message, scenario->code)
        .withHeader("Retry-After", std::to_string(scenario->retryAfterSeconds));
  if (scenario && scenario->kind == ChatScenario::Kind::Status)
    throw ApiError(scenario->status, scenario->message, scenario->code);

  // Without a request id from the client every attempt is a new question.
  if (request.requestId.empty()) request.requestId = "srv-" + text::randomToken(12);
  // The request id doubles as the chat salt, so attempts with the same id share it.
  request.chat.salt = request.requestId;
  request.chat.sourceBaseUrl = sourceBaseUrl;

  const bool scripted = scenario && scenario->kind == ChatScenario::Kind::Script;
  std::optional<QuestionRecord> question;
  // A scripted scenario stores no question, so question stays empty; the script branch in the
  // callback returns before question is read.
  if (!scripted) {
    question = store_.recordQuestion(userId, request.requestId, request.conversationId, request.storedQuestion,
                                      request.title, clock_.nowMillis());
    if (!question) throw ApiError::notFound("Conversation not found");
  }

  std::optional<int> dropAfter = ctx.dropAfterFrames;
  // A drop scenario and a drop count on the context combine as the smaller of the two.
  if (scenario && scenario->kind == ChatScenario::Kind::Drop)
    dropAfter = dropAfter ? std::min(*dropAfter, scenario->afterFrames) : scenario->afterFrames;

  // Read once, so a change to the delay during the stream does not affect this stream.
  const int delay = pieceDelayMs_.load();
  http::startSse(
      ctx.res,
      [this, userId, request = std::move(request), question, scenario, delay](http::SseChannel& channel) {
        const auto started = std::chrono::steady_clock::now();
        SseFrameSink sink(channel, scenario, delay);
        if (scenario && scenario->kind == ChatScenario::Kind::Script) {
          for (std::size_t i = 0; i < scenario->frames.size(); ++i) {
            // The delay goes between frames only, with none before the first.
            if (i > 0 && scenario->frameDelayMs > 0 && !channel.wait(milliseconds(scenario->frameDelayMs))) return;
            if (!channel.send(scenario->frames[i])) return;
          }
          return;
        }
        try {
          // question->answer is set when an earlier attempt with this request id already stored
          // its answer.
          if (question->answer) {
            // A retry of a question that was answered: the same answer, the same message id.
            const auto stored = assistant::AnswerRecord::fromJson(
                json::parse(question->answer->answer.value_or("{}"), nullptr, false));
            auto record = stored;
            // The content is erased from the stored answer JSON and kept in the message content,
            // so it is put back here before the replay.
            record.content = question->answer->content;
            if (!engine_->replay(record, sink)) return;
            sink.send(assistant::frames::completion(question->answer->id, record.content, record.suggestions,
                                                    record.agent, question->conversationId));
            return;
          }
          const assistant::AnswerRecord record = engine_->answer(request.chat, sink);
          if (!record.complete) {
            // The client left (or the stream was cut): the question stays, no half answer is stored.
            log::info("chat_stream_abandoned", {{"user", userId}, {"frames", channel.framesSent()}});
            return;
          }
          json stored = record.toJson();
          stored.erase("content");
          // When the conversation was deleted meanwhile, recordAnswer gives nullopt and the
          // completion below carries the engine's text with an empty message id and conversation
          // id.
          const auto kept = store_.recordAnswer(userId, request.requestId, question->conversationId, record.content,
                                                 dumpJson(stored), clock_.nowMillis());
          // When a parallel attempt stored its answer first, that one is the answer: the client
          // takes its text so that what it shows is what was kept.
          sink.send(assistant::frames::completion(kept ? kept->id : "", kept ? kept->content : record.content,
                                                  record.suggestions, record.agent,
                                                  kept ? question->conversationId : ""));
          log::info("chat_answered",
                    {{"user", userId},
                     {"agent", record.agent},
                     {"steps", record.toolSteps.size()},
                     {"ms", std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started).count()}});
        } catch (const db::StorageError& e) {
          log::error("chat_storage_failed", {{"error", e.what()}});
          channel.send(assistant::frames::failedCompletion("The answer could not be saved. Please try again.",
                                                           "storage_unavailable", {}));
        } catch (const std::exception& e) {
          log::error("chat_stream_failed", {{"error", e.what()}});
          channel.send(assistant::frames::failedCompletion("The answer could not be completed. Please try again.",
                                                           "stream_failed", {}));
        }
      },
      dropAfter);
}

}  // namespace vask::chat
