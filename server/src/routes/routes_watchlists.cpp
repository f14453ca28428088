// The user's watchlists: lists, their items and order, and the folder tree (whole, guarded by
// ETag / If-Match). Prices come from the simulated market.
#include <memory>
#include <optional>
#include <string>

#include "errors.h"
#include "http/request_context.h"
#include "market/market_engine.h"
#include "routes/routes.h"
#include "routes/watchlists_json.h"
#include "util/text.h"
#include "watchlists/watchlist_input.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;
using Outcome = db::WatchlistRepository::Outcome;

namespace {

// Every watchlist route needs a signed-in user. kLimits holds the repository's default caps, and
// the error messages below quote them.
const http::RouteOptions kUser{.auth = AuthMode::Required};
const db::WatchlistLimits kLimits{};

ApiError nameTaken(const std::string& name) {
  return ApiError::conflict("Watchlist \"" + name + "\" already exists");
}

ApiError listNotFound() { return ApiError::notFound("Watchlist not found"); }

ApiError tooManyLists() {
  return ApiError::conflict("You can keep at most " + std::to_string(kLimits.maxLists) + " watchlists");
}

// Example: version 7 gives the ETag "f7", quotes included, which is the form ifMatchVersion reads
// back.
std::string etagOf(std::int64_t version) { return "\"f" + std::to_string(version) + "\""; }

// The version an If-Match names: nullopt when absent or "*"; -1 (matches nothing) when it is not
// one of ours.
std::optional<std::int64_t> ifMatchVersion(const httplib::Request& req) {
  if (!req.has_header("If-Match")) return std::nullopt;
  std::string value = text::trim(req.get_header_value("If-Match"));
  if (value == "*") return std::nullopt;
  if (value.rfind("W/", 0) == 0) value.erase(0, 2);
  // Worked cases: "f12" and W/"f12" both give 12, while "x3", "f" and an unquoted value give -1.
  // The digits are taken between the f and the closing quote.
  if (value.size() < 4 || value.front() != '"' || value.back() != '"' || value[1] != 'f') return -1;
  try {
    std::size_t used = 0;
    const std::string digits = value.substr(2, value.size() - 3);
    const long long v = std::stoll(digits, &used);
    // Every digit must be consumed and the value must not be negative, so "f1a" and "f-1" give -1.
    // A number too large for long long throws and also gives -1.
    return used == digits.size() && v >= 0 ? std::optional<std::int64_t>(v) : std::optional<std::int64_t>(-1);
  } catch (const std::exception&) {
    return -1;
  }
}

json parsedTree(const db::FolderTreeRow& row) {
  // The tree is parsed without exceptions. Stored text that fails to parse, or that parses to
  // something other than an array, is sent as an empty array.
  auto tree = json::parse(row.treeJson, nullptr, false);
  return tree.is_array() ? tree : json::array();
}

void sendFolders(RequestContext& ctx, int status, const db::FolderTreeRow& row) {
  // The ETag header is set before the body so each folder answer carries the version it shows.
  ctx.res.set_header("ETag", etagOf(row.version));
  ctx.sendJson(status, parsedTree(row));
}

}  // namespace

