// The signed-in user's notes per symbol. Notes of other users answer 404 like
// unknown ids; POSTs are replayed under an Idempotency-Key, so a retried save
// or pin toggle acts once.
#include "errors.h"
#include "http/request_context.h"
#include "routes/asset_notes_json.h"
#include "routes/market_params.h"
#include "routes/routes.h"
#include "util/text.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;
using nlohmann::json;

namespace {

// The editor counts UTF-16 code units: characters beyond the Basic Multilingual Plane count twice.
constexpr std::size_t kMaxContentUnits = 16384;

// Counts UTF-16 units from UTF-8 by skipping continuation bytes and counting each lead byte.
// Four-byte lead bytes (0xF0 and above) count 2, so "a€😀" counts 1 + 1 + 2 = 4.
std::size_t utf16Units(const std::string& text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The content exactly as sent: 400 when it is not text, blank, or longer than the editor allows.
std::string contentOf(const json& body) {
  // A missing, null or non-string content is rejected with the same message.
  const auto it = body.find("content");
  if (it == body.end() || !it->is_string()) throw ApiError::badRequest("Note content must be text");
  const std::string content = it->get<std::string>();
  // Blankness is checked on the trimmed text, but the untrimmed content is what gets stored.
  if (text::trim(content).empty()) throw ApiError::badRequest("Note content must not be blank");
  if (utf16Units(content) > kMaxContentUnits) throw ApiError::badRequest("Note content is limited to 16,384 characters");
  return content;
}

// Absent or null means "leave as is"; only a real boolean sets the pin.
std::optional<bool> pinnedOf(const json& body) {
  const auto it = body.find("pinned");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_boolean()) throw ApiError::badRequest("pinned must be true or false");
  return it->get<bool>();
}

// The symbol is stored trimmed and upper-cased, so " aapl " and "AAPL" land on the same key.
std::string symbolOf(const json& body) {
  const auto it = body.find("symbol");
  if (it == body.end() || !it->is_string()) throw ApiError::badRequest("Symbol is required");
  const std::string symbol = text::toUpper(text::trim(it->get<std::string>()));
  if (!plausibleSymbol(symbol)) throw ApiError::badRequest("Invalid symbol");
  return symbol;
}

}  // namespace

void registerAssetNotesRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/asset-notes", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const auto& user = ctx.requireUser();
    std::optional<std::string> symbol;
    // A blank symbol parameter lists notes of every symbol.
    if (const auto raw = ctx.query("symbol"); raw && !text::trim(*raw).empty()) {
      symbol = text::toUpper(text::trim(*raw));
      if (!plausibleSymbol(*symbol)) throw ApiError::badRequest("Invalid symbol");
    }
    const int limit = ctx.intQuery("limit", 50, 1, 100);
    // The cursor is the position of the next page.
    const int offset = ctx.intQuery("cursor", 0, 0, 1000000);
    // Asks for one row beyond the limit to learn whether another page exists. With limit 50 and
    // cursor 100, 51 rows mean more: the extra row is dropped and nextCursor becomes "150".
    auto notes = app.repos.assetNotes->list(user.id, symbol, static_cast<std::size_t>(limit) + 1,
                                            static_cast<std::size_t>(offset));
    const bool more = notes.size() > static_cast<std::size_t>(limit);
    if (more) notes.pop_back();
    json items = json::array();
    for (const auto& n : notes) items.push_back(assetNoteJson(n));
    ctx.sendJson(200, {{"items", items}, {"nextCursor", more ? json(std::to_string(offset + limit)) : json(nullptr)}});
  });

  router.add("POST", "/asset-notes", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const auto& user = ctx.requireUser();
    const json& body = ctx.body();
    db::AssetNote note;
    note.symbol = symbolOf(body);
    note.content = contentOf(body);
    note.pinned = pinnedOf(body).value_or(false);
    // A new note gets a fresh id, and its created and updated times start equal.
    note.id = text::newUuid();
    note.userId = user.id;
    note.createdAt = note.updatedAt = app.clock.nowMillis();
    app.repos.assetNotes->create(note);
    ctx.sendJson(201, assetNoteJson(note));
  });

  router.add("PATCH", "/asset-notes/{id}", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const auto& user = ctx.requireUser();
    const json& body = ctx.body();
    std::optional<std::string> content;
    // Content is validated only when the key is present; a present null still fails in contentOf.
    if (body.contains("content")) content = contentOf(body);
    const auto pinned = pinnedOf(body);
    // A request carrying neither field would change nothing, so it is refused.
    if (!content && !pinned) throw ApiError::badRequest("Send content or pinned");
    // The update is scoped to the user, so another user's note returns nothing and answers 404
    // like an unknown id.
    const auto note = app.repos.assetNotes->update(user.id, ctx.param("id"), content, pinned, app.clock.nowMillis());
    if (!note) throw ApiError::notFound("Note not found");
    ctx.sendJson(200, assetNoteJson(*note));
  });

  router.add("POST", "/asset-notes/{id}/pin", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const auto& user = ctx.requireUser();
    // Flips the current pin state instead of setting one, and is scoped to the user like the
    // update.
    const auto note = app.repos.assetNotes->togglePin(user.id, ctx.param("id"), app.clock.nowMillis());
    if (!note) throw ApiError::notFound("Note not found");
    ctx.sendJson(200, assetNoteJson(*note));
  });

  router.add("DELETE", "/asset-notes/{id}", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    const auto& user = ctx.requireUser();
    // A false result covers both an unknown id and another user's note.
    if (!app.repos.assetNotes->remove(user.id, ctx.param("id"))) throw ApiError::notFound("Note not found");
    ctx.sendNoContent();
  });
}

}  // namespace vask::routes
