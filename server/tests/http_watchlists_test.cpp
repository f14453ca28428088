// Watchlists over HTTP against a real server: lists, items, order, folders with ETag/If-Match,
// revisions, limits, other users' ids and replayed requests.
#include <gtest/gtest.h>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// Binds one signed-in user's bearer token to the shared server, so tests can act as several users
// at once. The server is held by reference and must outlive the client.
struct Client {
  TestServer& server;
  std::string token;

  Reply post(const std::string& path, const json& body, httplib::Headers h = {}) {
    return server.post(path, body, token, std::move(h));
  }
  Reply get(const std::string& path) { return server.get(path, token); }
  // Covers PATCH, PUT and DELETE. A null body is sent as an empty string rather than the text
  // null.
  Reply send(const std::string& method, const std::string& path, const json& body = nullptr, httplib::Headers h = {}) {
    h.emplace("Authorization", "Bearer " + token);
    return server.request(method, path, body.is_null() ? "" : body.dump(), h);
  }
  std::string createList(const std::string& name) {
    const Reply r = post("/watchlists", {{"name", name}});
    EXPECT_EQ(r.status, 201) << r.body;
    // Falls back to an empty id when the reply has none, so later calls simply fail with 404
    // instead of throwing; the status check has already recorded the failure.
    return r.parsed().value("id", "");
  }
  json addItem(const std::string& listId, const std::string& symbol) {
    const Reply r = post("/watchlists/" + listId + "/items", {{"symbol", symbol}});
    // 201 means a new item was added; 200 means the symbol was already on the list.
    EXPECT_TRUE(r.status == 201 || r.status == 200) << r.body;
    return r.parsed();
  }
  json list(const std::string& id) {
    // Finds the list by scanning every list the user owns, and returns null when the id is absent.
    for (const auto& l : get("/watchlists/all").parsed())
      if (l["id"] == id) return l;
    return nullptr;
  }
};

std::vector<std::string> symbolsOf(const json& list) {
  std::vector<std::string> out;
  for (const auto& item : list["items"]) out.push_back(item["symbol"]);
  return out;
}

Client signedIn(TestServer& server, const std::string& email) {
  return {server, server.signUp(email)["accessToken"]};
}

TEST(HttpWatchlistsTest, ListsAreCreatedListedOldestFirstRenamedAndDeleted) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  // A new user has no lists, so there is no default list yet.
  EXPECT_EQ(a.get("/watchlists/all").parsed(), json::array());
  EXPECT_EQ(a.get("/watchlists/default").status, 404);

  // Surrounding spaces are trimmed before the name is stored.
  const Reply created = a.post("/watchlists", {{"name", "  Tech  "}});
  ASSERT_EQ(created.status, 201) << created.body;
  EXPECT_EQ(created.parsed()["name"], "Tech");
  // A new list starts at revision 1, and each change that alters it adds one.
  EXPECT_EQ(created.parsed()["revision"], 1);
  EXPECT_EQ(created.parsed()["items"], json::array());
  const std::string tech = created.parsed()["id"];
  const std::string crypto = a.createList("Crypto");

  const json all = a.get("/watchlists/all").parsed();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]["id"], tech);
  EXPECT_EQ(all[1]["id"], crypto);
  // The default list is the oldest one.
  EXPECT_EQ(a.get("/watchlists/default").parsed()["id"], tech);

  const Reply renamed = a.send("PATCH", "/watchlists/" + tech, {{"name", "Big Tech"}});
  ASSERT_EQ(renamed.status, 200) << renamed.body;
  EXPECT_EQ(renamed.parsed()["name"], "Big Tech");
  EXPECT_EQ(renamed.parsed()["revision"], 2);

  EXPECT_EQ(a.send("DELETE", "/watchlists/" + tech).status, 204);
  // Deleting again answers 404, so a repeated delete is visible to the caller.
  EXPECT_EQ(a.send("DELETE", "/watchlists/" + tech).status, 404);
  // Once the oldest list is gone, the default moves to the next oldest.
  EXPECT_EQ(a.get("/watchlists/default").parsed()["id"], crypto);
}

