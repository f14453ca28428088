// The assistant's routes: the chat and deep-research streams, the user's conversations, and the
// chat test hooks (scenarios and stream pacing).
#include <memory>

#include "assistant/settings.h"
#include "assistant/text_util.h"
#include "chat/chat_service.h"
#include "errors.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "log.h"
#include "routes/routes.h"
#include "util/text.h"

#if VASK_HAS_MARKET
#include "market/market_engine.h"
#endif

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

// Streams are not replayable answers: the request id inside the body de-duplicates them.
const http::RouteOptions kStream{AuthMode::Required, "write", false};
const http::RouteOptions kUser{AuthMode::Required};
const http::RouteOptions kHook{AuthMode::None, "none", false, false};

constexpr std::size_t kMaxTitleChars = 200;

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
    const json a = json::parse(*m.answer, nullptr, false);
    if (a.is_object()) {
      if (a.contains("chartData")) j["chartData"] = a["chartData"];
      for (const char* key : {"toolSteps", "sources", "suggestions", "metadata"})
        if (a.contains(key)) j[key] = a[key];
      if (a.contains("disclaimer") && a["disclaimer"].is_object() && a["disclaimer"].contains("text"))
        j["disclaimer"] = a["disclaimer"]["text"];
    }
  }
  return j;
}

std::string titleField(const json& body) {
  const auto title = http::optionalString(body, "title", "Title", 4 * kMaxTitleChars);
  if (!title) return {};
  const std::string trimmed = text::trim(*title);
  if (chat::charCount(trimmed) > kMaxTitleChars)
    throw ApiError::badRequest("Title must be at most " + std::to_string(kMaxTitleChars) + " characters");
  return trimmed;
}

// POST /conversations takes an optional body: "{}" and no body at all mean the same.
json optionalBody(RequestContext& ctx) {
  if (text::trim(ctx.req.body).empty()) return json::object();
  return ctx.body();
}

}  // namespace

void registerChatRoutes(http::Router& router, AppContext& app, db::Database& database) {
  assistant::AssistantSettings settings;
  try {
    settings = assistant::parseAssistantSettings(
        app.config.assistant.empty() ? json() : json::parse(app.config.assistant));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("config.json: ") + e.what());
  }
#if VASK_HAS_MARKET
  const market::MarketEngine* market = app.market;
#else
  const market::MarketEngine* market = nullptr;
#endif
  auto service = std::make_shared<chat::ChatService>(chat::makeSqliteChatStore(database), market, app.clock, settings);
  if (service->usesModel()) log::info("assistant_model", {{"baseUrl", settings.model->baseUrl}, {"model", settings.model->model}});

  // Source links point at this server's own market-data resources.
  auto baseUrl = [&app] { return app.config.effectivePublicUrl(app.http.port()); };

  router.add("POST", "/chat/stream", kStream, [service, baseUrl](RequestContext& ctx) {
    auto request = chat::parseChatStreamBody(ctx.body(), ctx.req);
    service->stream(ctx, std::move(request), "/chat/stream", baseUrl());
  });
  router.add("POST", "/chat/deep-research", kStream, [service, baseUrl](RequestContext& ctx) {
    auto request = chat::parseDeepResearchBody(ctx.body(), ctx.req);
    service->stream(ctx, std::move(request), "/chat/deep-research", baseUrl());
  });

  router.add("GET", "/conversations", kUser, [service](RequestContext& ctx) {
    const std::string& user = ctx.requireUser().id;
    const int page = ctx.intQuery("page", 1, 1, 100000);
    const int limit = ctx.intQuery("limit", 30, 1, 100);
    json list = json::array();
    for (const auto& s : service->store().list(user, limit, (page - 1) * limit)) list.push_back(summaryJson(s));
    const auto total = service->store().count(user);
    ctx.sendJson(200, {{"conversations", list},
                       {"page", page},
                       {"limit", limit},
                       {"total", total},
                       {"hasMore", static_cast<std::int64_t>(page) * limit < total}});
  });

  // Every call creates a conversation: two tabs asking at once get two. Only a repeated
  // Idempotency-Key (handled by the platform) returns the first one again.
  router.add("POST", "/conversations", kUser, [service, &app](RequestContext& ctx) {
    const std::string title = titleField(optionalBody(ctx));
    const auto s = service->store().create(ctx.requireUser().id,
                                           title.empty() ? std::nullopt : std::optional<std::string>(title),
                                           app.clock.nowMillis());
    json body = summaryJson(s);
    body["messages"] = json::array();
    ctx.sendJson(201, body);
  });

  router.add("GET", "/conversations/{id}", kUser, [service](RequestContext& ctx) {
    const auto conv = service->store().find(ctx.requireUser().id, ctx.param("id"));
    if (!conv) throw ApiError::notFound("Conversation not found");
    json body = summaryJson(conv->summary);
    json messages = json::array();
    for (const auto& m : conv->messages) messages.push_back(messageJson(m));
    body["messages"] = std::move(messages);
    ctx.sendJson(200, body);
  });

  router.add("PATCH", "/conversations/{id}", kUser, [service, &app](RequestContext& ctx) {
    const std::string title = titleField(ctx.body());
    if (title.empty()) throw ApiError::badRequest("Title is required");
    const auto s = service->store().rename(ctx.requireUser().id, ctx.param("id"), title, app.clock.nowMillis());
    if (!s) throw ApiError::notFound("Conversation not found");
    ctx.sendJson(200, summaryJson(*s));
  });

  router.add("DELETE", "/conversations/{id}", kUser, [service](RequestContext& ctx) {
    if (!service->store().remove(ctx.requireUser().id, ctx.param("id")))
      throw ApiError::notFound("Conversation not found");
    ctx.sendNoContent();
  });

  if (!app.config.testHooks) return;

  router.add("GET", "/__test/chat/scenarios", kHook, [service](RequestContext& ctx) {
    json list = json::array();
    for (const auto& s : service->scenarios().list()) list.push_back(s.toJson());
    ctx.sendJson(200, {{"scenarios", list}});
  });
  router.add("POST", "/__test/chat/scenarios", kHook, [service](RequestContext& ctx) {
    auto scenario = chat::ChatScenario::fromJson(ctx.body());
    scenario.id = service->scenarios().add(scenario);
    ctx.sendJson(201, scenario.toJson());
  });
  router.add("DELETE", "/__test/chat/scenarios", kHook, [service](RequestContext& ctx) {
    service->scenarios().clear();
    ctx.sendNoContent();
  });
  router.add("GET", "/__test/chat/settings", kHook, [service](RequestContext& ctx) {
    ctx.sendJson(200, {{"pieceDelayMs", service->pieceDelayMs()}, {"model", service->usesModel()}});
  });
  router.add("POST", "/__test/chat/settings", kHook, [service](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto it = body.find("pieceDelayMs");
    if (it == body.end() || !it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 2000)
      throw ApiError::badRequest("pieceDelayMs must be a whole number from 0 to 2000");
    service->setPieceDelayMs(it->get<int>());
    ctx.sendJson(200, {{"pieceDelayMs", service->pieceDelayMs()}, {"model", service->usesModel()}});
  });
}

}  // namespace vask::routes
