// A user's asset notes over HTTP: order, ownership, replayed posts and the
// limits of what a note may hold.
#include <gtest/gtest.h>

#include "test_support.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;
using testing::bearer;

// TestServer::request takes the body as a raw string, so the json is dumped here and the
// Content-Type is added to the headers that bearer builds from the token.
Reply patch(TestServer& server, const std::string& path, const json& body, const std::string& token) {
  auto headers = bearer(token);
  headers.emplace("Content-Type", "application/json");
  return server.request("PATCH", path, body.dump(), headers);
}

// A DELETE carries no body, so an empty string is sent along with the token's headers.
Reply remove(TestServer& server, const std::string& path, const std::string& token) {
  return server.request("DELETE", path, "", bearer(token));
}

// The query is appended to the path as is, so it must be empty or start with "?". The status check
// uses EXPECT, so a failed listing is reported but the body is still parsed for "items".
json items(TestServer& server, const std::string& query, const std::string& token) {
  const Reply r = server.get("/asset-notes" + query, token);
  EXPECT_EQ(r.status, 200) << r.body;
  return r.parsed()["items"];
}

TEST(HttpAssetNotesTest, PinnedFirstThenNewestAndContentKeptExactly) {
  TestServer server;
  // signUp returns the parsed sign-up reply, and only its accessToken is kept for the later
  // authenticated calls.
  const std::string token = server.signUp("notes@example.com")["accessToken"];
  // The leading and trailing spaces, the script tag and the newline let the test show that content
  // comes back byte for byte, with no trimming, escaping or stripping of markup.
  const std::string markup = "  **Levels** <script>alert(1)</script>\n- 180 support  ";
  std::vector<std::string> ids;
  // Three AAPL notes are created in a fixed order: first, markup, third.
  for (const std::string& content : {std::string("first"), markup, std::string("third")}) {
    // The simulated clock moves forward one second before each post, so each note has a distinct
    // creation time and the newest-first order is well defined.
    ASSERT_EQ(server.post("/__test/clock", {{"advanceMs", 1000}}).status, 200);
    const Reply r = server.post("/asset-notes", {{"symbol", "aapl"}, {"content", content}}, token);
    ASSERT_EQ(r.status, 201) << r.body;
    EXPECT_EQ(r.parsed()["content"], content);
    // The symbol is posted in lower case and must come back upper-cased, while content is never
    // altered.
    EXPECT_EQ(r.parsed()["symbol"], "AAPL");
    EXPECT_EQ(r.parsed()["pinned"], false);
    ids.push_back(r.parsed()["id"]);
  }
  // A note under another symbol checks that the symbol filter excludes it, and it brings the
  // unfiltered total to four.
  ASSERT_EQ(server.post("/asset-notes", {{"symbol", "MSFT"}, {"content", "other"}}, token).status, 201);
  // The first note pinned: it leads; the rest newest first.
  const Reply pinned = server.post("/asset-notes/" + ids[0] + "/pin", json::object(), token);
  // Pinning an existing note answers 200, not 201, and the reply carries the updated note.
  ASSERT_EQ(pinned.status, 200);
  EXPECT_EQ(pinned.parsed()["pinned"], true);
  // Expected order: ids[0] leads because it is pinned, then ids[2] as the newest unpinned note,
  // then ids[1], the markup note.
  const json list = items(server, "?symbol=AAPL&limit=100", token);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["id"], ids[0]);
  EXPECT_EQ(list[1]["id"], ids[2]);
  EXPECT_EQ(list[2]["content"], markup);
  // With no query, all four notes are listed across both symbols, so the default page holds at
  // least four.
  EXPECT_EQ(items(server, "", token).size(), 4u);

  // Pages follow the cursor.
  const json page = server.get("/asset-notes?limit=3", token).parsed();
  // Four notes with a limit of three give a full first page and a nextCursor.
  ASSERT_EQ(page["items"].size(), 3u);
  // The cursor is concatenated into the URL without encoding, so the test relies on it being
  // usable in a query string as returned.
  const json rest = server.get("/asset-notes?limit=3&cursor=" + page["nextCursor"].get<std::string>(), token).parsed();
  EXPECT_EQ(rest["items"].size(), 1u);
  // The second page holds the one remaining note, and a null nextCursor marks the end.
  EXPECT_TRUE(rest["nextCursor"].is_null());

  // One PATCH may change content and pinned together, and after it both ids[0] and ids[2] are
  // pinned.
  const Reply edited = patch(server, "/asset-notes/" + ids[2], {{"content", "third, edited"}, {"pinned", true}}, token);
  ASSERT_EQ(edited.status, 200);
  EXPECT_EQ(edited.parsed()["content"], "third, edited");
  EXPECT_EQ(edited.parsed()["pinned"], true);
  // A delete answers 204 with no body, which leaves ids[0] and ids[2] under AAPL.
  EXPECT_EQ(remove(server, "/asset-notes/" + ids[1], token).status, 204);
  EXPECT_EQ(items(server, "?symbol=AAPL", token).size(), 2u);
}

