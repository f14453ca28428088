// The chat streams and conversations over HTTP against a real server: the bytes on the wire, the
// completion record, per-user conversations, request-id de-duplication across retries, clients
// that leave, bad input, and the chat test scenarios.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "log.h"
#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// Holds what one POST to a streaming route gave back. The response handler fills status and
// headers before any body arrives, so they are kept even when the read is stopped early. After the
// read ends, `bytes` is split into `frames` and `comments`.
struct Stream {
  int status = 0;
  std::string contentType;
  std::string retryAfter;
  std::string bytes;
  // Set from client.send, which reports failure when the receiver aborts the read or the
  // connection drops mid-body.
  bool complete = false;  // the body ended with its terminator
  // One entry per "data: " block, parsed without exceptions, so a block that is not valid JSON is
  // kept as a discarded value rather than throwing.
  std::vector<json> frames;
  std::vector<std::string> comments;

  // The completion record is expected to be the last frame; callers must only use this when at
  // least one frame arrived.
  const json& done() const { return frames.back(); }
  // Joins every frame's "content" in arrival order; the tests compare this against the completion
  // record's "fullContent".
  std::string text() const {
    std::string t;
    for (const auto& f : frames)
      if (f.contains("content")) t += f["content"].get<std::string>();
    return t;
  }
};

// POSTs and reads the event stream byte for byte; `stopAfter` frames ends the read early, as a
// client that goes away.
Stream post(int port, const std::string& path, const json& body, const std::string& token,
            httplib::Headers headers = {}, std::size_t stopAfter = SIZE_MAX) {
  httplib::Client client("127.0.0.1", port);
  // A 20 s read timeout makes a stalled stream fail the test instead of hanging it.
  client.set_read_timeout(20, 0);
  Stream s;
  httplib::Request req;
  req.method = "POST";
  req.path = path;
  // Caller headers go in first; Authorization and Content-Type are added to them. An empty token
  // sends no Authorization at all, which the 401 checks rely on.
  req.headers = std::move(headers);
  if (!token.empty()) req.headers.emplace("Authorization", "Bearer " + token);
  req.headers.emplace("Content-Type", "application/json");
  // A JSON string is sent as raw text, so tests can post malformed JSON or an already dumped body
  // such as R"({"messages": [)".
  req.body = body.is_string() ? body.get<std::string>() : body.dump();
  req.response_handler = [&](const httplib::Response& r) {
    s.status = r.status;
    s.contentType = r.get_header_value("Content-Type");
    s.retryAfter = r.get_header_value("Retry-After");
    return true;
  };
  // Each frame ends with "\n\n", so newlines divided by two approximates the frames seen so far.
  // With stopAfter 8 the receiver returns false after the 16th newline, which aborts the transfer
  // the way a departing client would.
  req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
    s.bytes.append(data, n);
    const auto lines = static_cast<std::size_t>(std::count(s.bytes.begin(), s.bytes.end(), '\n'));
    return lines / 2 < stopAfter;
  };
  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  s.complete = client.send(req, res, error);
  // Falls back to the final response's status if the response handler never ran.
  if (s.status == 0) s.status = res.status;
  // For a non-stream reply, such as a JSON error, the reply body is used when it is not empty;
  // otherwise the bytes gathered by the receiver are kept.
  if (s.contentType.rfind("text/event-stream", 0) != 0) s.bytes = res.body.empty() ? s.bytes : res.body;
  // Blocks end with a blank line; each is one data line or one comment line.
  std::size_t start = 0;
  // Only whole blocks are split out; any trailing text with no blank line after it is left
  // unparsed.
  for (;;) {
    const auto end = s.bytes.find("\n\n", start);
    if (end == std::string::npos) break;
    const std::string block = s.bytes.substr(start, end - start);
    start = end + 2;
    // Strips the six-character "data: " prefix; an SSE comment block ": keep-alive" is stored as
    // "keep-alive".
    if (block.rfind("data: ", 0) == 0) s.frames.push_back(json::parse(block.substr(6), nullptr, false));
    else if (block.rfind(": ", 0) == 0) s.comments.push_back(block.substr(2));
  }
  return s;
}

