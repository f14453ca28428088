// Application configuration and telemetry ingest over HTTP.
#include <gtest/gtest.h>

#include "db/database.h"
#include "test_support.h"
#include "util/text.h"

namespace vask {
namespace {

using testing::Reply;
using testing::TestServer;

// Requests from macOS 1.1.23 in English; several release and announcement rows below are set
// around this version.
const std::string kConfigPath = "/app/config?app=vask_terminal&platform=macos&version=1.1.23&locale=en";

// Runs raw SQL through the database's write callback, to seed operator tables the API has no route
// for.
void sql(TestServer& server, const std::string& text) {
  server.app().database().write([&](db::Connection& c) { c.exec(text); });
}

// Returns the first column of the first row as an integer; meant for single-row queries like
// count(*).
std::int64_t count(TestServer& server, const std::string& query) {
  return server.app().database().read([&](db::Connection& c) {
    auto st = c.prepare(query);
    st.step();
    return st.getInt(0);
  });
}

TEST(HttpConfigTest, WithoutOperatorRowsEverythingIsQuiet) {
  TestServer server([](Config& c) { c.optionsFlowEnabled = false; });
  const json body = server.get(kConfigPath).parsed();
  EXPECT_EQ(body["versionStatus"], "ok");
  EXPECT_TRUE(body["announcement"].is_null());
  EXPECT_TRUE(body["forceUpdate"].is_null());
  EXPECT_EQ(body["optionsFlowEnabled"], false);
}

TEST(HttpConfigTest, ReleasesDecideTheVersionStatusAndTheForcedUpdate) {
  TestServer server;
  sql(server,
      "INSERT INTO app_releases(platform, latest_version, min_supported_version, title, body, cta_url) VALUES "
      "('macos', '1.2.0', '1.1.0', 'Time to update', 'This build is too old.', 'https://example.com/download'),"
      "(NULL, '9.9.9', NULL, NULL, NULL, NULL)");
  struct Case {
    std::string query;
    std::string status;
    bool forced;
  } cases[] = {
      {"platform=macos&version=1.0.9", "update_required", true},
      {"platform=macos&version=1.1.23", "update_available", false},
      {"platform=macos&version=1.2.0", "ok", false},
      {"platform=macos&version=0.0.0", "ok", false},  // the shell could not tell its version
      {"platform=macos&version=banana", "ok", false},
      {"platform=windows&version=1.2.0", "update_available", false},  // the row for every platform
  };
  for (const auto& c : cases) {
    const json body = server.get("/app/config?app=vask_terminal&locale=en&" + c.query).parsed();
    EXPECT_EQ(body["versionStatus"], c.status) << c.query;
    // forceUpdate is present exactly when the update is required.
    EXPECT_EQ(!body["forceUpdate"].is_null(), c.forced) << c.query;
  }
  // Works without app or locale parameters; 1.0.0 falls below the minimum.
  const json forced = server.get("/app/config?platform=macos&version=1.0.0").parsed()["forceUpdate"];
  EXPECT_EQ(forced["title"], "Time to update");
  EXPECT_EQ(forced["ctaUrl"], "https://example.com/download");
  EXPECT_EQ(forced["dismissible"], false);
}

TEST(HttpConfigTest, AnAnnouncementDismissedOnceForeverStaysDismissedForThatUserOrDevice) {
  TestServer server;
  sql(server,
      "INSERT INTO announcements(id, type, title, body_markdown, mode, priority) VALUES "
      "('spring', 'announcement', 'Spring update', 'New **charts**', 'once_forever', 10),"
      "('tips', 'announcement', 'Tips', NULL, 'every_open', 1)");
  const std::string token = server.signUp("a@example.com")["accessToken"];
  const json first = server.get(kConfigPath, token).parsed()["announcement"];
  EXPECT_EQ(first["id"], "spring");
  EXPECT_EQ(first["bodyMarkdown"], "New **charts**");
  EXPECT_EQ(first["mode"], "once_forever");

  EXPECT_EQ(server.post("/app/announcement/spring/dismiss", json::object(), token).status, 200);
  // Once "spring" is dismissed for good, the next announcement by priority shows.
  EXPECT_EQ(server.get(kConfigPath, token).parsed()["announcement"]["id"], "tips");
  // Another account still sees it; so does a signed-out device until that device dismisses it.
  EXPECT_EQ(server.get(kConfigPath, server.signUp("b@example.com")["accessToken"]).parsed()["announcement"]["id"], "spring");
  // A signed-out device is keyed by its X-Device-Id header, separately from any account.
  const httplib::Headers device = {{"X-Device-Id", "device-1"}};
  EXPECT_EQ(server.request("GET", kConfigPath, "", device).parsed()["announcement"]["id"], "spring");
  EXPECT_EQ(server.request("POST", "/app/announcement/spring/dismiss", "{}", device).status, 200);
  EXPECT_EQ(server.request("GET", kConfigPath, "", device).parsed()["announcement"]["id"], "tips");
  // "every_open" ignores dismissals.
  server.post("/app/announcement/tips/dismiss", json::object(), token);
  // An "every_open" dismissal is accepted but has no effect.
  EXPECT_EQ(server.get(kConfigPath, token).parsed()["announcement"]["id"], "tips");

  EXPECT_EQ(server.post("/app/announcement/nope/dismiss", json::object(), token).status, 404);
  // A percent-encoded id holding quote and SQL syntax is still just an unknown id.
  EXPECT_EQ(server.post("/app/announcement/%27%20OR%201=1--/dismiss", json::object(), token).status, 404);
}

TEST(HttpConfigTest, AnnouncementsFollowPlatformLocaleVersionAndTime) {
  TestServer server;
  // Fixed at 2030-06-01, which is after "expired" ends and after "current" starts.
  server.app().clock().set({ClockSetting::Mode::Fixed, *text::parseIsoTime("2030-06-01T00:00:00Z")});
  sql(server,
      "INSERT INTO announcements(id, title, platforms, locale, min_version, max_version, starts_at, ends_at, priority) "
      "VALUES ('web-only', 'W', 'web', NULL, NULL, NULL, NULL, NULL, 50),"
      "       ('spanish', 'S', NULL, 'es', NULL, NULL, NULL, NULL, 40),"
      "       ('old-builds', 'O', NULL, NULL, NULL, '1.0.9', NULL, NULL, 30),"
      "       ('expired', 'E', NULL, NULL, NULL, NULL, '2030-01-01T00:00:00Z', '2030-02-01T00:00:00Z', 20),"
      "       ('current', 'C', 'macos, windows', NULL, '1.1.0', NULL, '2030-05-01T00:00:00Z', NULL, 10)");
  // For macOS 1.1.23 in English, the platform rules out "web-only", the locale rules out
  // "spanish", the max_version rules out "old-builds" and the end date rules out "expired". That
  // leaves "current".
  EXPECT_EQ(server.get(kConfigPath).parsed()["announcement"]["id"], "current");
  EXPECT_EQ(server.get("/app/config?platform=web&version=0.0.0&locale=en").parsed()["announcement"]["id"], "web-only");
  // "spanish" at priority 40 outranks "current" at 10 once the locale matches.
  EXPECT_EQ(server.get("/app/config?platform=macos&version=1.1.23&locale=es").parsed()["announcement"]["id"], "spanish");
  // 1.0.0 is within old-builds' max_version and below current's min_version.
  EXPECT_EQ(server.get("/app/config?platform=macos&version=1.0.0&locale=en").parsed()["announcement"]["id"], "old-builds");
  // "current" names only macos and windows, so Linux gets nothing.
  EXPECT_TRUE(server.get("/app/config?platform=linux&version=1.1.23&locale=en").parsed()["announcement"].is_null());
}

TEST(HttpConfigTest, TelemetryAcceptsBothShapesAndStoresWithoutEchoing) {
  TestServer server;
  const std::string token = server.signUp("a@example.com")["accessToken"];
  // The batch shape: an "events" array in which each event carries its own eventId.
  const json batch = {{"events",
                       {{{"eventId", "e1"}, {"event", "app_open"}, {"metadata", {{"platform", "macos"}}},
                         {"timestamp", "2030-01-01T00:00:00.000Z"}},
                        {{"eventId", "e2"}, {"event", "feature_view"}, {"metadata", {{"surface", "chat"}}}}}}};
  const Reply r = server.post("/analytics/event", batch, token);
  EXPECT_EQ(r.status, 202);
  // The reply counts the events but echoes none of their content.
  EXPECT_EQ(r.parsed(), json({{"received", 2}}));
  // The content report is sent without a token, in the single shape.
  EXPECT_EQ(server.post("/analytics/event", {{"event", "ai_content_reported"}, {"metadata", {{"messageId", "m1"}}}}).status,
            202);
  // The same eventIds again are accepted but not stored twice, so the total stays 2 + 1 = 3.
  EXPECT_EQ(server.post("/analytics/event", batch, token).status, 202);  // repeated ids are skipped
  EXPECT_EQ(count(server, "SELECT count(*) FROM analytics_events"), 3);
  EXPECT_EQ(count(server, "SELECT count(*) FROM analytics_events WHERE user_id IS NULL"), 1);
  // Only the one event that sent a timestamp is stored at this instant.
  EXPECT_EQ(count(server, "SELECT count(*) FROM analytics_events WHERE occurred_at = 1893456000000"), 1);
}

TEST(HttpConfigTest, BadTelemetryIsRefusedWholeAndStoresNothing) {
  TestServer server;
  const json good = {{"event", "ok"}};
  // Every body is invalid either as a whole or in one of its events; a batch with a single bad
  // event is refused in full, good events included.
  const std::vector<json> bad = {
      json::object(),
      {{"events", "not an array"}},
      {{"events", json::array({good, {{"event", 5}}})}},
      {{"events", json::array({good, {{"event", ""}}})}},
      {{"events", json::array({{{"event", "x"}, {"metadata", "text"}}})}},
      {{"events", json::array({{{"event", "x"}, {"timestamp", "yesterday"}}})}},
      {{"events", json::array({{{"event", "x"}, {"metadata", {{"blob", std::string(9000, 'a')}}}}})}},
      {{"events", json::array({{{"event", std::string(200, 'e')}}})}},
      {{"events", json(std::vector<json>(101, good))}},
  };
  for (const auto& body : bad) {
    const Reply r = server.post("/analytics/event", body);
    EXPECT_EQ(r.status, 400) << body.dump().substr(0, 120);
    // The response must not contain any of the submitted long runs of "a".
    EXPECT_EQ(r.body.find("aaaa"), std::string::npos) << "nothing is echoed";
  }
  EXPECT_EQ(count(server, "SELECT count(*) FROM analytics_events"), 0);
}

TEST(HttpConfigTest, AnOptedOutAccountsEventsAreDropped) {
  TestServer server;
  const std::string token = server.signUp("a@example.com")["accessToken"];
  // optedOut must be a JSON boolean.
  EXPECT_EQ(server.post("/analytics/opt-out", {{"optedOut", "yes"}}, token).status, 400);
  EXPECT_EQ(server.post("/analytics/opt-out", {{"optedOut", true}}).status, 401);
  EXPECT_EQ(server.post("/analytics/opt-out", {{"optedOut", true}}, token).parsed()["optedOut"], true);
  // Events from an opted-out account are still answered 202 but are not kept.
  EXPECT_EQ(server.post("/analytics/event", {{"event", "app_open"}}, token).status, 202);
  EXPECT_EQ(count(server, "SELECT count(*) FROM analytics_events"), 0);
  server.post("/analytics/opt-out", {{"optedOut", false}}, token);
  server.post("/analytics/event", {{"event", "app_open"}}, token);
  EXPECT_EQ(count(server, "SELECT count(*) FROM analytics_events"), 1);
}

TEST(HttpConfigTest, PingsAttributionAndAppInstancesAreRecorded) {
  TestServer server;
  const std::string token = server.signUp("a@example.com")["accessToken"];
  const json ping = {{"deviceId", "dev-1"}, {"app", "vask_terminal"}, {"platform", "macos"}};
  EXPECT_EQ(server.post("/sessions/ping", ping).status, 200);
  EXPECT_EQ(server.post("/sessions/ping", ping, token).status, 200);
  EXPECT_EQ(server.post("/sessions/ping", {{"app", "vask_terminal"}}).status, 400);
  // The anonymous ping and then the signed-in ping from the same device produce a row with the
  // user attached and a count of 2.
  EXPECT_EQ(count(server, "SELECT ping_count FROM app_sessions WHERE device_id = 'dev-1' AND user_id IS NOT NULL"), 2);

  sql(server, "INSERT INTO attribution_links(token, source, campaign, medium, gclid) VALUES ('spring-ad', 'search', 'spring', 'cpc', 'g-1')");
  const json fp = {{"os", "macos"}, {"locale", "en-US"}, {"timezone", "Europe/Madrid"}, {"screen", "1512x982"},
                   {"appVersion", "1.1.23"}, {"distribution", "mac_dmg"}};
  // Claiming needs a signed-in user.
  EXPECT_EQ(server.post("/attribution/claim", {{"fingerprint", fp}}).status, 401);
  const json summary = server.post("/attribution/claim", {{"token", "spring-ad"}, {"fingerprint", fp}}, token).parsed();
  EXPECT_EQ(summary["matched"], true);
  EXPECT_EQ(summary["gclid"], "g-1");
  EXPECT_EQ(summary["acquisition"]["source"], "search");
  EXPECT_EQ(summary["acquisition"]["campaign"], "spring");
  // A second claim answers the first one's summary.
  EXPECT_EQ(server.post("/attribution/claim", {{"fingerprint", fp}}, token).parsed(), summary);
  // The fingerprint must be an object, not a string.
  EXPECT_EQ(server.post("/attribution/claim", {{"fingerprint", "macos"}}, token).status, 400);

  EXPECT_EQ(server.post("/analytics/app-instance", {{"appInstanceId", "abc"}, {"platform", "macos"}}, token).status, 200);
  EXPECT_EQ(server.post("/analytics/app-instance", {{"platform", "macos"}}, token).status, 400);
  EXPECT_EQ(count(server, "SELECT count(*) FROM analytics_app_instances"), 1);
}

}  // namespace
}  // namespace vask