TEST(HttpWatchlistsTest, NamesAreCheckedAndUniqueIgnoringCase) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  const std::string main = a.createList("Main");
  const std::string other = a.createList("Other");

  struct Case {
    json name;
    int status;
    std::string message;
  };
  // Names are checked after trimming: blank, null, too long, tabs and invisible direction-override
  // characters are refused. Duplicates match ignoring case, and the message quotes the trimmed
  // name as sent, e.g. " MAIN " gives "MAIN".
  const std::vector<Case> cases = {
      {"", 400, "Watchlist name is required"},
      {"   ", 400, "Watchlist name is required"},
      {nullptr, 400, "Watchlist name is required"},
      {std::string(61, 'x'), 400, "Watchlist name must be at most 60 characters"},
      {"Tab\there", 400, "Watchlist name must not contain control characters"},
      {"evil\u202Etxt.exe", 400, "Watchlist name must not contain control characters"},
      {"main", 409, "Watchlist \"main\" already exists"},
      {" MAIN ", 409, "Watchlist \"MAIN\" already exists"},
  };
  for (const auto& c : cases) {
    const Reply r = a.post("/watchlists", {{"name", c.name}});
    EXPECT_EQ(r.status, c.status) << c.name.dump();
    EXPECT_EQ(r.parsed()["message"], c.message) << c.name.dump();
  }
  // Sixty characters, even of several bytes each, are fine; markup is just text.
  std::string sixty;
  // é takes two bytes in UTF-8, so this name is 120 bytes but 60 characters; the limit counts
  // characters.
  for (int i = 0; i < 60; ++i) sixty += "é";
  EXPECT_EQ(a.post("/watchlists", {{"name", sixty}}).status, 201);
  EXPECT_EQ(a.post("/watchlists", {{"name", "<b>bold</b>"}}).parsed()["name"], "<b>bold</b>");

  EXPECT_EQ(a.send("PATCH", "/watchlists/" + other, {{"name", "MAIN"}}).status, 409);
  // Renaming a list to a case variant of its own name is not a conflict.
  EXPECT_EQ(a.send("PATCH", "/watchlists/" + main, {{"name", "MAIN"}}).status, 200);  // its own name
  // Main, Other, the sixty-character name and the markup name: four lists. None of the refused
  // cases created anything.
  EXPECT_EQ(a.get("/watchlists/all").parsed().size(), 4u);
}

TEST(HttpWatchlistsTest, ItemsCarryMarketPricesAndAnAddIsNeverDoubled) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  const std::string id = a.createList("Main");

  // The symbol is trimmed and uppercased. Name, price, change and currency come from market data.
  const Reply added = a.post("/watchlists/" + id + "/items", {{"symbol", " aapl "}, {"type", "STOCK"}});
  ASSERT_EQ(added.status, 201) << added.body;
  const json item = added.parsed();
  EXPECT_EQ(item["symbol"], "AAPL");
  EXPECT_EQ(item["assetType"], "STOCK");
  EXPECT_EQ(item["name"], "Apple Inc.");
  EXPECT_TRUE(item["currentPrice"].is_number());
  EXPECT_TRUE(item["dayChangePercent"].is_number());
  EXPECT_EQ(item["currency"], "USD");

  // A repeated add returns the existing item with 200 instead of adding a second one.
  const Reply again = a.post("/watchlists/" + id + "/items", {{"symbol", "AAPL"}});
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.parsed()["id"], item["id"]);

  // A symbol the market lacks is kept, with no price; the type falls back to the market's or STOCK.
  const json unknown = a.addItem(id, "ZZZQ9");
  EXPECT_TRUE(unknown["currentPrice"].is_null());
  EXPECT_EQ(unknown["name"], "ZZZQ9");
  // With no type given, the market's type is used, so this symbol becomes CRYPTO.
  EXPECT_EQ(a.addItem(id, "BTC-USD")["assetType"], "CRYPTO");

  json list = a.list(id);
  EXPECT_EQ(symbolsOf(list), (std::vector<std::string>{"AAPL", "ZZZQ9", "BTC-USD"}));
  // Revision 1 at creation plus three adds gives 4.
  EXPECT_EQ(list["revision"], 4);  // three adds; the repeated add changed nothing

  const std::string path = "/watchlists/" + id + "/items/" + item["id"].get<std::string>();
  EXPECT_EQ(a.send("DELETE", path).status, 204);
  EXPECT_EQ(a.send("DELETE", path).status, 404);
  list = a.list(id);
  EXPECT_EQ(symbolsOf(list), (std::vector<std::string>{"ZZZQ9", "BTC-USD"}));
  // The successful delete raises the revision to 5; the refused second delete leaves it alone.
  EXPECT_EQ(list["revision"], 5);
}

