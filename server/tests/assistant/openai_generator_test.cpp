// The optional model endpoint, played by a fake OpenAI-compatible server on loopback: the model
// writes the prose from the real tool outputs, and any failure before its first word falls back
// to the local analyst.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <thread>

#include "assistant/engine.h"
#include "assistant/openai_generator.h"

namespace vask::assistant {
namespace {

// A fixed clock, so the market engine gives the same data on every call; localAnswer depends on
// this to compare answers text for text.
constexpr std::int64_t kNow = 1750258800000;

// Built on first use and shared by every test here, with seed 42 and the fixed clock, so the
// model-backed engine and the local engine read identical market data.
const market::MarketEngine& market() {
  static const market::MarketEngine engine(42, [] { return kNow; });
  return engine;
}

// Keeps every frame and always reports success, so the engine never treats the client as gone
// mid-answer.
struct Collect final : FrameSink {
  std::vector<json> frames;
  bool send(const json& frame) override {
    frames.push_back(frame);
    return true;
  }
};

// A chat-completions endpoint whose answer the test chooses.
class FakeModel {
public:
  // Stream replies with server-sent events: a role delta, two content deltas, then [DONE].
  // StreamCutShort stops after the first content delta and sends no [DONE]. ServerError returns
  // 500 with a JSON error body. WholeJson returns one complete non-streamed completion.
  enum class Mode { Stream, StreamCutShort, ServerError, WholeJson };

  explicit FakeModel(Mode mode) : mode_(mode) {
    // The handler runs on the server thread and writes lastBody and lastAuthorization; tests read
    // them only after answer() has returned, when the request has already been handled.
    server_.Post("/v1/chat/completions", [this](const httplib::Request& req, httplib::Response& res) {
      // Parsing with exceptions off yields a discarded value instead of throwing when the body is
      // not JSON.
      lastBody = json::parse(req.body, nullptr, false);
      lastAuthorization = req.get_header_value("Authorization");
      switch (mode_) {
        case Mode::ServerError:
          res.status = 500;
          res.set_content(R"({"error":{"message":"overloaded"}})", "application/json");
          return;
        case Mode::WholeJson:
          res.set_content(R"({"choices":[{"message":{"role":"assistant","content":"One piece answer."}}]})",
                          "application/json");
          return;
        case Mode::Stream:
        case Mode::StreamCutShort: {
          const bool cut = mode_ == Mode::StreamCutShort;
          // The provider ignores the offset and writes the whole reply in one call, then ends the
          // response with done().
          res.set_chunked_content_provider("text/event-stream", [cut](size_t, httplib::DataSink& sink) {
            auto delta = [&](const std::string& text) {
              const std::string line = "data: " + json{{"choices", {{{"delta", {{"content", text}}}}}}}.dump() + "\n\n";
              sink.write(line.data(), line.size());
            };
            // This delta has a role but no content, so it must add no text; only the later deltas
            // carry words.
            const std::string role = "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n";
            sink.write(role.data(), role.size());
            delta("NVDA is ");
            // In StreamCutShort the reply ends after "NVDA is " without [DONE], and the generator
            // has to report that as an unfinished answer.
            if (!cut) {
              delta("up today.");
              const std::string done = "data: [DONE]\n\n";
              sink.write(done.data(), done.size());
            }
            sink.done();
            return true;
          });
          return;
        }
      }
    });
    // Binding to a free loopback port before the thread starts means port_ is already known when
    // settings() runs, and no fixed port can clash.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), so it runs on its own thread, which the destructor
    // joins.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeModel() {
    // stop() makes listen_after_bind return; without it the join below would wait forever.
    server_.stop();
    thread_.join();
  }

  // The generator gets the variable's name in apiKeyEnv and reads the key from the environment,
  // which the first test sets before building the fake.
  ModelSettings settings() const {
    ModelSettings s;
    s.baseUrl = "http://127.0.0.1:" + std::to_string(port_) + "/v1";
    s.model = "test-model";
    s.apiKeyEnv = "VASK_TEST_MODEL_KEY";
    s.timeoutSeconds = 5;
    return s;
  }