// Builds a single-user-message chat body with fixed options; conversationId and requestId are
// added only when given, so leaving them out tests the paths without a conversation or without
// de-duplication.
json question(const std::string& text, const std::optional<std::string>& conversationId = std::nullopt,
              const std::optional<std::string>& requestId = std::nullopt) {
  json body = {{"messages", {{{"role", "user"}, {"content", text}}}},
               {"useTools", true},
               {"useRAG", true},
               {"mode", "fast"},
               {"platform", "vask"},
               {"locale", "en"}};
  if (conversationId) body["conversationId"] = *conversationId;
  if (requestId) body["requestId"] = *requestId;
  return body;
}

class HttpChatTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fixed instant inside US trading hours keeps the answers' numbers stable.
    server = std::make_unique<TestServer>([](Config& c) { c.clock = {ClockSetting::Mode::Fixed, 1750258800000}; });
    // Answers stream unpaced by default; individual tests raise pieceDelayMs when timing matters.
    ASSERT_EQ(server->post("/__test/chat/settings", {{"pieceDelayMs", 0}}).status, 200);
    // The account whose token ask() and conversation() use.
    token = server->signUp("ann@example.com")["accessToken"];
  }
  Stream ask(const json& body, httplib::Headers headers = {}, std::size_t stopAfter = SIZE_MAX) {
    return post(server->port(), "/chat/stream", body, token, std::move(headers), stopAfter);
  }
  // Takes a token so a test can create conversations for a second user.
  std::string newConversation(const std::string& who) {
    const Reply r = server->post("/conversations", json::object(), who);
    EXPECT_EQ(r.status, 201) << r.body;
    return r.parsed()["id"];
  }
  json conversation(const std::string& id) { return server->get("/conversations/" + id, token).parsed(); }
  // Registers a server-side scenario that shapes the next matching request; the scenarios test
  // shows these are used once by default.
  void scenario(const json& s) { ASSERT_EQ(server->post("/__test/chat/scenarios", s).status, 201); }

  std::unique_ptr<TestServer> server;
  std::string token;
};

TEST_F(HttpChatTest, AnAnswerStreamsAsSingleLineDataFramesAndEndsWithItsStoredMessageId) {
  const std::string id = newConversation(token);
  const Stream s = ask(question("What's NVDA doing right now?", id, "req-wire"));
  ASSERT_EQ(s.status, 200) << s.bytes;
  EXPECT_EQ(s.contentType, "text/event-stream");
  EXPECT_TRUE(s.complete);
  // The stream must use bare LF line endings.
  EXPECT_EQ(s.bytes.find('\r'), std::string::npos) << "LF only";
  // Nothing but whole blocks: every block is one "data: " line holding a JSON object.
  std::size_t blocks = 0;
  // Each pass consumes one block up to its blank line; trailing bytes without that blank line fail
  // the test.
  for (std::size_t at = 0; at < s.bytes.size(); ++blocks) {
    const auto end = s.bytes.find("\n\n", at);
    ASSERT_NE(end, std::string::npos) << "a block without its blank line";
    const std::string block = s.bytes.substr(at, end - at);
    EXPECT_EQ(block.find('\n'), std::string::npos) << block;
    EXPECT_EQ(block.rfind("data: {", 0), 0u) << block;
    at = end + 2;
  }
  // post() puts only data blocks in frames, so equal counts mean the stream held no comment blocks
  // at all.
  EXPECT_EQ(blocks, s.frames.size());
  for (const auto& f : s.frames) ASSERT_TRUE(f.is_object());

  bool sawStep = false, sawSources = false;
  for (const auto& f : s.frames) {
    if (f.contains("toolStep")) sawStep = true;
    if (f.value("type", "") == "sources") {
      sawSources = true;
      // The source link points back at this test server's own quote route, so the expected URL
      // carries its port.
      EXPECT_EQ(f["items"][0]["url"], "http://127.0.0.1:" + std::to_string(server->port()) + "/stocks/quote/NVDA");
    }
  }
  EXPECT_TRUE(sawStep);
  EXPECT_TRUE(sawSources);
  const json& done = s.done();
  EXPECT_EQ(done["done"], true);
  // The completion record's full text must equal the concatenated streamed pieces.
  EXPECT_EQ(done["fullContent"], s.text());
  EXPECT_EQ(done["conversationId"], id);
  EXPECT_EQ(done["agentUsed"], "quote");

  // The conversation holds the question and the answer under the streamed id.
  const json c = conversation(id);
  ASSERT_EQ(c["messages"].size(), 2u) << c.dump();
  EXPECT_EQ(c["title"], "What's NVDA doing right now?");
  EXPECT_EQ(c["messages"][0]["role"], "USER");
  EXPECT_EQ(c["messages"][0]["content"], "What's NVDA doing right now?");
  EXPECT_EQ(c["messages"][1]["role"], "ASSISTANT");
  // The stored answer takes the id announced in the completion record, which ties the stream to
  // the stored message.
  EXPECT_EQ(c["messages"][1]["id"], done["messageId"]);
  EXPECT_EQ(c["messages"][1]["content"], done["fullContent"]);
  EXPECT_EQ(c["messages"][1]["chartData"]["type"], "candlestick");
}