TEST(HttpWatchlistsTest, SymbolsAndTypesOffThePatternAreRefused) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  const std::string id = a.createList("Main");
  struct Case {
    json symbol;
    json type;
    int status;
  };
  // Symbols may contain dots, carets and equals signs and run to 12 characters. Spaces, angle
  // brackets, slashes, a thirteenth character and non-strings are refused. A lowercase known type
  // is accepted; an unknown one is refused.
  const std::vector<Case> cases = {
      {"BRK.B", nullptr, 201},        {"^GSPC", nullptr, 201},       {"GC=F", "commodity", 201},
      {"ABCDEFGHIJKL", nullptr, 201}, {"ABCDEFGHIJKLM", nullptr, 400}, {"", nullptr, 400},
      {"A B", nullptr, 400},          {"<b>", nullptr, 400},         {"EUR/USD", nullptr, 400},
      {42, nullptr, 400},             {"MSFT", "BOND", 400},
  };
  for (const auto& c : cases) {
    json body{{"symbol", c.symbol}};
    if (!c.type.is_null()) body["type"] = c.type;
    const Reply r = a.post("/watchlists/" + id + "/items", body);
    EXPECT_EQ(r.status, c.status) << c.symbol.dump() << " " << r.body;
    // The message is checked only for string symbols sent without a type, since other refusals
    // carry other messages.
    if (c.status == 400 && c.symbol.is_string() && c.type.is_null())
      EXPECT_EQ(r.parsed()["message"], "Not a valid symbol") << c.symbol.dump();
  }
  // Only the first four cases were stored.
  EXPECT_EQ(a.list(id)["items"].size(), 4u);
}

TEST(HttpWatchlistsTest, OrderPutsNamedSymbolsFirstAndKeepsTheRest) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  const std::string id = a.createList("Main");
  for (const char* s : {"AAPL", "MSFT", "TSLA", "NVDA"}) a.addItem(id, s);

  // Names are matched ignoring case, unknown names and non-strings are skipped, and a repeat
  // counts once. Unnamed items keep their relative order after them: NVDA, MSFT, then AAPL, TSLA.
  const Reply r = a.send("PUT", "/watchlists/" + id + "/order", {{"symbols", {"nvda", "NOPE", "MSFT", "NVDA", 7}}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(symbolsOf(r.parsed()), (std::vector<std::string>{"NVDA", "MSFT", "AAPL", "TSLA"}));
  const auto revision = r.parsed()["revision"].get<int>();

  // The same order again changes nothing, so the revision stays.
  const Reply same = a.send("PUT", "/watchlists/" + id + "/order", {{"symbols", {"NVDA", "MSFT"}}});
  EXPECT_EQ(same.parsed()["revision"], revision);
  // symbols must be an array; a bare string is refused.
  EXPECT_EQ(a.send("PUT", "/watchlists/" + id + "/order", {{"symbols", "AAPL"}}).status, 400);
}

TEST(HttpWatchlistsTest, AnotherUsersIdsAnswerNotFound) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  Client b = signedIn(server, "b@example.com");
  const std::string id = a.createList("Main");
  const std::string item = a.addItem(id, "AAPL")["id"];

  EXPECT_EQ(b.get("/watchlists/all").parsed(), json::array());
  // Another user's list or item answers 404 rather than 403, so its existence is not revealed.
  EXPECT_EQ(b.send("PATCH", "/watchlists/" + id, {{"name", "Mine"}}).status, 404);
  EXPECT_EQ(b.post("/watchlists/" + id + "/items", {{"symbol", "MSFT"}}).status, 404);
  EXPECT_EQ(b.send("DELETE", "/watchlists/" + id + "/items/" + item).status, 404);
  EXPECT_EQ(b.send("PUT", "/watchlists/" + id + "/order", {{"symbols", {"AAPL"}}}).status, 404);
  EXPECT_EQ(b.send("DELETE", "/watchlists/" + id).status, 404);
  // B may use the same name: uniqueness is per user.
  EXPECT_EQ(b.post("/watchlists", {{"name", "Main"}}).status, 201);

  const json list = a.list(id);
  EXPECT_EQ(list["name"], "Main");
  EXPECT_EQ(symbolsOf(list), std::vector<std::string>{"AAPL"});
  // A request with no token is refused with 401.
  EXPECT_EQ(server.get("/watchlists/all").status, 401);
}

