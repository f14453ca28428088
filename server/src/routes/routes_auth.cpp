// E-mail sign-in: registration, login, token refresh, logout, password reset, the profile.
#include "errors.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "routes/auth_json.h"
#include "routes/routes.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

// Upper bound passed to every string field read from an auth request body.
constexpr std::size_t kMaxField = 1024;
// Answers that carry tokens are never stored for an Idempotency-Key replay.
const http::RouteOptions kCredentials{.auth = AuthMode::None, .rateClass = "auth", .idempotent = false};
// Token refresh uses its own rate class, separate from the "auth" class used by the credential
// routes.
const http::RouteOptions kRefresh{.auth = AuthMode::None, .rateClass = "refresh", .idempotent = false};

// A small page for the link in the reset e-mail: choose a new password and post it back here.
const char* kResetPage = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Reset your password · Vask Terminal</title>
<style>body{background:#09090b;color:#fafaf9;font:15px system-ui,sans-serif;display:grid;place-items:center;min-height:100vh;margin:0}
form{display:grid;gap:12px;width:min(360px,90vw)}input,button{font:inherit;padding:10px;border-radius:8px;border:1px solid #3f3f46;background:#18181b;color:inherit}
button{background:#fafaf9;color:#09090b;cursor:pointer}#msg{min-height:1.4em}</style></head>
<body><form id="f"><h1>Choose a new password</h1>
<input id="p1" type="password" minlength="8" placeholder="New password (at least 8 characters)" required>
<input id="p2" type="password" minlength="8" placeholder="Repeat the new password" required>
<button>Save password</button><div id="msg" role="status"></div></form>
<script>
const token = new URLSearchParams(location.search).get('token') || '';
history.replaceState(null, '', location.pathname);
document.getElementById('f').addEventListener('submit', async (e) => {
  e.preventDefault();
  const msg = document.getElementById('msg');
  const p1 = document.getElementById('p1').value, p2 = document.getElementById('p2').value;
  if (p1 !== p2) { msg.textContent = "Passwords don't match"; return; }
  const res = await fetch('/auth/reset-password', { method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ token, password: p1 }) }).catch(() => null);
  const body = res ? await res.json().catch(() => ({})) : {};
  msg.textContent = res && res.ok ? 'Your password was changed. You can sign in now.' : (body.message || 'Something went wrong. Try again.');
});
</script></body></html>
)html";

// The page behind the link in the confirmation e-mail: one button that posts the token back.
const char* kVerifyPage = R"html(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Confirm your email · Vask Terminal</title>
<style>body{background:#09090b;color:#fafaf9;font:15px system-ui,sans-serif;display:grid;place-items:center;min-height:100vh;margin:0}
form{display:grid;gap:12px;width:min(360px,90vw)}button{font:inherit;padding:10px;border-radius:8px;border:1px solid #3f3f46;background:#fafaf9;color:#09090b;cursor:pointer}#msg{min-height:1.4em}</style></head>
<body><form id="f"><h1>Confirm your email address</h1><button>Confirm</button><div id="msg" role="status"></div></form>
<script>
const token = new URLSearchParams(location.search).get('token') || '';
history.replaceState(null, '', location.pathname);
document.getElementById('f').addEventListener('submit', async (e) => {
  e.preventDefault();
  const msg = document.getElementById('msg');
  const res = await fetch('/auth/verify-email', { method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ token }) }).catch(() => null);
  const body = res ? await res.json().catch(() => ({})) : {};
  msg.textContent = res && res.ok ? 'Your email address is confirmed. You can return to Vask Terminal.' : (body.message || 'Something went wrong. Try again.');
});
</script></body></html>
)html";

}  // namespace