void registerWatchlistRoutes(http::Router& router, AppContext& app) {
  auto& repo = *app.repos.watchlists;
  auto quotes = std::make_shared<WatchlistQuotes>(app.market);

  router.add("GET", "/watchlists/all", kUser, [&app, &repo, quotes](RequestContext& ctx) {
    ctx.res.status = 200;
    // The body is text written directly by watchlistsText rather than passed through sendJson, so
    // the status and content type are set here by hand.
    ctx.res.set_content(watchlistsText(repo.all(ctx.requireUser().id), *quotes), "application/json; charset=utf-8");
  });

  // The oldest list is the default one.
  router.add("GET", "/watchlists/default", kUser, [&app, &repo, quotes](RequestContext& ctx) {
    const auto lists = repo.all(ctx.requireUser().id);
    if (lists.empty()) throw ApiError::notFound("No watchlist yet");
    ctx.sendJson(200, watchlistJson(lists.front(), *quotes));
  });

  router.add("POST", "/watchlists", kUser, [&app, &repo, quotes](RequestContext& ctx) {
    const std::string name = watchlists::readName(ctx.body().value("name", json()), "Watchlist name");
    // The repository receives both the name as given and its nameKey. A NameTaken outcome becomes
    // a 409, and so does reaching the cap on lists.
    const auto result =
        repo.create(ctx.requireUser().id, name, watchlists::nameKey(name), app.clock.nowMillis(), kLimits);
    if (result.outcome == Outcome::NameTaken) throw nameTaken(name);
    if (result.outcome == Outcome::LimitReached) throw tooManyLists();
    ctx.sendJson(201, watchlistJson(*result.list, *quotes));
  });

  router.add("PATCH", "/watchlists/{id}", kUser, [&app, &repo, quotes](RequestContext& ctx) {
    const std::string name = watchlists::readName(ctx.body().value("name", json()), "Watchlist name");
    const auto result = repo.rename(ctx.requireUser().id, ctx.param("id"), name, watchlists::nameKey(name));
    if (result.outcome == Outcome::NotFound) throw listNotFound();
    if (result.outcome == Outcome::NameTaken) throw nameTaken(name);
    ctx.sendJson(200, watchlistJson(*result.list, *quotes));
  });

  router.add("DELETE", "/watchlists/{id}", kUser, [&repo](RequestContext& ctx) {
    if (!repo.remove(ctx.requireUser().id, ctx.param("id"))) throw listNotFound();
    ctx.sendNoContent();
  });

  // A symbol already in the list answers 200 with its item: a retried add never makes a second row.
  router.add("POST", "/watchlists/{id}/items", kUser, [&app, &repo, quotes](RequestContext& ctx) {
    const json& body = ctx.body();
    const std::string symbol = watchlists::readSymbol(body.value("symbol", json()));
    auto type = watchlists::readAssetType(body.value("type", json()));
    // When the body gives no type, the market's own type for the symbol is used. A symbol the
    // market does not know is stored as STOCK.
    if (!type) {
      const market::Asset* asset = app.market.find(symbol);
      type = asset ? std::string(market::typeName(asset->type())) : "STOCK";
    }
    const auto result =
        repo.addItem(ctx.requireUser().id, ctx.param("id"), symbol, *type, app.clock.nowMillis(), kLimits);
    if (result.outcome == Outcome::NotFound) throw listNotFound();
    if (result.outcome == Outcome::LimitReached)
      throw ApiError::conflict("A watchlist holds at most " + std::to_string(kLimits.maxItems) + " symbols");
    // An AlreadyThere outcome answers 200 and a new item answers 201. Both bodies carry the item
    // priced with its current quote.
    ctx.sendJson(result.outcome == Outcome::AlreadyThere ? 200 : 201, watchlistItemJson(*result.item, *quotes));
  });

  router.add("DELETE", "/watchlists/{id}/items/{itemId}", kUser, [&repo](RequestContext& ctx) {
    if (!repo.removeItem(ctx.requireUser().id, ctx.param("id"), ctx.param("itemId")))
      throw ApiError::notFound("Watchlist item not found");
    ctx.sendNoContent();
  });

  router.add("PUT", "/watchlists/{id}/order", kUser, [&app, &repo, quotes](RequestContext& ctx) {
    const json symbols = ctx.body().value("symbols", json());
    if (!symbols.is_array()) throw ApiError::badRequest("Symbols must be a list");
    // The cap applies to the raw array, before unusable entries are dropped. An array longer than
    // maxItems is refused even if most of its entries would have been skipped.
    if (symbols.size() > kLimits.maxItems)
      throw ApiError::badRequest("At most " + std::to_string(kLimits.maxItems) + " symbols");
    std::vector<std::string> order;
    for (const auto& s : symbols) {
      // Symbols the list cannot hold are ignored like unknown ones.
      if (!s.is_string()) continue;
      if (auto symbol = watchlists::normalizeSymbol(s.get<std::string>())) order.push_back(*symbol);
    }
    // Only the normalized symbols reach reorder, and a nullopt result answers 404.
    const auto list = repo.reorder(ctx.requireUser().id, ctx.param("id"), order);
    if (!list) throw listNotFound();
    ctx.sendJson(200, watchlistJson(*list, *quotes));
  });

  router.add("GET", "/watchlists/folders", kUser, [&repo](RequestContext& ctx) {
    sendFolders(ctx, 200, repo.folders(ctx.requireUser().id));
  });

  // A stale If-Match gets 412 with the current tree and its ETag; the client re-applies its
  // change on top and sends again.
  router.add("PUT", "/watchlists/folders", kUser, [&app, &repo, quotes](RequestContext& ctx) {
    // readFolderTree checks the submitted folders first. The repository stores the tree as JSON
    // text and receives the If-Match version as its condition: nullopt when the header is absent
    // or "*", and -1 when the header cannot be read.
    const json tree = watchlists::readFolderTree(ctx.body().value("folders", json()));
    const auto result =
        repo.replaceFolders(ctx.requireUser().id, tree.dump(), ifMatchVersion(ctx.req), app.clock.nowMillis());
    // A stale write answers 412 and changes nothing, and its ETag names the stored version the
    // client must match next.
    if (result.stale) {
      ctx.res.set_header("ETag", etagOf(result.current.version));
      ctx.sendJson(412, {{"message", "The folders changed meanwhile"},
                         {"code", "precondition_failed"},
                         {"folders", parsedTree(result.current)}});
      return;
    }
    // On success the reply carries the stored tree and the new ETag, which the client sends back
    // as If-Match on its next write.
    sendFolders(ctx, 200, result.current);
  });
}

}  // namespace vask::routes
