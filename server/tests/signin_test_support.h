// Helpers for the provider sign-in tests: an attempt (verifier, hash, state), the development
// identity provider's pages driven as a browser would, and the pieces of a callback URL.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "signin/dev_identity_provider.h"
#include "signin/signin_attempt.h"
#include "test_support.h"
#include "util/text.h"

namespace vask::testing {

// Builds the pieces a provider sign-in test needs. An Attempt holds a fresh verifier, its hash,
// and a state string that starts with that hash, followed by a platform and a callback URL.
// Requests go either through TestServer or, via rawRequest, over a plain loopback socket so the
// response headers arrive exactly as the server sent them. authorizeRequest and authorizePath give
// the query fields and the development-provider path for Apple or Google. queryOf and hiddenFields
// read back a redirect URL or a form-post page, and idToken signs claims with the app's own
// development provider.
struct Attempt {
  std::string verifier = text::randomToken(32);  // 43 characters, like the app's
  // Default member initializers run in declaration order, so verifier must stay above hash and
  // hash above state.
  std::string hash = signin::attemptHashOf(verifier);
  // Everything before the first '|' is the hash, which authorizeRequest slices out again as the
  // nonce.
  std::string state = hash + "|desktop|vask://auth-callback";
};

using Fields = std::vector<std::pair<std::string, std::string>>;

inline std::string formEncode(const Fields& fields) {
  std::string out;
  // A '&' goes only between pairs, so {{"a","1"},{"b","2"}} becomes "a=1&b=2" with no leading or
  // trailing separator.
  for (const auto& [k, v] : fields) out += (out.empty() ? "" : "&") + text::percentEncode(k) + "=" + text::percentEncode(v);
  return out;
}

inline Reply postForm(TestServer& server, const std::string& path, const Fields& fields) {
  // The explicit Content-Type stops TestServer::request from labelling the body as JSON.
  return server.request("POST", path, formEncode(fields), {{"Content-Type", "application/x-www-form-urlencoded"}});
}

// One request over a plain socket, headers kept exactly as sent (httplib's client decodes the
// Location header, which would hide how the server encoded it).
inline Reply rawRequest(TestServer& server, const std::string& method, const std::string& target,
                        const std::string& body = "", const std::string& contentType = "") {
  // The Reply stays at status 0 when the connection fails or the answer cannot be parsed, the same
  // convention TestServer::request uses.
  Reply r;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(server.port()));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return r;
  }
  // Connection: close makes the server end the connection after answering, which is what ends the
  // read loop below.
  std::string req = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                    "\r\nConnection: close\r\n";
  if (!contentType.empty()) req += "Content-Type: " + contentType + "\r\n";
  // Content-Length is always sent, as 0 for an empty body.
  req += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  ::send(fd, req.data(), req.size(), 0);
  std::string raw;
  char buf[4096];
  // The whole response is buffered until the peer closes or recv fails.
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) raw.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  const auto headEnd = raw.find("\r\n\r\n");
  // Only an HTTP/1.1 status line with a complete header block is accepted; anything else returns
  // the empty Reply.
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) return r;
  // In "HTTP/1.1 302 Found", characters 9 to 11 are "302".
  r.status = std::stoi(raw.substr(9, 3));
  r.body = raw.substr(headEnd + 4);
  // The header lines start after the status line's CRLF.
  std::size_t pos = raw.find("\r\n") + 2;
  while (pos < headEnd) {
    const auto end = raw.find("\r\n", pos);
    const std::string line = raw.substr(pos, end - pos);
    const auto colon = line.find(':');
    // Lines without a colon are skipped, and repeated header names are all kept.
    if (colon != std::string::npos) r.headers.emplace(line.substr(0, colon), text::trim(line.substr(colon + 1)));
    pos = end + 2;
  }
  return r;
}

inline std::string baseUrl(TestServer& server) { return "http://127.0.0.1:" + std::to_string(server.port()); }

// The authorization request the app sends, as query fields.
inline Fields authorizeRequest(TestServer& server, const std::string& provider, const std::string& state) {
  const auto& cfg = server.app().config();
  // The Apple request asks for "code id_token" delivered as a form post. The Google one asks for a
  // plain code with offline access. Both use the attempt hash as the nonce.
  if (provider == "apple")
    return {{"client_id", cfg.appleServicesId},  {"redirect_uri", baseUrl(server) + "/auth/apple/callback"},
            {"response_type", "code id_token"}, {"scope", "name email"},
            {"response_mode", "form_post"},      {"state", state},
            {"nonce", state.substr(0, state.find('|'))}};
  return {{"client_id", cfg.googleClientId}, {"redirect_uri", baseUrl(server) + "/auth/google/callback"},
          {"response_type", "code"},         {"scope", "openid email profile"},
          {"state", state},                  {"prompt", "select_account"},
          {"access_type", "offline"},        {"nonce", state.substr(0, state.find('|'))}};
}

