// The development identity provider's pages: the authorization request shows a consent page where
// one picks or types an identity; the consent post answers the way the real provider does —
// Google redirects to the callback with a code, Apple form-posts the code and an ID token to it.
#include <optional>
#include <string>
#include <vector>

#include "auth/auth_service.h"
#include "errors.h"
#include "http/form_fields.h"
#include "http/request_context.h"
#include "log.h"
#include "routes/routes.h"
#include "signin/dev_identity_provider.h"
#include "signin/provider_signin.h"
#include "util/text.h"
#include "web/html_page.h"

namespace vask::routes {

using http::AuthMode;
using http::FormFields;
using http::RequestContext;

namespace {

// Serves a simulated OAuth sign-in for each provider registered at the end of this file. A GET on
// the provider's authorize path checks the request with problemWith and answers with a consent
// page that carries the request's fields as hidden inputs. That form posts to
// /dev-idp/<id>/consent, which checks the returned fields again, takes an identity from a preset
// button or from a typed name and email, and asks app.devIdp for a grant. answerClient then
// delivers the grant to the redirect URI. Nothing is kept between the two requests except what the
// browser posts back.
constexpr std::size_t kMaxFieldLength = 2048;
// Upper bound on the consent post body, passed to FormFields::fromFormPost, which reports an error
// if the body is larger.
constexpr std::size_t kMaxFormBytes = 16 * 1024;
// A typed name longer than this is refused and the consent page is shown again; the input's
// maxlength only limits the browser.
constexpr std::size_t kMaxNameLength = 100;
// Options shared by the authorize and consent routes of every provider: no sign-in needed, a rate
// class of their own, and not idempotent.
const http::RouteOptions kPage{.auth = AuthMode::None, .rateClass = "dev-idp", .idempotent = false};

// The authorization request's fields that travel through the consent page unchanged.
const std::vector<std::string> kRequestFields = {"client_id", "redirect_uri", "response_type", "scope", "state",
                                                 "response_mode", "nonce", "prompt", "access_type"};

// A provider as the routes see it: id is compared with "google" and "apple" throughout and forms
// the consent path, and label goes into page titles.
struct ProviderPage {
  std::string id;
  std::string label;  // "Apple", "Google"
};

// The only redirect URI accepted. For example, a public URL of X with provider "google" yields
// X/auth/google/callback.
std::string callbackUri(AppContext& app, const std::string& provider) {
  return app.publicUrl() + "/auth/" + provider + "/callback";
}

// Checks an authorization request as the provider would. Returns the problem, or empty when the
// request is good.
std::string problemWith(AppContext& app, const ProviderPage& p, const FormFields& f) {
  // Runs before the other checks, so a repeated or oversized field is reported even when client_id
  // is missing. Absent fields pass this loop.
  for (const auto& name : kRequestFields) {
    if (f.repeated(name)) return "The parameter " + name + " is given more than once.";
    if (auto v = f.get(name); v && v->size() > kMaxFieldLength) return "The parameter " + name + " is too long.";
  }
  // May be null when the provider has no sign-in settings; the client_id check then refuses every
  // request.
  const auto* settings = app.signin.find(p.id);
  const auto clientId = f.get("client_id");
  if (!clientId || clientId->empty()) return "The request has no client_id.";
  // An unconfigured provider and a wrong client_id get the same message.
  if (!settings || *clientId != settings->clientId) return "The client_id \"" + *clientId + "\" is not registered.";
  const auto redirect = f.get("redirect_uri");
  if (!redirect || redirect->empty()) return "The request has no redirect_uri.";
  // Exact string comparison, so a trailing slash or an added query makes the redirect URI fail.
  if (*redirect != callbackUri(app, p.id))
    return "The redirect_uri \"" + *redirect + "\" is not registered for this client.";
  // A missing response_type becomes empty, which fails both providers' checks.
  const std::string responseType = f.get("response_type").value_or("");
  if (p.id == "google" && responseType != "code") return "The response_type must be \"code\".";
  if (p.id == "apple" && responseType != "code" && responseType != "code id_token")
    return "The response_type must be \"code\" or \"code id_token\".";
  // For Apple an absent response_mode is accepted and only a present value other than form_post is
  // refused. Google's response_mode is never checked.
  if (p.id == "apple") {
    const auto mode = f.get("response_mode");
    if (mode && *mode != "form_post") return "The response_mode must be \"form_post\".";
  }
  return {};
}

// Every failed check is shown to the browser as a 400 page and is not sent to the redirect URI.
void sendProblem(RequestContext& ctx, const ProviderPage& p, const std::string& problem) {
  web::sendHtml(ctx.res, 400,
                web::messagePage("Sign in with " + p.label, "This sign-in request cannot be completed", problem));
}

// Takes the first character of at most two space-separated words, uppercased. A word that starts
// with a non-ASCII byte is skipped. For example, "Jean Paul Sartre" gives "JP" and an empty or
// all-space name gives "?".
std::string initials(const std::string& name) {
  std::string out;
  bool start = true;
  for (char c : name) {
    if (c == ' ') {
      start = true;
    } else if (start && out.size() < 2 && static_cast<unsigned char>(c) < 0x80) {
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      start = false;
    } else {
      start = false;
    }
  }
  return out.empty() ? "?" : out;
}

// When a typed identity was refused, consent calls this with the error and the typed values, so
// the page shows the error and keeps the user's input.
std::string consentPage(const ProviderPage& p, const FormFields& request, const std::string& error = {},
                        const std::string& typedName = {}, const std::string& typedEmail = {}) {
  using text::htmlEscape;
  // Only fields present in the request are carried. Values are escaped and names come from
  // kRequestFields.
  std::string hidden;
  for (const auto& name : kRequestFields)
    if (auto v = request.get(name))
      hidden += "<input type=\"hidden\" name=\"" + name + "\" value=\"" + htmlEscape(*v) + "\">";

  std::string presets;
  const auto& list = signin::DevIdentityProvider::presets();
  // Each preset button submits its index as preset. formnovalidate lets it submit without passing
  // the email input's browser validation.
  for (std::size_t i = 0; i < list.size(); ++i) {
    presets += "<button type=\"submit\" class=\"identity\" data-testid=\"idp-identity\" formnovalidate name=\"preset\" "
               "value=\"" + std::to_string(i) + "\"><span class=\"avatar\">" + htmlEscape(initials(list[i].name)) +
               "</span><span class=\"who\"><span>" + htmlEscape(list[i].name) + "</span><span>" +
               htmlEscape(list[i].email) + "</span></span></button>";
  }

  std::string body = "<main class=\"card\"><span class=\"badge\">Development identity provider</span>"
                     "<h1>Sign in with " + htmlEscape(p.label) + "</h1>"
                     "<p class=\"muted\">Continue to <code>" + htmlEscape(request.get("client_id").value_or("")) +
                     "</code> as one of these people, or type another identity.</p>";
  if (!error.empty()) body += "<div class=\"error\" role=\"alert\">" + htmlEscape(error) + "</div>";
  // Posts back to this provider's consent route, which is registered for each provider.
  body += "<form method=\"post\" action=\"/dev-idp/" + p.id + "/consent\">" + hidden +
          "<div class=\"identities\">" + presets + "</div>"
          "<div class=\"divider\">or another identity</div>"
          "<label for=\"idp-name\">Name<input type=\"text\" id=\"idp-name\" name=\"name\" maxlength=\"100\" "
          "autocomplete=\"name\" value=\"" + htmlEscape(typedName) + "\"></label>"
          "<label for=\"idp-email\">Email<input type=\"email\" id=\"idp-email\" name=\"email\" maxlength=\"254\" "
          "autocomplete=\"email\" value=\"" + htmlEscape(typedEmail) + "\"></label>";
  // The hide_email box is shown only for Apple, and consent ignores it for other providers.
  if (p.id == "apple")
    body += "<label class=\"check\"><input type=\"checkbox\" id=\"idp-hide-email\" name=\"hide_email\" value=\"1\">"
            "Hide my email</label>";
  // Cancel and Continue are told apart by field name. consent checks cancel first, so cancel wins
  // if both arrive.
  body += "<div class=\"actions\"><button type=\"submit\" id=\"idp-cancel\" name=\"cancel\" value=\"1\" "
          "formnovalidate>Cancel</button><button type=\"submit\" class=\"primary\" id=\"idp-continue\" "
          "name=\"continue\" value=\"1\">Continue</button></div></form></main>";
  return web::htmlDocument("Sign in with " + p.label, body);
}

// Apple answers with a page that posts the result to the callback at once.
std::string formPostPage(const std::string& action, const std::vector<std::pair<std::string, std::string>>& fields) {
  using text::htmlEscape;
  // Both names and values are escaped here, unlike the consent page's hidden fields, whose names
  // are fixed.
  std::string inputs;
  for (const auto& [name, value] : fields)
    inputs += "<input type=\"hidden\" name=\"" + htmlEscape(name) + "\" value=\"" + htmlEscape(value) + "\">";
  // The script submits the form as soon as the page loads. The button is for browsers that do not
  // run it.
  return web::htmlDocument(
      "Signing in…",
      "<main class=\"card\"><h1>Signing in…</h1><form id=\"post\" method=\"post\" action=\"" + htmlEscape(action) +
          "\">" + inputs +
          "<p class=\"muted\">If nothing happens, continue by hand.</p>"
          "<div class=\"actions\"><button type=\"submit\" class=\"primary\">Continue</button></div></form></main>"
          "<script>document.getElementById('post').submit();</script>");
}

// Appends each field as name=value with the value percent-encoded and the name as is. It starts
// with '&' when the URI already has a query, so "cb" with code=abc and state=s gives
// "cb?code=abc&state=s".
std::string withQuery(const std::string& uri, const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out = uri;
  char sep = uri.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : fields) {
    out += sep + name + "=" + text::percentEncode(value);
    sep = '&';
  }
  return out;
}

// Hands the outcome to the client's redirect URI the provider's way: Google redirects with a
// query, Apple posts a form. `state` goes back unchanged when the request had one.
void answerClient(RequestContext& ctx, const ProviderPage& p, const std::string& redirectUri,
                  std::vector<std::pair<std::string, std::string>> fields, const std::optional<std::string>& state) {
  // state is appended after the outcome fields.
  if (state) fields.emplace_back("state", *state);
  // Every provider other than Google, which here is Apple, gets a 200 page that form-posts the
  // fields.
  if (p.id != "google") return web::sendHtml(ctx.res, 200, formPostPage(redirectUri, fields));
  // A 302 with the fields in the query. no-store and no-referrer keep the URL with the code out of
  // caches and Referer headers.
  ctx.res.status = 302;
  ctx.res.set_header("Location", withQuery(redirectUri, fields));
  ctx.res.set_header("Cache-Control", "no-store");
  ctx.res.set_header("Referrer-Policy", "no-referrer");
}

// Reads the request from the query string and shows either the problem found or the consent page.
void authorize(AppContext& app, const ProviderPage& p, RequestContext& ctx) {
  std::string error;
  const auto fields = FormFields::fromQuery(ctx.req, error);
  if (!fields) return sendProblem(ctx, p, error);
  if (auto problem = problemWith(app, p, *fields); !problem.empty()) return sendProblem(ctx, p, problem);
  web::sendHtml(ctx.res, 200, consentPage(p, *fields));
}

// Handles the consent form's post: cancel, pick an identity, then answer the client with a grant.
void consent(AppContext& app, const ProviderPage& p, RequestContext& ctx) {
  std::string error;
  const auto fields = FormFields::fromFormPost(ctx.req, kMaxFormBytes, error);
  if (!fields) return sendProblem(ctx, p, error);
  // The hidden fields came back from the browser: check them as if they were new.
  if (auto problem = problemWith(app, p, *fields); !problem.empty()) return sendProblem(ctx, p, problem);
  // problemWith has already refused a missing or empty redirect_uri and client_id, so both
  // dereferences have a value.
  const std::string redirectUri = *fields->get("redirect_uri");
  const auto state = fields->get("state");

  // Each provider gets its own error code for a cancelled sign-in.
  if (fields->has("cancel")) {
    log::info("dev_idp_cancelled", {{"provider", p.id}});
    return answerClient(ctx, p, redirectUri,
                        {{"error", p.id == "google" ? "access_denied" : "user_cancelled_authorize"}}, state);
  }

  signin::DevIdentity who;
  const std::string typedName = text::trim(fields->get("name").value_or(""));
  const std::string typedEmail = text::trim(fields->get("email").value_or(""));
  // A preset wins over typed fields; the typed name and email are then ignored.
  if (auto preset = fields->get("preset")) {
    const auto& list = signin::DevIdentityProvider::presets();
    std::size_t i = list.size();
    // Only a single digit from 0 to 9 is read. Anything else leaves i at list.size(), which is
    // reported as an unknown identity.
    if (preset->size() == 1 && (*preset)[0] >= '0' && (*preset)[0] <= '9') i = static_cast<std::size_t>((*preset)[0] - '0');
    if (i >= list.size()) return sendProblem(ctx, p, "Unknown identity.");
    who = list[i];
  } else {
    std::string problem;
    try {
      // normalizeEmail throws ApiError for a bad address, and the display form of the normalized
      // address is kept. An empty email gets a prompt instead of the thrown message.
      who.email = auth::normalizeEmail(typedEmail).display;
    } catch (const ApiError& e) {
      problem = typedEmail.empty() ? "Type an email address, or pick one of the identities above." : e.what();
    }
    // The name is checked only once the email passes, and it may be empty.
    if (problem.empty() && typedName.size() > kMaxNameLength) problem = "The name is too long.";
    // The consent page comes back with status 400, the problem shown and the typed values filled
    // in.
    if (!problem.empty())
      return web::sendHtml(ctx.res, 400, consentPage(p, *fields, problem, typedName, typedEmail));
    who.name = typedName;
  }
  who.hideEmail = p.id == "apple" && fields->has("hide_email");

  const std::string clientId = *fields->get("client_id");
  // nonce is passed on only if the request had one. The grant supplies the code and the ID token
  // used below.
  const auto grant = app.devIdp->authorize(p.id, clientId, redirectUri, who, fields->get("nonce"));
  log::info("dev_idp_consent", {{"provider", p.id}});

  // Google gets only the code.
  if (p.id == "google") return answerClient(ctx, p, redirectUri, {{"code", grant.code}}, state);
  // Apple sends the name and address beside the token, on the first authorization.
  const auto space = who.name.find(' ');
  json user = {{"name",
                {{"firstName", who.name.substr(0, space)},
                 {"lastName", space == std::string::npos ? "" : who.name.substr(space + 1)}}}};
  // With hide_email the user object has no email.
  if (!who.hideEmail) user["email"] = who.email;
  // user travels as a JSON string beside the code and ID token.
  answerClient(ctx, p, redirectUri, {{"code", grant.code}, {"id_token", grant.idToken}, {"user", dumpJson(user)}},
               state);
}

}  // namespace

// Registers each provider's GET authorize path and POST consent path. Each handler keeps its own
// copy of the page and refers to app, so app must outlive the router.
void registerDevIdentityProviderRoutes(http::Router& router, AppContext& app) {
  const std::vector<std::pair<ProviderPage, std::string>> providers = {
      {{"apple", "Apple"}, "/dev-idp/apple/auth/authorize"},
      {{"google", "Google"}, "/dev-idp/google/o/oauth2/v2/auth"},
  };
  for (const auto& [page, authorizePath] : providers) {
    router.add("GET", authorizePath, kPage, [&app, page](RequestContext& ctx) { authorize(app, page, ctx); });
    router.add("POST", "/dev-idp/" + page.id + "/consent", kPage,
               [&app, page](RequestContext& ctx) { consent(app, page, ctx); });
  }
}

}  // namespace vask::routes