TEST_F(HttpChatTest, ConversationsBelongToTheirUser) {
  const std::string other = server->signUp("bob@example.com")["accessToken"];
  const std::string mine = newConversation(token);
  const std::string theirs = newConversation(other);
  // Two creations are two conversations, unless the same Idempotency-Key repeats one.
  EXPECT_NE(newConversation(token), mine);
  const Reply first = server->post("/conversations", json::object(), token, {{"Idempotency-Key", "tab-1"}});
  const Reply again = server->post("/conversations", json::object(), token, {{"Idempotency-Key", "tab-1"}});
  EXPECT_EQ(first.parsed()["id"], again.parsed()["id"]);

  const json list = server->get("/conversations?page=1&limit=30", token).parsed();
  // mine, the unkeyed one and the keyed pair, which counts once.
  EXPECT_EQ(list["conversations"].size(), 3u);
  for (const auto& c : list["conversations"]) {
    EXPECT_NE(c["id"], theirs);
    // Nothing was asked yet, so no conversation has a title or last message.
    EXPECT_TRUE(c["title"].is_null());
    EXPECT_TRUE(c["lastMessage"].is_null());
  }

  // Another user's id behaves like an unknown one, for every verb.
  for (const std::string& id : {theirs, std::string("no-such-id")}) {
    EXPECT_EQ(server->get("/conversations/" + id, token).status, 404);
    EXPECT_EQ(server->request("PATCH", "/conversations/" + id, R"({"title":"Mine now"})", testing::bearer(token)).status, 404);
    EXPECT_EQ(server->del("/conversations/" + id, nullptr, token).status, 404);
    const Stream s = ask(question("What's NVDA doing?", id));
    EXPECT_EQ(s.status, 404);
    EXPECT_EQ(json::parse(s.bytes)["message"], "Conversation not found");
  }
  // The refused stream against the other user's id left their conversation empty.
  EXPECT_TRUE(server->get("/conversations/" + theirs, other).parsed()["messages"].empty()) << "nothing was stored";

  const Reply renamed = server->request("PATCH", "/conversations/" + mine, R"({"title":"  NVDA notes  "})", testing::bearer(token));
  ASSERT_EQ(renamed.status, 200);
  // Surrounding whitespace is trimmed from the new title.
  EXPECT_EQ(renamed.parsed()["title"], "NVDA notes");
  EXPECT_EQ(server->request("PATCH", "/conversations/" + mine, R"({"title":"  "})", testing::bearer(token)).status, 400);
  // A 201-character title is refused.
  EXPECT_EQ(server->request("PATCH", "/conversations/" + mine, json{{"title", std::string(201, 'x')}}.dump(), testing::bearer(token)).status, 400);
  EXPECT_EQ(server->get("/conversations?limit=0", token).status, 400);
  EXPECT_EQ(server->get("/conversations", "").status, 401);

  // Deleting one's own conversation answers 204 with no body, and it is then gone.
  EXPECT_EQ(server->del("/conversations/" + mine, nullptr, token).status, 204);
  EXPECT_EQ(server->get("/conversations/" + mine, token).status, 404);
  EXPECT_EQ(server->get("/conversations/" + theirs, other).status, 200) << "the other user's conversation stays";
}

