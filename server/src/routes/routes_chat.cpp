// The assistant's routes: the chat and deep-research streams, the user's conversations, and the
// chat test hooks (scenarios and stream pacing).
#include <memory>

#include "assistant/settings.h"
#include "chat/chat_service.h"
#include "errors.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "log.h"
#include "routes/chat_json.h"
#include "routes/routes.h"
#include "util/text.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

// Streams are not replayable answers: the request id inside the body de-duplicates them.
const http::RouteOptions kStream{.auth = AuthMode::Required, .rateClass = "write", .idempotent = false};
// Conversation routes require a signed-in user and keep the remaining default options.
const http::RouteOptions kUser{.auth = AuthMode::Required};
// Test hook options: no authentication, rate class "none", no idempotent replay, and not
// faultable.
const http::RouteOptions kHook{.auth = AuthMode::None, .rateClass = "none", .idempotent = false, .faultable = false};

constexpr std::size_t kMaxTitleChars = 200;

// A missing title returns "", which callers read as "no title". The first bound is 800, four times
// the limit. The real 200-character limit is checked on the trimmed text with `chat::charCount`,
// so 200 characters with surrounding spaces still pass.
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
  // A body made only of whitespace also counts as empty.
  if (text::trim(ctx.req.body).empty()) return json::object();
  return ctx.body();
}

}  // namespace

void registerChatRoutes(http::Router& router, AppContext& app) {
  // An empty `assistant` config string gives null JSON to the parser. Any parse or settings error
  // is rethrown prefixed with "config.json:", so registration fails and names the source.
  assistant::AssistantSettings settings;
  try {
    settings = assistant::parseAssistantSettings(
        app.config.assistant.empty() ? json() : json::parse(app.config.assistant));
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("config.json: ") + e.what());
  }
  // One service is shared by every handler below through the captured shared_ptr.
  auto service = std::make_shared<chat::ChatService>(*app.repos.chats, app.market, app.clock, settings);
  if (service->usesModel()) log::info("assistant_model", {{"baseUrl", settings.model->baseUrl}, {"model", settings.model->model}});

  // Source links point at this server's own market-data resources.
  auto baseUrl = [&app] { return app.config.effectivePublicUrl(app.http.port()); };

  router.add("POST", "/chat/stream", kStream, [service, baseUrl](RequestContext& ctx) {
    auto request = chat::parseChatStreamBody(ctx.body(), ctx.req);
    // The route path is passed so the service can tell the two streams apart.
    service->stream(ctx, std::move(request), "/chat/stream", baseUrl());
  });
  router.add("POST", "/chat/deep-research", kStream, [service, baseUrl](RequestContext& ctx) {
    auto request = chat::parseDeepResearchBody(ctx.body(), ctx.req);
    service->stream(ctx, std::move(request), "/chat/deep-research", baseUrl());
  });

  router.add("GET", "/conversations", kUser, [service](RequestContext& ctx) {
    const std::string& user = ctx.requireUser().id;
    // The offset is (page − 1) × limit. For example, page 3 with limit 30 skips 60 conversations.
    const int page = ctx.intQuery("page", 1, 1, 100000);
    const int limit = ctx.intQuery("limit", 30, 1, 100);
    const auto list = service->store().list(user, limit, (page - 1) * limit);
    // The user's total count is sent so clients can work out how many pages there are.
    ctx.sendJson(200, conversationPageJson(list, page, limit, service->store().count(user)));
  });

  // Every call creates a conversation: two tabs asking at once get two. Only a repeated
  // Idempotency-Key (handled by the platform) returns the first one again.
  router.add("POST", "/conversations", kUser, [service, &app](RequestContext& ctx) {
    const std::string title = titleField(optionalBody(ctx));
    // An empty title becomes nullopt, so the conversation is created without one.
    const auto s = service->store().create(ctx.requireUser().id,
                                           title.empty() ? std::nullopt : std::optional<std::string>(title),
                                           app.clock.nowMillis());
    // A new conversation is returned with an empty message list.
    ctx.sendJson(201, conversationJson({s, {}}));
  });

  router.add("GET", "/conversations/{id}", kUser, [service](RequestContext& ctx) {
    // The lookup is scoped to the caller's id, so another user's conversation reads as not found.
    const auto conv = service->store().find(ctx.requireUser().id, ctx.param("id"));
    if (!conv) throw ApiError::notFound("Conversation not found");
    ctx.sendJson(200, conversationJson(*conv));
  });

  router.add("PATCH", "/conversations/{id}", kUser, [service, &app](RequestContext& ctx) {
    const std::string title = titleField(ctx.body());
    // A title that is empty after trimming is rejected, so a rename can never clear the title.
    if (title.empty()) throw ApiError::badRequest("Title is required");
    const auto s = service->store().rename(ctx.requireUser().id, ctx.param("id"), title, app.clock.nowMillis());
    if (!s) throw ApiError::notFound("Conversation not found");
    ctx.sendJson(200, summaryJson(*s));
  });

  router.add("DELETE", "/conversations/{id}", kUser, [service](RequestContext& ctx) {
    // A false result from `remove` gives 404. Success answers 204 with no body.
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
    // The id returned by the store replaces any id that came in the body.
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
    // Only whole numbers from 0 to 2000 are accepted. The type is checked before `get<int>` reads
    // the value.
    if (it == body.end() || !it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 2000)
      throw ApiError::badRequest("pieceDelayMs must be a whole number from 0 to 2000");
    service->setPieceDelayMs(it->get<int>());
    // Echoes the delay now in force and whether a model is in use.
    ctx.sendJson(200, {{"pieceDelayMs", service->pieceDelayMs()}, {"model", service->usesModel()}});
  });
}

}  // namespace vask::routes
