// Test hooks under /__test/, registered only with --test-hooks (which requires a loopback
// address): fault injection, the clock, token expiry and revocation, the outbox, rate limits,
// ready-made sessions, a user's rows, and a demonstration event stream.
#include "auth/auth_service.h"
#include "errors.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "http/sse.h"
#include "routes/auth_json.h"
#include "routes/routes.h"
#include "signin/provider_signin.h"
#include "util/text.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

// Marked not faultable so that injected faults are not applied to the hooks that list and clear
// them. The kFaultableHook options below leave that setting at its default.
const http::RouteOptions kHook{.auth = AuthMode::None, .rateClass = "none", .idempotent = false, .faultable = false};
// The demonstration stream exists to be broken by faults.
const http::RouteOptions kFaultableHook{.auth = AuthMode::None, .rateClass = "none", .idempotent = false};

// nowMillis is read twice, so under a real clock "now" and "nowMillis" can differ slightly.
json clockJson(const Clock& clock) {
  const auto s = clock.setting();
  return {{"now", text::isoTime(clock.nowMillis())}, {"nowMillis", clock.nowMillis()}, {"setting", s.describe()}};
}

// The user named by {userId} or {email}; 404 when there is none.
std::string targetUser(AppContext& app, const json& body) {
  // userId takes precedence. A userId that matches no account goes straight to the 404, and email
  // is not tried. An email is matched by its normalized key.
  if (auto id = http::optionalString(body, "userId", "userId", 64)) {
    if (app.repos.users->findById(*id)) return *id;
  } else if (auto email = http::optionalString(body, "email", "email", 254)) {
    if (auto u = app.repos.users->findByEmailKey(auth::normalizeEmail(*email).key)) return u->id;
  } else {
    throw ApiError::badRequest("Give userId or email");
  }
  throw ApiError::notFound("User not found");
}

}  // namespace

