// libFuzzer target for what a request hands the server before any handler logic runs: the path
// through the router (matching and percent-decoding) and the body through the JSON reader, the
// field helpers, the telemetry upload parser, and the form reader with the sign-in `state` and
// verifier checks (the path line doubles as a query, the body as a form post). Any crash, sanitizer report or exception other
// than ApiError is a finding.
//
// Input layout: the bytes up to the first newline are the request path, the rest is the body.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors.h"
#include "http/form_fields.h"
#include "http/json_body.h"
#include "http/router.h"
#include "signin/signin_attempt.h"
#include "telemetry_ingest.h"
#include "util/json.h"

namespace {

const vask::http::Router& router() {
  static const vask::http::Router r = [] {
    vask::http::Router r;
    const auto none = [](vask::http::RequestContext&) {};
    for (const char* pattern : {"/auth/me", "/stocks/quote/{symbol}", "/app/announcement/{id}/dismiss",
                                "/conversations/{id}", "/conversations/{id}/messages/{messageId}", "/assets/search"})
      r.add("GET", pattern, {}, none);
    r.add("DELETE", "/conversations/{id}", {}, none);
    return r;
  }();
  return r;
}

void fuzzPath(std::string_view path) {
  const auto m = router().match("GET", path);
  if (m.route)
    for (const auto& [name, value] : m.params) (void)vask::dumpJson(value);
  (void)router().match("PUT", path);
}

void fuzzBody(std::string_view body) {
  try {
    const vask::json j = vask::http::parseJsonBody(body);
    (void)vask::dumpJson(j);
    if (!j.is_object()) return;
    (void)vask::http::optionalString(j, "email", "Email", 1024);
    (void)vask::http::requireBool(j, "optedOut", "optedOut");
  } catch (const vask::ApiError&) {
  }
  try {
    const vask::json j = vask::http::parseJsonBody(body);
    (void)vask::telemetry::parseUpload(j, 0);
  } catch (const vask::ApiError&) {
  }
}

void fuzzForm(std::string_view text) {
  std::string error;
  const auto fields = vask::http::FormFields::parse(text, error);
  if (!fields) return;
  if (auto state = fields->get("state")) {
    if (auto parsed = vask::signin::parseSignInState(*state)) (void)vask::dumpJson(parsed->attemptHash);
  }
  if (auto verifier = fields->get("session"); verifier && vask::signin::isWellFormedVerifier(*verifier))
    (void)vask::signin::attemptHashOf(*verifier);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto newline = input.find('\n');
  fuzzPath(input.substr(0, newline));
  fuzzForm(input.substr(0, newline));
  if (newline != std::string_view::npos) {
    fuzzBody(input.substr(newline + 1));
    fuzzForm(input.substr(newline + 1));
  }
  return 0;
}