TEST(HttpWatchlistsTest, ARepeatedIdempotencyKeyReplaysTheCreate) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  const Reply first = a.post("/watchlists", {{"name", "Main"}}, {{"Idempotency-Key", "op-1"}});
  // The same key with the same body replays the first reply, marked by a header, and creates no
  // second list.
  const Reply replay = a.post("/watchlists", {{"name", "Main"}}, {{"Idempotency-Key", "op-1"}});
  ASSERT_EQ(first.status, 201);
  EXPECT_EQ(replay.status, 201);
  EXPECT_EQ(replay.header("Idempotent-Replayed"), "true");
  EXPECT_EQ(replay.parsed()["id"], first.parsed()["id"]);
  // A new key for the same name meets the name rule instead.
  EXPECT_EQ(a.post("/watchlists", {{"name", "Main"}}, {{"Idempotency-Key", "op-2"}}).status, 409);
  EXPECT_EQ(a.get("/watchlists/all").parsed().size(), 1u);
}

TEST(HttpWatchlistsTest, ListAndItemLimitsRefuseTheNextOneAndKeepState) {
  TestServer server;
  const json session = server.signUp("a@example.com");
  Client a{server, session["accessToken"]};
  const std::string userId = session["user"]["id"];
  auto& repo = *server.app().repos().watchlists;
  const db::WatchlistLimits limits;
  // Fills up to the list limit through the repository directly, avoiding one HTTP round trip per
  // list.
  for (std::size_t i = 0; i < limits.maxLists; ++i)
    ASSERT_EQ(repo.create(userId, "L" + std::to_string(i), "l" + std::to_string(i), 1000 + i, limits).outcome,
              db::WatchlistRepository::Outcome::Done);
  const Reply tooMany = a.post("/watchlists", {{"name", "One more"}});
  EXPECT_EQ(tooMany.status, 409);
  EXPECT_EQ(tooMany.parsed()["message"], "You can keep at most 100 watchlists");

  // The default is L0, the oldest list, which the item loop then fills to the limit.
  const std::string first = a.get("/watchlists/default").parsed()["id"];
  for (std::size_t i = 0; i < limits.maxItems; ++i)
    ASSERT_EQ(repo.addItem(userId, first, "S" + std::to_string(i), "STOCK", 1, limits).outcome,
              db::WatchlistRepository::Outcome::Done);
  const Reply full = a.post("/watchlists/" + first + "/items", {{"symbol", "AAPL"}});
  EXPECT_EQ(full.status, 409);
  EXPECT_EQ(full.parsed()["message"], "A watchlist holds at most 1000 symbols");
  // A symbol already listed still answers with its item.
  EXPECT_EQ(a.post("/watchlists/" + first + "/items", {{"symbol", "S5"}}).status, 200);
  const json all = a.get("/watchlists/all").parsed();
  EXPECT_EQ(all.size(), 100u);
  // The refused requests left the state intact: 100 lists, and the first still holds exactly 1000
  // items.
  EXPECT_EQ(all[0]["items"].size(), 1000u);
}

json folder(const std::string& id, const json& parent, const json& symbols) {
  return {{"id", id}, {"name", "Folder " + id}, {"parentId", parent}, {"expanded", true}, {"symbols", symbols}};
}