void registerTestHookRoutes(http::Router& router, AppContext& app) {
  router.add("GET", "/__test/health", kHook, [&app](RequestContext& ctx) {
    ctx.sendJson(200, {{"ok", true}, {"clock", clockJson(app.clock)}});
  });

  // ---- clock
  router.add("GET", "/__test/clock", kHook, [&app](RequestContext& ctx) { ctx.sendJson(200, clockJson(app.clock)); });
  router.add("POST", "/__test/clock", kHook, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    // advanceMs wins over mode when both are present. It must be a JSON integer, so 1.5 is
    // refused.
    if (auto adv = body.find("advanceMs"); adv != body.end()) {
      if (!adv->is_number_integer()) throw ApiError::badRequest("advanceMs must be an integer");
      app.clock.advance(adv->get<std::int64_t>());
    } else {
      const auto mode = http::requireString(body, "mode", "mode", 16);
      ClockSetting s;
      if (mode == "real") {
        s.mode = ClockSetting::Mode::Real;
      } else if (mode == "fixed") {
        // The "at" field may be an ISO string or integer milliseconds. When it is absent or of any
        // other type, the clock freezes at the current time.
        const auto at = body.find("at");
        if (at != body.end() && at->is_string()) {
          const auto t = text::parseIsoTime(at->get<std::string>());
          if (!t) throw ApiError::badRequest("at must be an ISO 8601 time");
          s = {ClockSetting::Mode::Fixed, *t};
        } else if (at != body.end() && at->is_number_integer()) {
          s = {ClockSetting::Mode::Fixed, at->get<std::int64_t>()};
        } else {
          s = {ClockSetting::Mode::Fixed, app.clock.nowMillis()};
        }
      } else if (mode == "offset") {
        const auto off = body.find("offsetMs");
        if (off == body.end() || !off->is_number_integer()) throw ApiError::badRequest("offsetMs must be an integer");
        s = {ClockSetting::Mode::Offset, off->get<std::int64_t>()};
      } else {
        throw ApiError::badRequest("mode must be real, fixed or offset");
      }
      // The setting replaces the clock's mode. Only the advanceMs path above leaves the mode
      // unchanged.
      app.clock.set(s);
    }
    ctx.sendJson(200, clockJson(app.clock));
  });

  // ---- faults
  router.add("GET", "/__test/faults", kHook, [&app](RequestContext& ctx) {
    json list = json::array();
    for (const auto& f : app.faults.list()) list.push_back(f.toJson());
    ctx.sendJson(200, {{"faults", list}});
  });
  router.add("POST", "/__test/faults", kHook, [&app](RequestContext& ctx) {
    // The id assigned by the fault registry overwrites any id parsed from the body, and the reply
    // echoes the stored fault.
    auto fault = http::Fault::fromJson(ctx.body());
    fault.id = app.faults.add(fault);
    ctx.sendJson(201, fault.toJson());
  });
  router.add("DELETE", "/__test/faults", kHook, [&app](RequestContext& ctx) {
    app.faults.clear();
    ctx.sendNoContent();
  });

  // ---- tokens
  router.add("POST", "/__test/tokens/expire", kHook, [&app](RequestContext& ctx) {
    const auto id = targetUser(app, ctx.body());
    app.auth.expireAccessTokens(id);
    ctx.sendJson(200, {{"userId", id}, {"accessTokens", "expired"}});
  });
  router.add("POST", "/__test/tokens/revoke", kHook, [&app](RequestContext& ctx) {
    const auto id = targetUser(app, ctx.body());
    // "test_hook" is passed to revokeAllSessions as the revocation reason.
    app.auth.revokeAllSessions(id, "test_hook");
    ctx.sendJson(200, {{"userId", id}, {"sessions", "revoked"}});
  });

  // A signed-in account of a given kind, without going through a sign-in page: the account with
  // that address (created without a password when missing), or a new one with a placeholder address.
  router.add("POST", "/__test/sessions", kHook, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto email = http::optionalString(body, "email", "email", 254);
    const auto name = http::optionalString(body, "name", "name", 100);
    bool placeholder = false;
    // A null placeholderEmail is treated as absent. Any other non-boolean value is a 400.
    if (auto it = body.find("placeholderEmail"); it != body.end() && !it->is_null()) {
      if (!it->is_boolean()) throw ApiError::badRequest("placeholderEmail must be true or false");
      placeholder = it->get<bool>();
    }
    if (placeholder && email) throw ApiError::badRequest("Give email or placeholderEmail, not both");
    // There are three sources for the address: a provider-style placeholder, the given email, or a
    // random "user-…@example.com" address.
    const std::string address =
        placeholder ? signin::newPlaceholderEmail("apple")
                    : (email ? *email : "user-" + text::randomHex(6) + "@example.com");
    const auto addr = auth::normalizeEmail(address);
    // An existing account with that normalized address is reused as it is, and the name is then
    // ignored.
    auto user = app.repos.users->findByEmailKey(addr.key);
    if (!user) {
      db::User u;
      u.id = text::newUuid();
      u.email = addr.display;
      // The name is trimmed, and a whitespace-only name leaves it unset.
      if (name && !text::trim(*name).empty()) u.name = text::trim(*name);
      u.createdAt = app.clock.nowMillis();
      app.repos.users->create(u, addr.key, u.createdAt);
      // The account is re-read after creation so the session is built from the stored row. If that
      // read fails, the reply is a 500.
      user = app.repos.users->findByEmailKey(addr.key);
      if (!user) throw ApiError(500, "The account could not be created", "internal");
    }
    const auto s = app.auth.signInAs(*user);
    ctx.sendJson(200, sessionJson(s));
  });

  // How many rows a user has in `users` and in every user-owned table. By `email`, or by `userId`
  // (which still counts after the account is gone).
  router.add("GET", "/__test/user-rows", kHook, [&app](RequestContext& ctx) {
    // userId takes precedence over email. An email is looked up by its trimmed, lowercased text,
    // and a miss leaves userId unset.
    std::optional<std::string> userId = ctx.query("userId");
    if (!userId) {
      const auto email = ctx.query("email");
      if (!email) throw ApiError::badRequest("Give email or userId");
      if (auto u = app.repos.users->findByEmailKey(text::toLower(text::trim(*email)))) userId = u->id;
    }
    // An address without an account still names every table, with no rows.
    json rows = app.repos.users->ownedRowCounts(userId.value_or(""));
    // userId is null when an email was given and no account matched it.
    json answer = {{"userId", userId ? json(*userId) : json(nullptr)}, {"rows", rows}};
    ctx.sendJson(200, answer);
  });

  // ---- outbox
  router.add("GET", "/__test/outbox", kHook, [&app](RequestContext& ctx) {
    const auto to = ctx.query("to");
    json list = json::array();
    for (auto& m : app.outbox.messages())
      if (!to || text::toLower(m.value("to", "")) == text::toLower(*to)) list.push_back(std::move(m));
    ctx.sendJson(200, {{"messages", list}});
  });

  // ---- rate limits
  router.add("GET", "/__test/rate-limits", kHook, [&app](RequestContext& ctx) {
    json rules = json::object();
    for (const auto& [cls, r] : app.rateLimiter.rules())
      rules[cls] = {{"capacity", r.capacity}, {"refillPerSecond", r.refillPerSecond}};
    ctx.sendJson(200, {{"rules", rules}});
  });
  router.add("POST", "/__test/rate-limits", kHook, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto cls = http::requireString(body, "class", "class", 64);
    const auto cap = body.find("capacity");
    const auto refill = body.find("refillPerSecond");
    // Both numbers are required. Integers are accepted and are read as doubles.
    if (cap == body.end() || !cap->is_number() || refill == body.end() || !refill->is_number())
      throw ApiError::badRequest("capacity and refillPerSecond must be numbers");
    app.rateLimiter.setRule(cls, {cap->get<double>(), refill->get<double>()});
    ctx.sendJson(200, {{"class", cls}, {"capacity", cap->get<double>()}, {"refillPerSecond", refill->get<double>()}});
  });
  router.add("DELETE", "/__test/rate-limits", kHook, [&app](RequestContext& ctx) {
    // The generic token-bucket state and the auth service's login limits are both cleared.
    app.rateLimiter.reset();
    app.auth.resetLoginLimits();
    ctx.sendNoContent();
  });

  // ---- a demonstration stream: `frames` numbered text frames `intervalMs` apart, then a
  // completion frame (or an error frame with `error` as its code).
  const http::Handler stream = [](RequestContext& ctx) {
    // frames defaults to 3 within 0 to 10000, and intervalMs defaults to 0 within 0 to 60000. With
    // frames=0 the stream sends only the start comment and the final frame.
    const int frames = ctx.intQuery("frames", 3, 0, 10000);
    const int interval = ctx.intQuery("intervalMs", 0, 0, 60000);
    const std::string error = ctx.query("error").value_or("");
    http::startSse(
        ctx.res,
        [frames, interval, error](http::SseChannel& ch) {
          ch.comment("stream start");
          for (int i = 0; i < frames; ++i) {
            // There is no wait before the first frame. A failed wait ends the stream with no
            // completion or error frame.
            if (i > 0 && interval > 0 && !ch.wait(std::chrono::milliseconds(interval))) return;
            if (!ch.send({{"type", "text"}, {"index", i}, {"content", "frame " + std::to_string(i)}})) return;
          }
          // A requested error replaces the "done" frame and is sent after all numbered frames.
          if (!error.empty()) {
            ch.sendError("The stream failed on purpose", error);
            return;
          }
          ch.send({{"type", "done"}});
        },
        ctx.dropAfterFrames);
  };
  // One handler serves both methods, so GET and POST behave identically.
  router.add("GET", "/__test/stream", kFaultableHook, stream);
  router.add("POST", "/__test/stream", kFaultableHook, stream);
}

}  // namespace vask::routes