// Registers every route in the account flow. The e-mail links are built from the public URL, which
// is derived from the config and the HTTP port at the moment each request runs.
void registerAuthRoutes(http::Router& router, AppContext& app) {
  router.add("POST", "/auth/register", kCredentials, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto email = http::requireString(body, "email", "Email", kMaxField);
    const auto password = http::requireString(body, "password", "Password", kMaxField);
    const auto name = http::optionalString(body, "name", "Name", kMaxField);
    // The session is created first. The confirmation e-mail is sent after it, so the answer
    // carries tokens straight away.
    const auto session = app.auth.registerUser(email, password, name);
    app.auth.sendEmailVerification(session.user, app.config.effectivePublicUrl(app.http.port()));
    ctx.sendJson(201, sessionJson(session));
  });

  router.add("POST", "/auth/login", kCredentials, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto email = http::requireString(body, "email", "Email", kMaxField);
    const auto password = http::requireString(body, "password", "Password", kMaxField);
    // The client address is passed along with the credentials to `login`.
    ctx.sendJson(200, sessionJson(app.auth.login(email, password, ctx.clientAddress)));
  });

  router.add("POST", "/auth/refresh", kRefresh, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto token = http::requireString(body, "refreshToken", "Refresh token", kMaxField);
    ctx.sendJson(200, sessionJson(app.auth.refresh(token)));
  });

  // Sign-out always succeeds: the token's session ends when there is one, and an expired access
  // token must not turn a sign-out into an error.
  router.add("POST", "/auth/logout", {.auth = AuthMode::Optional, .idempotent = false}, [&app](RequestContext& ctx) {
    // A bare POST with no body skips JSON parsing. In that case only `ctx.user`, which may be
    // empty under Optional auth, reaches `logout`.
    std::optional<std::string> token;
    if (!ctx.req.body.empty()) token = http::optionalString(ctx.body(), "refreshToken", "Refresh token", kMaxField);
    app.auth.logout(token, ctx.user);
    ctx.sendJson(200, {{"ok", true}});
  });

  router.add("POST", "/auth/forgot-password", kCredentials, [&app](RequestContext& ctx) {
    const auto email = http::requireString(ctx.body(), "email", "Email", kMaxField);
    // Always answers 200 with the same message, so the answer does not reveal whether the address
    // has an account.
    app.auth.forgotPassword(email, app.config.effectivePublicUrl(app.http.port()));
    ctx.sendJson(200, {{"ok", true},
                       {"message", "If an account exists for that address, a reset link has been sent."}});
  });

  router.add("POST", "/auth/reset-password", kCredentials, [&app](RequestContext& ctx) {
    const json& body = ctx.body();
    const auto token = http::requireString(body, "token", "Reset token", kMaxField);
    const auto password = http::requireString(body, "password", "Password", kMaxField);
    app.auth.resetPassword(token, password);
    ctx.sendJson(200, {{"ok", true}});
  });

  router.add("GET", "/auth/reset-password", kCredentials, [](RequestContext& ctx) {
    // Serves the static reset page. `no-store` keeps it out of caches. `no-referrer` keeps the
    // `?token=` in the URL from leaking through a Referer header, and the page's script also
    // removes the token from the address bar.
    ctx.res.status = 200;
    ctx.res.set_content(kResetPage, "text/html; charset=utf-8");
    ctx.res.set_header("Cache-Control", "no-store");
    ctx.res.set_header("Referrer-Policy", "no-referrer");
  });

  // The token check has just read the user's row; answer from it.
  router.add("GET", "/auth/me", {.auth = AuthMode::Required}, [](RequestContext& ctx) {
    // Answers from the user already loaded by the access-token check, without another repository
    // read.
    ctx.sendJson(200, userJson(ctx.requireUser().profile()));
  });

  router.add("POST", "/auth/email", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    // Normalisation yields a display form and a key, and both are stored.
    const auto addr = auth::normalizeEmail(http::requireString(ctx.body(), "email", "Email", kMaxField));
    const auto& caller = ctx.requireUser();
    using Change = db::UserRepository::EmailChange;
    // An address already taken gives 409 `email_taken`. NoUser means the account disappeared after
    // the token was checked, so it is treated like a bad token.
    switch (app.repos.users->changeEmail(caller.id, addr.display, addr.key, app.clock.nowMillis())) {
      case Change::Taken: throw ApiError(409, "Email already registered", "email_taken");
      case Change::NoUser: throw ApiError::unauthorized("Invalid or expired access token");
      case Change::Changed: break;
    }
    // Re-reads the user so the answer shows the new address and the repository's verified flag.
    const auto user = app.repos.users->findById(caller.id);
    if (!user) throw ApiError::unauthorized("Invalid or expired access token");
    // A confirmation e-mail goes out only if the changed record is not yet verified.
    if (!user->emailVerified) app.auth.sendEmailVerification(*user, app.config.effectivePublicUrl(app.http.port()));
    ctx.sendJson(200, userJson(*user));
  });

  // The link in the confirmation e-mail opens a page that posts the token back, so a mail
  // scanner that merely fetches links confirms nothing.
  router.add("GET", "/auth/verify-email", kCredentials, [](RequestContext& ctx) {
    // The confirmation page is served with the same no-cache and no-referrer headers as the reset
    // page, because the token also travels in its URL.
    ctx.res.status = 200;
    ctx.res.set_content(kVerifyPage, "text/html; charset=utf-8");
    ctx.res.set_header("Cache-Control", "no-store");
    ctx.res.set_header("Referrer-Policy", "no-referrer");
  });

  router.add("POST", "/auth/verify-email", kCredentials, [&app](RequestContext& ctx) {
    const auto token = http::requireString(ctx.body(), "token", "Confirmation token", kMaxField);
    // `verifyEmail` receives the token posted back by the page's Confirm button.
    app.auth.verifyEmail(token);
    ctx.sendJson(200, {{"ok", true}});
  });

  // A new confirmation link for the signed-in user's current address.
  router.add("POST", "/auth/verify-email/resend", {.auth = AuthMode::Required}, [&app](RequestContext& ctx) {
    // The user is read fresh from the repository, so `emailVerified` reflects any confirmation
    // made since the token was issued.
    const auto user = app.repos.users->findById(ctx.requireUser().id);
    if (!user) throw ApiError::unauthorized("Invalid or expired access token");
    // An already-verified user gets no e-mail but still receives 200, with `emailVerified` true.
    if (!user->emailVerified) app.auth.sendEmailVerification(*user, app.config.effectivePublicUrl(app.http.port()));
    ctx.sendJson(200, {{"ok", true}, {"emailVerified", user->emailVerified}});
  });
}

}  // namespace vask::routes