TEST(HttpWatchlistsTest, FoldersAreGuardedByTheirETag) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  const Reply empty = a.get("/watchlists/folders");
  EXPECT_EQ(empty.parsed(), json::array());
  // An ETag is issued even for an empty tree, so the first write can already be conditional.
  const std::string etag0 = empty.header("ETag");
  ASSERT_FALSE(etag0.empty());

  // Folder a repeats a symbol in different case. Folder c omits expanded and symbols and names a
  // parent that does not exist.
  const json tree = json::array({folder("a", nullptr, {"aapl", "AAPL", "MSFT"}), folder("b", "a", json::array()),
                                 {{"id", "c"}, {"name", "Loose"}, {"parentId", "gone"}}});
  const Reply stored = a.send("PUT", "/watchlists/folders", {{"folders", tree}}, {{"If-Match", etag0}});
  ASSERT_EQ(stored.status, 200) << stored.body;
  const std::string etag1 = stored.header("ETag");
  EXPECT_NE(etag1, etag0);
  const json canonical = stored.parsed();
  // Symbols are uppercased and de-duplicated in first-seen order: aapl, AAPL, MSFT becomes AAPL,
  // MSFT.
  EXPECT_EQ(canonical[0]["symbols"], json({"AAPL", "MSFT"}));
  EXPECT_TRUE(canonical[2]["parentId"].is_null());  // an unknown parent reads as top level
  // A missing expanded defaults to true, and missing symbols to an empty list.
  EXPECT_EQ(canonical[2]["expanded"], true);
  EXPECT_EQ(canonical[2]["symbols"], json::array());
  EXPECT_EQ(a.get("/watchlists/folders").parsed(), canonical);
  EXPECT_EQ(a.get("/watchlists/folders").header("ETag"), etag1);

  // A writer that read before this change is told so and shown the current tree.
  const Reply stale = a.send("PUT", "/watchlists/folders", {{"folders", json::array()}}, {{"If-Match", etag0}});
  // The 412 reply carries the current ETag and tree, so the client can merge and retry without
  // another GET.
  EXPECT_EQ(stale.status, 412);
  EXPECT_EQ(stale.header("ETag"), etag1);
  EXPECT_EQ(stale.parsed()["folders"], canonical);
  // An ETag that never existed is refused the same way.
  EXPECT_EQ(a.send("PUT", "/watchlists/folders", {{"folders", json::array()}}, {{"If-Match", "\"nonsense\""}}).status, 412);
  EXPECT_EQ(a.get("/watchlists/folders").parsed(), canonical);

  // Without If-Match the write goes through.
  EXPECT_EQ(a.send("PUT", "/watchlists/folders", {{"folders", json::array()}}).status, 200);
  EXPECT_EQ(a.get("/watchlists/folders").parsed(), json::array());
}

TEST(HttpWatchlistsTest, BadFolderTreesAreRefusedAndTheStoredTreeStays) {
  TestServer server;
  Client a = signedIn(server, "a@example.com");
  const json good = json::array({folder("a", nullptr, {"AAPL"})});
  ASSERT_EQ(a.send("PUT", "/watchlists/folders", {{"folders", good}}).status, 200);

  json tooMany = json::array();
  // 501 folders and 1001 symbols each exceed their limit by exactly one.
  for (int i = 0; i < 501; ++i) tooMany.push_back(folder("f" + std::to_string(i), nullptr, json::array()));
  json tooManySymbols = json::array();
  for (int i = 0; i < 1001; ++i) tooManySymbols.push_back("S" + std::to_string(i));
  // A cycle, a folder as its own parent, duplicate ids, a bad symbol, an empty name, an empty id,
  // too many symbols, too many folders, and an object instead of an array.
  const std::vector<json> bad = {
      json::array({folder("a", "b", json::array()), folder("b", "a", json::array())}),  // a cycle
      json::array({folder("a", "a", json::array())}),                                  // its own parent
      json::array({folder("a", nullptr, json::array()), folder("a", nullptr, json::array())}),
      json::array({folder("a", nullptr, {"not valid!"})}),
      json::array({{{"id", "a"}, {"name", ""}}}),
      json::array({{{"id", ""}, {"name", "x"}}}),
      json::array({folder("a", nullptr, tooManySymbols)}),
      tooMany,
      json::object(),
  };
  for (const auto& tree : bad) {
    const Reply r = a.send("PUT", "/watchlists/folders", {{"folders", tree}});
    EXPECT_EQ(r.status, 400) << tree.dump().substr(0, 120);
  }
  // The stored tree is unchanged: what GET returns equals the canonical form of the good tree
  // written again.
  EXPECT_EQ(a.get("/watchlists/folders").parsed(), a.send("PUT", "/watchlists/folders", {{"folders", good}}).parsed());
}

}  // namespace
}  // namespace vask