inline std::string authorizePath(const std::string& provider) {
  // Any provider other than "apple" gets the Google path.
  return provider == "apple" ? "/dev-idp/apple/auth/authorize" : "/dev-idp/google/o/oauth2/v2/auth";
}

// The fields of a URL's query (or of a form), decoded.
inline std::map<std::string, std::string> queryOf(const std::string& url) {
  std::map<std::string, std::string> out;
  const auto q = url.find('?');
  // A URL without '?' yields an empty map.
  if (q == std::string::npos) return out;
  std::string error;
  const std::string rest = url.substr(q + 1);
  std::size_t pos = 0;
  // The loop uses <= so the last field is visited. A trailing '&' adds an empty key with an empty
  // value.
  while (pos <= rest.size()) {
    auto amp = rest.find('&', pos);
    if (amp == std::string::npos) amp = rest.size();
    const std::string part = rest.substr(pos, amp - pos);
    // A part without '=' wraps eq + 1 to 0, so "flag" is stored as key "flag" with value "flag".
    const auto eq = part.find('=');
    std::string v = part.substr(eq + 1);
    for (char& c : v)
      if (c == '+') c = ' ';
    // A value that fails to decode is kept as "<bad>" rather than dropped.
    out[part.substr(0, eq)] = text::percentDecode(v).value_or("<bad>");
    pos = amp + 1;
  }
  return out;
}

// The hidden fields of the form on a page (the Apple form post), unescaped.
inline Fields hiddenFields(const std::string& html) {
  Fields out;
  auto unescape = [](std::string s) {
    const std::vector<std::pair<std::string, std::string>> entities = {
        {"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
      for (auto p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
  };
  const std::string marker = "<input type=\"hidden\" name=\"";
  // Only inputs written exactly as the marker, with name before value, are found.
  for (auto p = html.find(marker); p != std::string::npos; p = html.find(marker, p + 1)) {
    const auto nameStart = p + marker.size();
    const auto nameEnd = html.find('"', nameStart);
    // The value is searched for after the name's closing quote.
    const auto valueStart = html.find("value=\"", nameEnd) + 7;
    const auto valueEnd = html.find('"', valueStart);
    out.emplace_back(unescape(html.substr(nameStart, nameEnd - nameStart)),
                     unescape(html.substr(valueStart, valueEnd - valueStart)));
  }
  return out;
}

inline std::string fieldValue(const Fields& f, const std::string& name) {
  for (const auto& [k, v] : f)
    if (k == name) return v;
  // An absent field and an empty value both give an empty string.
  return {};
}

// Each key in extra overwrites every matching pair in place; keys not already present are appended
// at the end.
inline Fields with(Fields base, const Fields& extra) {
  for (const auto& [k, v] : extra) {
    bool replaced = false;
    for (auto& [bk, bv] : base)
      if (bk == k) bv = v, replaced = true;
    if (!replaced) base.emplace_back(k, v);
  }
  return base;
}

// An ID token from the development provider with the given claims over sensible defaults.
inline std::string idToken(TestServer& server, const std::string& provider, const json& overrides) {
  auto* idp = server.app().devIdentityProvider();
  // iat and exp come from the app's clock, so the server sees the token as current; it expires 600
  // seconds later.
  const std::int64_t now = server.app().clock().nowSeconds();
  const auto& cfg = server.app().config();
  json claims = {{"iss", idp->issuer(provider)},
                 {"aud", provider == "apple" ? cfg.appleServicesId : cfg.googleClientId},
                 {"sub", "subject-1"},
                 {"email", "token@example.com"},
                 {"email_verified", true},
                 {"iat", now},
                 {"exp", now + 600},
                 {"jti", text::randomHex(8)}};  // every token distinct, as a provider's are
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    // A null override removes the claim, for example {"email", nullptr}; any other value replaces
    // the default or adds a new claim.
    if (it.value().is_null()) claims.erase(it.key());
    else claims[it.key()] = it.value();
  }
  // The app's own development provider signs the token, so the server under test can verify it.
  return idp->sign(claims);
}

}  // namespace vask::testing
