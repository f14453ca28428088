// Apple and Google sign-in on the server's side: the providers' callbacks (Apple form-posts,
// Google redirects with a code), the app's polls for the result, and sign-in with an ID token the
// app obtained itself.
//
// A callback never sends tokens anywhere but the app's own callback URL, and files the session for
// the poll only under the attempt hash from `state`; the poll must show the verifier behind it.
#include <initializer_list>
#include <string>

#include "errors.h"
#include "http/form_fields.h"
#include "http/json_body.h"
#include "http/request_context.h"
#include "log.h"
#include "routes/auth_json.h"
#include "routes/routes.h"
#include "signin/provider_signin.h"
#include "signin/signin_attempt.h"
#include "util/text.h"
#include "web/html_page.h"

namespace vask::routes {

using http::AuthMode;
using http::FormFields;
using http::RequestContext;

namespace {

constexpr std::size_t kMaxCallbackBytes = 64 * 1024;
constexpr std::size_t kMaxCodeLength = 1024;
constexpr std::size_t kMaxIdTokenLength = 8192;
const http::RouteOptions kCallback{.auth = AuthMode::None, .rateClass = "signin", .idempotent = false};
const http::RouteOptions kPoll{.auth = AuthMode::None, .rateClass = "signin-poll", .idempotent = false};

const char* kNotCompleted = "Sign-in was not completed. You can close this window and return to Vask Terminal.";
const char* kExchangeFailed = "The sign-in could not be completed. Please try again.";

void sendNotCompleted(RequestContext& ctx, int status, const std::string& detail = {}) {
  web::sendHtml(ctx.res, status,
                web::messagePage("Sign-in not completed", "Vask Terminal",
                                 detail.empty() ? std::string(kNotCompleted) : detail + " " + kNotCompleted));
}

// A provider's error code as it may appear in a message: a short identifier, or "unknown".
std::string errorCodeText(const std::string& raw) {
  if (raw.empty() || raw.size() > 64) return "unknown";
  for (char c : raw)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return "unknown";
  return raw;
}

// The non-empty string members `keys` of a name object, joined by spaces; nullopt when none.
std::optional<std::string> joinNameParts(const json& name, std::initializer_list<const char*> keys) {
  std::string full;
  for (const char* k : keys) {
    auto it = name.find(k);
    if (it != name.end() && it->is_string() && !it->get<std::string>().empty())
      full += (full.empty() ? "" : " ") + it->get<std::string>();
  }
  if (full.empty()) return std::nullopt;
  return full;
}

// Apple's first-authorization `user`: {"name": {"firstName", "lastName"}, "email"}.
std::optional<std::string> nameFromAppleUser(const std::optional<std::string>& raw) {
  if (!raw || raw->empty() || raw->size() > 4096) return std::nullopt;
  const json u = json::parse(*raw, nullptr, false);
  if (!u.is_object() || !u.contains("name") || !u["name"].is_object()) return std::nullopt;
  return joinNameParts(u["name"], {"firstName", "lastName"});
}

// The native path's `fullName`: a string, or {givenName, familyName} as the platform gives it.
std::optional<std::string> nameFromFullName(const json& body) {
  auto it = body.find("fullName");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (!it->is_object()) return std::nullopt;
  return joinNameParts(*it, {"givenName", "familyName", "firstName", "lastName"});
}

void finishCallback(AppContext& app, const std::string& provider, const FormFields& fields, RequestContext& ctx,
                    int redirectStatus) {
  // `state` is checked before anything else: without a good one there is no attempt to answer.
  const auto rawState = fields.get("state");
  const auto state = rawState && !fields.repeated("state") ? signin::parseSignInState(*rawState) : std::nullopt;
  if (!state) {
    log::info("signin_callback_bad_state", {{"provider", provider}});
    return web::sendHtml(ctx.res, 400,
                         web::messagePage("Sign-in not completed", "This sign-in request is not valid",
                                          "Start the sign-in again from Vask Terminal."));
  }
  auto& attempts = app.signin.attempts();
  const auto* settings = app.signin.find(provider);
  if (!settings || !settings->client)
    return sendNotCompleted(ctx, 503, "This sign-in method is not configured on the server.");

  // Only what the provider vouches for settles an attempt: anyone who saw the attempt hash can
  // call this address, so an error or a code that does not check out is shown to whoever sent it
  // and never filed for the app's poll.
  if (auto error = fields.get("error")) {
    const std::string code = errorCodeText(*error);
    log::info("signin_provider_error", {{"provider", provider}, {"error", code}});
    return sendNotCompleted(ctx, 200, "The provider refused the sign-in (" + code + ").");
  }

  const auto code = fields.get("code");
  std::optional<signin::ProviderIdentity> who;
  if (code && !fields.repeated("code") && !code->empty() && code->size() <= kMaxCodeLength) {
    const std::string redirectUri = app.publicUrl() + "/auth/" + provider + "/callback";
    if (auto idToken = settings->client->exchangeCode(*code, settings->clientId, redirectUri))
      who = settings->client->verifyIdToken(*idToken, settings->clientId);
  }
  if (!who) {
    log::info("signin_code_refused", {{"provider", provider}});
    return sendNotCompleted(ctx, 400, "The sign-in code is invalid or has expired.");
  }
  // The app asks the provider to put the attempt hash in the ID token (`nonce`): a token from an
  // authorization that another attempt started cannot settle this one.
  if (who->nonce != state->attemptHash) {
    log::info("signin_nonce_mismatch", {{"provider", provider}});
    return sendNotCompleted(ctx, 400, kExchangeFailed);
  }

  std::optional<std::string> fallbackName;
  if (provider == "apple") fallbackName = nameFromAppleUser(fields.get("user"));
  signin::ProviderSignIn::Outcome outcome;
  try {
    outcome = app.signin.signIn(provider, *who, fallbackName);
  } catch (const ApiError& e) {
    attempts.putFailure(provider, state->attemptHash, e.what(), e.code());
    return sendNotCompleted(ctx, e.status(), e.what());
  }

  const json session = sessionJson(outcome.session);
  attempts.putSuccess(provider, state->attemptHash, session);
  const std::string location = std::string(signin::kAppCallbackUrl) +
                               "?accessToken=" + text::percentEncode(outcome.session.accessToken) +
                               "&refreshToken=" + text::percentEncode(outcome.session.refreshToken) +
                               "&user=" + text::percentEncode(dumpJson(session["user"])) +
                               "&attempt=" + state->attemptHash;
  web::sendHtml(ctx.res, redirectStatus,
                web::messagePage("Signing in…", "Returning to Vask Terminal",
                                 "You can close this window if Vask Terminal does not open by itself."));
  ctx.res.set_header("Location", location);
}

void poll(AppContext& app, const std::string& provider, RequestContext& ctx) {
  std::string error;
  const auto fields = FormFields::fromQuery(ctx.req, error);
  const auto verifier = fields && !fields->repeated("session") ? fields->get("session") : std::nullopt;
  ctx.res.set_header("Cache-Control", "no-store");
  if (!verifier || !signin::isWellFormedVerifier(*verifier)) {
    ctx.sendJson(400, {{"error", "Invalid sign-in session"}});
    return;
  }
  const auto result = app.signin.attempts().take(provider, signin::attemptHashOf(*verifier));
  if (!result) return ctx.sendNoContent();
  if (!result->ok) {
    json failure = {{"error", result->error}};
    if (!result->code.empty()) failure["code"] = result->code;
    return ctx.sendJson(400, failure);
  }
  ctx.sendJson(200, result->session);
}

// Sign-in with an ID token the app obtained from the provider itself.
void tokenSignIn(AppContext& app, const std::string& provider, const char* tokenField, RequestContext& ctx) {
  const json& body = ctx.body();
  const auto* settings = app.signin.find(provider);
  const std::string invalid = "Invalid " + (settings ? settings->label : provider) + " identity token";
  if (!settings || !settings->client)
    throw ApiError(503, (settings ? settings->label : provider) + " sign-in is not available on this server.",
                   "provider_unavailable");
  auto it = body.find(tokenField);
  if (it == body.end() || !it->is_string() || it->get<std::string>().empty() ||
      it->get<std::string>().size() > kMaxIdTokenLength)
    throw ApiError(401, invalid, "invalid_identity_token");
  const auto who = settings->client->verifyIdToken(it->get<std::string>(), settings->clientId);
  if (!who) throw ApiError(401, invalid, "invalid_identity_token");
  // An ID token signs in once: a copy that leaked (a log, a proxy) opens nothing.
  if (!app.signin.claimIdentityToken(it->get<std::string>(), who->expiresAt))
    throw ApiError(401, invalid, "identity_token_used");
  // The body's `email` is not vouched for by the provider, so it never picks the account; only
  // the token's address does.
  const auto outcome = app.signin.signIn(provider, *who, nameFromFullName(body));
  json answer = sessionJson(outcome.session);
  answer["isNewUser"] = outcome.isNewUser;
  ctx.sendJson(200, answer);
}

}  // namespace

void registerProviderSignInRoutes(http::Router& router, AppContext& app) {
  router.add("POST", "/auth/apple/callback", kCallback, [&app](RequestContext& ctx) {
    std::string error;
    const auto fields = FormFields::fromFormPost(ctx.req, kMaxCallbackBytes, error);
    if (!fields) {
      return web::sendHtml(ctx.res, ctx.req.body.size() > kMaxCallbackBytes ? 413 : 400,
                           web::messagePage("Sign-in not completed", "This sign-in request is not valid", error));
    }
    finishCallback(app, "apple", *fields, ctx, 303);
  });

  router.add("GET", "/auth/google/callback", kCallback, [&app](RequestContext& ctx) {
    std::string error;
    const auto fields = FormFields::fromQuery(ctx.req, error);
    if (!fields)
      return web::sendHtml(ctx.res, 400,
                           web::messagePage("Sign-in not completed", "This sign-in request is not valid", error));
    finishCallback(app, "google", *fields, ctx, 302);
  });

  for (const char* provider : {"apple", "google"}) {
    const std::string p = provider;
    router.add("GET", "/auth/" + p + "/poll", kPoll, [&app, p](RequestContext& ctx) { poll(app, p, ctx); });
  }

  router.add("POST", "/auth/apple", kCallback,
             [&app](RequestContext& ctx) { tokenSignIn(app, "apple", "identityToken", ctx); });
  router.add("POST", "/auth/google", kCallback,
             [&app](RequestContext& ctx) { tokenSignIn(app, "google", "idToken", ctx); });
}

}  // namespace vask::routes
