/*
 * Turns the page's `clientConfig` into a `FetchConfig`, or throws. The URL is checked against the
 * scope first and stored in canonical form. Then come the method (validated, forbidden verbs
 * rejected, standard names uppercased) and the headers (token names, no headers the shell owns,
 * bounded values without control characters). After that the body, the optional timeout and
 * redirect limits, and a refusal of any proxy setting are decoded. `ScopeRefusal` is used only for
 * the URL; every other problem is an `ArgumentError`.
 */
#include "http/fetch_config.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "bridge/command_args.h"

namespace vask::http {

namespace {

using bridge::ArgumentError;

// The `tchar` set of HTTP: letters, digits and these punctuation marks.
bool tokenChar(char c) {
  static constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
  return std::isalnum(static_cast<unsigned char>(c)) || kExtra.find(c) != std::string_view::npos;
}

bool isToken(std::string_view text, std::size_t maxLength) {
  return !text.empty() && text.size() <= maxLength && std::all_of(text.begin(), text.end(), tokenChar);
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Framing and routing headers belong to the network layer: a page that could set them could
// smuggle a second request or address another virtual host.
constexpr std::array<std::string_view, 10> kShellOwnedHeaders = {
    "host", "content-length", "transfer-encoding", "connection", "keep-alive",
    "upgrade", "te", "trailer", "expect", "proxy-connection"};

// The returned name keeps the case it was given; the lowercased copy is used only for checks and
// messages. Repeated names are all accepted.
std::pair<std::string, std::string> decodeHeader(const nlohmann::json& entry) {
  if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
    throw ArgumentError("`clientConfig.headers` must be a list of [name, value] pairs of strings");
  }
  const auto& name = entry[0].get_ref<const std::string&>();
  const auto& value = entry[1].get_ref<const std::string&>();
  if (!isToken(name, 256)) throw ArgumentError("header names must be HTTP tokens; got an invalid one");
  const std::string lower = lowered(name);
  if (std::find(kShellOwnedHeaders.begin(), kShellOwnedHeaders.end(), lower) != kShellOwnedHeaders.end()) {
    throw ArgumentError("header \"" + lower + "\" is set by the shell and may not be given");
  }
  // The limit is 16384 bytes, counted on the raw string.
  if (value.size() > 16 * 1024) throw ArgumentError("header \"" + lower + "\" is longer than 16384 bytes");
  // Tab is the only control character allowed, so a value cannot contain CR or LF and start a new
  // header line.
  const bool control = std::any_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
  });
  if (control) throw ArgumentError("header \"" + lower + "\" contains control characters");
  return {name, value};
}

}  // namespace

FetchConfig decodeFetchConfig(const nlohmann::json& args, const security::UrlScope& scope) {
  const bridge::CommandArgs top(args);
  const bridge::CommandArgs config(top.object("clientConfig"));

  FetchConfig out;
  // The scope first: a refused URL is reported as such whatever else is wrong.
  const std::string url = config.string("url", 64 * 1024);
  std::string refusal;
  auto parsed = scope.check(url, &refusal);
  if (!parsed) throw ScopeRefusal(refusal);
  out.parsedUrl = *parsed;
  // The canonical text is stored because `HttpService::send` re-parses it and checks that the
  // host, scheme and port read back the same.
  out.url = security::canonicalUrl(*parsed);

  // The method defaults to "GET" and may have at most 32 characters.
  out.method = config.has("method") ? config.string("method", 32) : "GET";
  if (!isToken(out.method, 32)) throw ArgumentError("`clientConfig.method` must be an HTTP method name");
  const std::string upper = [&] {
    std::string m = out.method;
    std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return m;
  }();
  if (upper == "CONNECT" || upper == "TRACE" || upper == "TRACK") {
    throw ArgumentError("method " + upper + " is not allowed");
  }
  // The standard methods are matched without regard to case, as fetch does.
  for (std::string_view standard : {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT", "PATCH"}) {
    // Only the standard names are normalized: "post" becomes "POST", while a name such as "Purge"
    // is kept as given.
    if (upper == standard) out.method = upper;
  }

  if (config.has("headers")) {
    for (const auto& entry : config.array("headers", kMaxHeaders)) out.headers.push_back(decodeHeader(entry));
  }
  out.body = bridge::decodeByteArray(config.value("data"), "clientConfig.data", kMaxRequestBodyBytes);
  // This check runs after normalization, so "get" with a body is rejected too; an empty body is
  // always accepted.
  if (!out.body.empty() && (out.method == "GET" || out.method == "HEAD")) {
    throw ArgumentError("a " + out.method + " request cannot have a body");
  }
  // Accepted from 1 to 600000 ms; when absent, no connect timer is set.
  if (auto timeout = config.optionalInteger("connectTimeout", 1, 600000)) out.connectTimeoutMs = static_cast<int>(*timeout);
  // Accepted from 0 to 20; 0 makes every redirect response count as the final answer.
  if (auto redirects = config.optionalInteger("maxRedirections", 0, kDefaultMaxRedirections)) {
    out.maxRedirections = static_cast<int>(*redirects);
  }
  if (config.has("proxy")) throw ArgumentError("`clientConfig.proxy` is not accepted: requests use the system's network settings");
  return out;
}

}  // namespace vask::http