TEST(HttpAssetNotesTest, OtherUsersNotesAreNotFound) {
  TestServer server;
  const std::string owner = server.signUp("owner@example.com")["accessToken"];
  const std::string other = server.signUp("other@example.com")["accessToken"];
  const std::string id = server.post("/asset-notes", {{"symbol", "NVDA"}, {"content", "mine"}}, owner).parsed()["id"];
  // Another user's listing does not include the owner's note.
  EXPECT_TRUE(items(server, "", other).empty());
  // A foreign note answers 404, the same status as an id that does not exist, so its existence is
  // not revealed.
  EXPECT_EQ(patch(server, "/asset-notes/" + id, {{"content", "theirs"}}, other).status, 404);
  EXPECT_EQ(server.post("/asset-notes/" + id + "/pin", json::object(), other).status, 404);
  EXPECT_EQ(remove(server, "/asset-notes/" + id, other).status, 404);
  EXPECT_EQ(remove(server, "/asset-notes/no-such-note", owner).status, 404);
  // The owner's note still reads "mine", so the refused patch from the other user changed nothing.
  EXPECT_EQ(items(server, "", owner)[0]["content"], "mine");
  // A request without a token is refused with 401.
  EXPECT_EQ(server.get("/asset-notes").status, 401);
}

TEST(HttpAssetNotesTest, RetriedPostsActOnce) {
  TestServer server;
  const std::string token = server.signUp("retry@example.com")["accessToken"];
  const json body = {{"symbol", "TSLA"}, {"content", "once"}};
  // The fourth argument adds extra headers, and here it carries the Idempotency-Key that ties the
  // two posts together.
  const Reply first = server.post("/asset-notes", body, token, {{"Idempotency-Key", "note-1"}});
  const Reply again = server.post("/asset-notes", body, token, {{"Idempotency-Key", "note-1"}});
  ASSERT_EQ(first.status, 201);
  // The replay gets the same 201 and the same id, and the Idempotent-Replayed header tells the
  // client it was not executed again.
  EXPECT_EQ(again.status, 201);
  EXPECT_EQ(again.header("Idempotent-Replayed"), "true");
  EXPECT_EQ(again.parsed()["id"], first.parsed()["id"]);
  // Only one TSLA note exists after both posts.
  EXPECT_EQ(items(server, "?symbol=TSLA", token).size(), 1u);

  const std::string pin = "/asset-notes/" + first.parsed()["id"].get<std::string>() + "/pin";
  // The pin requests use their own key. Repeating one with the same key still reports the note as
  // pinned.
  EXPECT_EQ(server.post(pin, json::object(), token, {{"Idempotency-Key", "pin-1"}}).parsed()["pinned"], true);
  EXPECT_EQ(server.post(pin, json::object(), token, {{"Idempotency-Key", "pin-1"}}).parsed()["pinned"], true);
  EXPECT_EQ(items(server, "?symbol=TSLA", token)[0]["pinned"], true);
}

// A note's content limit is 16384 UTF-16 code units.
TEST(HttpAssetNotesTest, ContentLimitsCountUtf16Units) {
  TestServer server;
  const std::string token = server.signUp("limits@example.com")["accessToken"];
  const std::string emoji = "\xF0\x9F\x93\x88";  // one character, two UTF-16 units
  std::string atLimit;
  // 8192 copies of a two-unit character make 16384 units, the same count as 16384 'a'. The string
  // is 32768 bytes, so a byte-based limit would refuse it. Appending "a" gives 16385 units but
  // only 8193 characters, and that is refused, so the count is not in characters either.
  for (int i = 0; i < 8192; ++i) atLimit += emoji;
  // Each body is paired with its expected status. Content that is only whitespace, not a string,
  // or absent is refused, as is a non-boolean pinned value, a symbol containing markup, or a
  // missing symbol.
  const std::vector<std::pair<json, int>> cases = {
      {{{"symbol", "AAPL"}, {"content", std::string(16384, 'a')}}, 201},
      {{{"symbol", "AAPL"}, {"content", atLimit}}, 201},
      {{{"symbol", "AAPL"}, {"content", std::string(16385, 'a')}}, 400},
      {{{"symbol", "AAPL"}, {"content", atLimit + "a"}}, 400},
      {{{"symbol", "AAPL"}, {"content", "   \n\t "}}, 400},
      {{{"symbol", "AAPL"}, {"content", 42}}, 400},
      {{{"symbol", "AAPL"}}, 400},
      {{{"symbol", "AAPL"}, {"content", "ok"}, {"pinned", "yes"}}, 400},
      {{{"symbol", "<b>"}, {"content", "ok"}}, 400},
      {{{"content", "ok"}}, 400},
  };
  for (const auto& [body, status] : cases) {
    const Reply r = server.post("/asset-notes", body, token);
    // The dumped body is cut to 80 characters so that a failure does not print sixteen thousand
    // characters.
    EXPECT_EQ(r.status, status) << body.dump().substr(0, 80);
    // An accepted note echoes its content exactly, the emoji included.
    if (status == 201) EXPECT_EQ(r.parsed()["content"], body["content"]);
  }
  // Any listed note will do for the patch checks. The first is taken, and two notes were created
  // above.
  const std::string id = items(server, "", token)[0]["id"];
  // A PATCH with no fields is refused, so at least one field must be present.
  EXPECT_EQ(patch(server, "/asset-notes/" + id, json::object(), token).status, 400);
  EXPECT_EQ(patch(server, "/asset-notes/" + id, {{"content", ""}}, token).status, 400);
  // pinned must be a JSON boolean, so the number 1 is refused.
  EXPECT_EQ(patch(server, "/asset-notes/" + id, {{"pinned", 1}}, token).status, 400);
  // A limit of 100 was accepted in the first test, and 500 is refused.
  EXPECT_EQ(server.get("/asset-notes?limit=500", token).status, 400);
  // A cursor the server did not issue is refused with 400.
  EXPECT_EQ(server.get("/asset-notes?cursor=abc", token).status, 400);
}

}  // namespace
}  // namespace vask