TEST_F(HttpChatTest, AStoredAnswerGivesBackEverythingItsStreamSent) {
  const std::string id = newConversation(token);
  const Stream s = ask(question("What's NVDA doing right now?", id, "req-record"));
  ASSERT_TRUE(s.complete);
  json steps = json::array(), sources, metadata, cta, suggestions, disclaimer;
  for (const auto& f : s.frames) {
    // Only tool steps past "running" are collected, in stream order; the stored answer's toolSteps
    // must match them one for one by tool name.
    if (f.contains("toolStep") && f["toolStep"].value("status", "") != "running") steps.push_back(f["toolStep"]);
    const std::string type = f.value("type", "");
    if (type == "sources") sources = f["items"];
    // The cta may arrive nested under "cta" or as the frame itself.
    if (type == "cta") cta = f.contains("cta") ? f["cta"] : f;
    if (type == "suggestions") suggestions = f["items"];
    if (type == "disclaimer") disclaimer = f["text"];
    // If metadata appears more than once, the last frame's value wins.
    if (f.contains("structuredMetadata")) metadata = f["structuredMetadata"];
  }
  ASSERT_FALSE(sources.is_null());
  ASSERT_FALSE(metadata.is_null());
  ASSERT_FALSE(cta.is_null()) << "a quote answer offers to open the asset";

  const json answer = conversation(id)["messages"][1];
  EXPECT_EQ(answer["sources"], sources);
  EXPECT_EQ(answer["metadata"], metadata);
  EXPECT_TRUE(answer["metadata"].contains("confidence")) << answer["metadata"].dump();
  EXPECT_EQ(answer["cta"]["action"], cta["action"]);
  EXPECT_EQ(answer["cta"]["label"], cta["label"]);
  EXPECT_EQ(answer["suggestions"], suggestions);
  EXPECT_EQ(answer["disclaimer"], disclaimer);
  ASSERT_EQ(answer["toolSteps"].size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(answer["toolSteps"][i]["tool"], steps[i]["tool"]);
  EXPECT_FALSE(conversation(id)["messages"][0].contains("cta")) << "questions carry no answer parts";
}

TEST_F(HttpChatTest, ARetriedQuestionIsStoredOnceAndAnsweredWithTheSameMessage) {
  const std::string id = newConversation(token);
  const Stream first = ask(question("Compare AAPL vs MSFT", id, "req-retry"));
  // The same requestId must replay the first answer, with the same messageId and text, and add
  // nothing to the conversation.
  const Stream retry = ask(question("Compare AAPL vs MSFT", id, "req-retry"));
  ASSERT_EQ(retry.status, 200);
  EXPECT_EQ(retry.done()["messageId"], first.done()["messageId"]);
  EXPECT_EQ(retry.text(), first.text());
  EXPECT_EQ(conversation(id)["messages"].size(), 2u);

  // The header carries the id just as well.
  const Stream byHeader = ask(question("How are markets today?", id), {{"X-Request-Id", "req-header"}});
  // The repeat's result is ignored; only the stored count matters: two more messages, not four.
  ask(question("How are markets today?", id), {{"X-Request-Id", "req-header"}});
  EXPECT_EQ(conversation(id)["messages"].size(), 4u);
  // Index 3 is the answer to the header-identified question.
  EXPECT_EQ(conversation(id)["messages"][3]["id"], byHeader.done()["messageId"]);

  // Without any request id, asking twice is two questions.
  ask(question("hello", id));
  ask(question("hello", id));
  // Without a request id, each ask adds a question and an answer: 4 + 2 + 2 = 8.
  EXPECT_EQ(conversation(id)["messages"].size(), 8u);
}

TEST_F(HttpChatTest, AStreamCutMidAnswerKeepsTheQuestionAndTheRetryCompletesIt) {
  const std::string id = newConversation(token);
  // The server cuts /chat/stream after four frames, once.
  scenario({{"kind", "drop"}, {"afterFrames", 4}, {"path", "/chat/stream"}});
  const Stream cut = ask(question("Why is TSLA down today?", id, "req-cut"));
  EXPECT_FALSE(cut.complete) << "the connection ends without the stream's terminator";
  EXPECT_EQ(cut.frames.size(), 4u);
  const json afterCut = conversation(id);
  // The question is kept but the unfinished answer is not.
  ASSERT_EQ(afterCut["messages"].size(), 1u) << "no half answer is stored";
  EXPECT_EQ(afterCut["messages"][0]["role"], "USER");

  // The retry with the same requestId reuses the stored question instead of adding it again.
  const Stream retry = ask(question("Why is TSLA down today?", id, "req-cut"));
  ASSERT_TRUE(retry.complete);
  const json after = conversation(id);
  ASSERT_EQ(after["messages"].size(), 2u) << "the question was not stored again";
  EXPECT_EQ(after["messages"][1]["id"], retry.done()["messageId"]);
}

TEST_F(HttpChatTest, AClientThatLeavesMidStreamStopsTheWorkAndNoAnswerIsStored) {
  std::mutex mutex;
  bool abandoned = false;
  // The abandonment event is logged at Info, so the level is lowered and a sink watches for it.
  // The sink runs on server threads, which is why the flag is guarded by a mutex.
  log::setMinLevel(log::Level::Info);
  log::setSink([&](const std::string& line) {
    if (line.find("\"chat_stream_abandoned\"") == std::string::npos) return;
    std::lock_guard lock(mutex);
    abandoned = true;
  });
  // Paced so that the answer is still streaming when the client goes, however slow the machine.
  ASSERT_EQ(server->post("/__test/chat/settings", {{"pieceDelayMs", 25}}).status, 200);
  const std::string id = newConversation(token);
  // Stops reading after about eight frames and closes the connection.
  const Stream gone = ask(question("Give me a deep analysis of NVDA", id, "req-gone"), {}, 8);
  EXPECT_FALSE(gone.complete);
  // Wait for the server to notice the closed connection.
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard lock(mutex);
      if (abandoned) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The sink captures local variables by reference, so it is cleared and the level restored before
  // any assertion can return from the test.
  log::setSink({});
  log::setMinLevel(log::Level::Warn);
  ASSERT_TRUE(abandoned);
  // Only the question remains; the abandoned answer was not stored.
  EXPECT_EQ(conversation(id)["messages"].size(), 1u);
  EXPECT_EQ(server->get("/conversations", token).status, 200) << "the server carries on";
}

TEST_F(HttpChatTest, BadRequestsGetClearErrorsAndStoreNothing) {
  const std::string id = newConversation(token);
  struct Case {
    const char* name;
    std::string body;
    int status;
    const char* code;
  };
  // Each case gives a body, the expected status and the error code. 2 << 20 is 2,097,152
  // characters, well past the body limit, so it answers 413 rather than the prompt-length 400.
  const Case cases[] = {
      {"malformed JSON", R"({"messages": [)", 400, "bad_request"},
      {"no messages", R"({"mode": "fast"})", 400, "bad_request"},
      {"last message not a question", json{{"messages", {{{"role", "assistant"}, {"content", "hi"}}}}}.dump(), 400, "bad_request"},
      {"bad role", json{{"messages", {{{"role", "robot"}, {"content", "hi"}}}}}.dump(), 400, "bad_request"},
      {"content of the wrong type", R"({"messages": [{"role": "user", "content": 7}]})", 400, "bad_request"},
      {"bad request id", question("hi", std::nullopt, "bad id!").dump(), 400, "bad_request"},
      {"question too long", question(std::string(16001, 'a')).dump(), 400, "PROMPT_TOO_LONG"},
      {"oversized body", question(std::string(2 << 20, 'a')).dump(), 413, "payload_too_large"},
  };
  for (const auto& c : cases) {
    const Stream s = ask(c.body);
    EXPECT_EQ(s.status, c.status) << c.name << ": " << s.bytes;
    // Parsed without exceptions, since a failing case may not have answered with JSON.
    const json err = json::parse(s.bytes, nullptr, false);
    EXPECT_EQ(err.value("code", ""), c.code) << c.name;
    EXPECT_FALSE(err.value("message", "").empty()) << c.name;
  }
  // The same question with no token is refused with 401.
  EXPECT_EQ(post(server->port(), "/chat/stream", question("hi"), "").status, 401);
  EXPECT_TRUE(conversation(id)["messages"].empty());
  // No bad request created a conversation; only the one from the start exists.
  EXPECT_EQ(server->get("/conversations", token).parsed()["total"], 1);
}

TEST_F(HttpChatTest, DeepResearchChecksItsLengthAndFilesTheReportAsAConversation) {
  const auto research = [&](const std::string& query) {
    // Every call reuses the request id "dr-1".
    return post(server->port(), "/chat/deep-research", {{"query", query}, {"locale", "en"}, {"requestId", "dr-1"}}, token);
  };
  // 2001 characters is over the deep-research limit, which the message states as 2000.
  const Stream tooLong = research(std::string(2001, 'a'));
  EXPECT_EQ(tooLong.status, 400);
  EXPECT_EQ(json::parse(tooLong.bytes)["code"], "PROMPT_TOO_LONG");
  EXPECT_NE(json::parse(tooLong.bytes)["message"].get<std::string>().find("shorter than or equal to 2000 characters"),
            std::string::npos);
  EXPECT_EQ(research("hey").status, 400);

  // The "[Context: ...]" prefix names the asset. The metadata's symbols come from it, and the
  // conversation title uses only the text after it.
  const Stream s = research("[Context: NVDA (STOCK)]\n\nFull research on this stock");
  ASSERT_EQ(s.status, 200);
  json metadata;
  for (const auto& f : s.frames)
    if (f.contains("structuredMetadata")) metadata = f["structuredMetadata"];
  EXPECT_EQ(metadata["mode"], "deep_research");
  EXPECT_EQ(metadata["symbols"], json::array({"NVDA"}));
  // Deep research files the report in a conversation of its own, named by the completion record.
  const json c = conversation(s.done()["conversationId"]);
  EXPECT_EQ(c["title"], "Deep Research: Full research on this stock");
  EXPECT_EQ(c["messages"][1]["id"], s.done()["messageId"]);
}

TEST_F(HttpChatTest, ScenariosRefuseThrottleCutSilenceAndScriptStreams) {
  const std::string id = newConversation(token);

  // A throttled reply must carry the scenario's seconds in Retry-After.
  scenario({{"kind", "rate_limited"}, {"retryAfterSeconds", 3}});
  const Stream limited = ask(question("What's NVDA doing?", id));
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.retryAfter, "3");
  EXPECT_EQ(json::parse(limited.bytes)["code"], "rate_limited");

  scenario({{"kind", "status"}, {"status", 503}, {"code", "overloaded"}, {"message", "Busy"}});
  const Stream busy = ask(question("What's NVDA doing?", id));
  EXPECT_EQ(busy.status, 503);
  EXPECT_EQ(json::parse(busy.bytes)["message"], "Busy");

  // Scoped by path, so it refuses the deep-research request rather than a chat stream.
  scenario({{"kind", "prompt_too_long"}, {"path", "/chat/deep-research"}});
  const Stream refused = post(server->port(), "/chat/deep-research", {{"query", "NVDA outlook please"}}, token);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(json::parse(refused.bytes)["code"], "PROMPT_TOO_LONG");
  EXPECT_TRUE(conversation(id)["messages"].empty()) << "refused questions are not stored";
  // Refusals created no conversation either.
  EXPECT_EQ(server->get("/conversations", token).parsed()["total"], 1);

  // Silence: keep-alive comments, then the answer carries on to its end.
  scenario({{"kind", "silence"}, {"afterFrames", 2}, {"silenceMs", 200}, {"keepAliveMs", 20}});
  const Stream quiet = ask(question("What's NVDA doing?", id, "req-quiet"));
  ASSERT_TRUE(quiet.complete);
  EXPECT_FALSE(quiet.comments.empty());
  for (const auto& c : quiet.comments) EXPECT_EQ(c, "keep-alive");
  // Finds the second "data: " by searching again from just past the first one.
  const auto secondFrame = quiet.bytes.find("data: ", quiet.bytes.find("data: ") + 1);
  EXPECT_LT(secondFrame, quiet.bytes.find(": keep-alive")) << "the silence comes after two frames";
  EXPECT_EQ(quiet.done()["done"], true);
  EXPECT_TRUE(quiet.done().contains("messageId"));

  // An error: the stream ends with a completion record that carries it, and no answer is kept.
  scenario({{"kind", "error"}, {"afterFrames", 3}, {"code", "model_failed"}});
  const Stream failed = ask(question("Compare AAPL vs MSFT", id, "req-fail"));
  ASSERT_TRUE(failed.complete);
  EXPECT_EQ(failed.frames.size(), 4u);
  EXPECT_EQ(failed.done()["done"], true);
  EXPECT_EQ(failed.done()["error"]["code"], "model_failed");

  // A script replaces the answer frame for frame.
  scenario({{"kind", "script"}, {"frames", {{{"content", "Scripted"}}, {{"done", true}, {"messageId", "m-1"}}}}});
  const Stream scripted = ask(question("anything", id));
  // The script's frames go out verbatim as compact JSON, with nothing added.
  EXPECT_EQ(scripted.bytes, "data: {\"content\":\"Scripted\"}\n\ndata: {\"done\":true,\"messageId\":\"m-1\"}\n\n");

  // Scenarios are one-shot by default; the next question is answered normally.
  EXPECT_TRUE(ask(question("What's NVDA doing?", id)).complete);
  // An unknown scenario kind is refused.
  EXPECT_EQ(server->post("/__test/chat/scenarios", {{"kind", "sometimes"}}).status, 400);
}

TEST_F(HttpChatTest, AnswersArePacedInSmallPieces) {
  ASSERT_EQ(server->post("/__test/chat/settings", {{"pieceDelayMs", 1}}).status, 200);
  const Stream s = ask(question("How are markets today?"));
  std::size_t pieces = 0;
  for (const auto& f : s.frames) {
    if (!f.contains("content")) continue;
    ++pieces;
    const std::string piece = f["content"];
    // Each content piece may hold at most eight spaces, which keeps pieces to a few words.
    EXPECT_LE(std::count(piece.begin(), piece.end(), ' '), 8) << piece;
  }
  EXPECT_GT(pieces, 20u);
  // A negative delay is refused.
  EXPECT_EQ(server->post("/__test/chat/settings", {{"pieceDelayMs", -1}}).status, 400);
}

}  // namespace
}  // namespace vask