  json lastBody;
  std::string lastAuthorization;

private:
  Mode mode_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Each call builds a new generator and engine, so each ask sends exactly one request to the fake
// model.
AnswerRecord askWith(FakeModel& model, Collect& sink) {
  OpenAiCompatibleGenerator generator(model.settings());
  const Engine engine(market(), EngineOptions{}, &generator);
  ChatRequest r;
  r.question = "What's NVDA doing right now?";
  r.salt = "req";
  return engine.answer(r, sink);
}

// The same question and salt answered with no generator attached; every fallback must reproduce
// this text exactly.
std::string localAnswer() {
  const Engine engine(market(), EngineOptions{});
  Collect sink;
  ChatRequest r;
  r.question = "What's NVDA doing right now?";
  r.salt = "req";
  return engine.answer(r, sink).content;
}

TEST(ModelGeneratorTest, TheModelWritesFromTheRealToolOutputs) {
  ::setenv("VASK_TEST_MODEL_KEY", "secret-key", 1);
  FakeModel model(FakeModel::Mode::Stream);
  Collect sink;
  const AnswerRecord r = askWith(model, sink);
  EXPECT_EQ(r.content, "NVDA is up today.");
  EXPECT_EQ(r.metadata["writer"], "model");
  EXPECT_FALSE(r.toolSteps.empty());
  // The model saw the question, the tool results and the key from the environment.
  EXPECT_EQ(model.lastBody["model"], "test-model");
  EXPECT_EQ(model.lastBody["stream"], true);
  // The last message is the prompt built for the model, which must carry both the question and the
  // tool names it ran.
  const std::string prompt = model.lastBody["messages"].back()["content"];
  EXPECT_NE(prompt.find("What's NVDA doing right now?"), std::string::npos);
  EXPECT_NE(prompt.find("get_realtime_quote"), std::string::npos);
  EXPECT_EQ(model.lastAuthorization, "Bearer secret-key");
  // Charts, sources and follow-ups still come from the local analyst.
  EXPECT_TRUE(r.chartData.is_object());
  EXPECT_FALSE(r.suggestions.empty());
}

TEST(ModelGeneratorTest, FailuresBeforeTheFirstWordFallBackToTheLocalAnswer) {
  FakeModel model(FakeModel::Mode::ServerError);
  Collect first;
  const AnswerRecord r = askWith(model, first);
  EXPECT_EQ(r.content, localAnswer());
  EXPECT_EQ(r.metadata["writer"], "local");
  // Nobody listening at all.
  ModelSettings gone;
  // Nothing normally listens on port 1, so the connection is refused before any word arrives and
  // the local answer is used.
  gone.baseUrl = "http://127.0.0.1:1/v1";
  gone.model = "x";
  gone.timeoutSeconds = 2;
  OpenAiCompatibleGenerator generator(gone);
  const Engine engine(market(), EngineOptions{}, &generator);
  Collect sink;
  ChatRequest req;
  req.question = "What's NVDA doing right now?";
  req.salt = "req";
  EXPECT_EQ(engine.answer(req, sink).content, localAnswer());
}

TEST(ModelGeneratorTest, AnAnswerCutShortSaysSoAndAWholeJsonAnswerIsAccepted) {
  FakeModel cut(FakeModel::Mode::StreamCutShort);
  Collect sink;
  const AnswerRecord r = askWith(cut, sink);
  // Once words have arrived they are kept, and a notice is appended instead of switching to the
  // local answer.
  EXPECT_TRUE(r.content.starts_with("NVDA is ")) << r.content;
  EXPECT_NE(r.content.find("The model stopped before finishing"), std::string::npos);

  FakeModel whole(FakeModel::Mode::WholeJson);
  Collect sink2;
  EXPECT_EQ(askWith(whole, sink2).content, "One piece answer.");
}

TEST(CompletionStreamParserTest, DeltasSurviveAnyChunking) {
  const std::string stream =
      "data: {\"choices\":[{\"delta\":{\"content\":\"Hel\"}}]}\r\n\r\n: comment\n\n"
      "data: {\"choices\":[{\"delta\":{\"content\":\"lo ñ\"}}]}\n\ndata: not json\n\ndata: [DONE]\n\n";
  // Chunk sizes 1, 3 and 7 split CRLF pairs, the two-byte ñ and the "data: " prefixes across
  // pushes; 1000 hands over the whole stream at once. The comment line and the non-JSON data line
  // add nothing, and [DONE] sets finished().
  for (std::size_t chunk : {1u, 3u, 7u, 1000u}) {
    CompletionStreamParser p;
    std::string text;
    for (std::size_t i = 0; i < stream.size(); i += chunk)
      for (const auto& d : p.push(std::string_view(stream).substr(i, chunk))) text += d;
    EXPECT_EQ(text, "Hello ñ") << chunk;
    EXPECT_TRUE(p.finished());
  }
}

}  // namespace
}  // namespace vask::assistant
