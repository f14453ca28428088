/*
 * Implements the handler helpers. Route parameters come from the router's decoded map, and query
 * values come from httplib with a UTF-8 check. The body is parsed on first access and cached for
 * later calls. Errors meant for the client are thrown as ApiError, while an unknown route
 * parameter is a logic_error, a mismatch between the handler and its route pattern.
 */
#include "http/request_context.h"

#include <charconv>
#include <stdexcept>

#include "errors.h"
#include "http/json_body.h"
#include "util/text.h"

namespace vask::http {

const std::string& RequestContext::param(const std::string& name) const {
  auto it = params_.find(name);
  if (it == params_.end()) throw std::logic_error("route has no parameter " + name);
  return it->second;
}

std::optional<std::string> RequestContext::query(const std::string& name) const {
  if (!req.has_param(name.c_str())) return std::nullopt;
  std::string value = req.get_param_value(name.c_str());
  if (!text::isValidUtf8(value)) throw ApiError::badRequest("Query parameter " + name + " is not valid UTF-8");
  return value;
}

int RequestContext::intQuery(const std::string& name, int fallback, int min, int max) const {
  const auto raw = query(name);
  // An empty value such as "?limit=" falls back the same as an absent one.
  if (!raw || raw->empty()) return fallback;
  int v = 0;
  auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), v);
  // from_chars takes no leading '+' or spaces and must consume the whole text, so "10x" and " 10"
  // fail; with min 1 and max 100, "0" is refused.
  if (ec != std::errc() || end != raw->data() + raw->size() || v < min || v > max)
    throw ApiError::badRequest(name + " must be a whole number from " + std::to_string(min) + " to " +
                               std::to_string(max));
  return v;
}

const json& RequestContext::body() {
  if (!body_) {
    // Only a JSON type: a page elsewhere can send text/plain or a form without asking first.
    if (!text::trim(req.body).empty() && !isJsonContentType(req.get_header_value("Content-Type")))
      throw ApiError(415, "The request body must be sent as application/json", "unsupported_media_type");
    // A throw leaves body_ empty, so a later call parses again and fails again.
    body_ = parseJsonObject(req.body);
  }
  return *body_;
}

const auth::AuthUser& RequestContext::requireUser() const {
  if (!user) throw ApiError::unauthorized();
  return *user;
}

void RequestContext::sendJson(int status, const json& body) {
  res.status = status;
  res.set_content(dumpJson(body), "application/json; charset=utf-8");
}

void RequestContext::sendNoContent() {
  res.status = 204;
  // Clears any content set earlier so a 204 carries no body.
  res.body.clear();
}

}  // namespace vask::http
