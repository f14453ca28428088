// What a route handler sees: the request, its route parameters, the caller, and helpers to read
// the body and write JSON answers.
#pragma once

#include <httplib.h>

#include <map>
#include <optional>
#include <string>

#include "auth/auth_service.h"
#include "util/json.h"

namespace vask::http {

class RequestContext {
public:
  RequestContext(const httplib::Request& req, httplib::Response& res, std::map<std::string, std::string> params)
      : req(req), res(res), params_(std::move(params)) {}

  const httplib::Request& req;
  httplib::Response& res;

  std::optional<auth::AuthUser> user;  // set for a valid access token
  std::string clientAddress;
  std::string routePattern;
  // Fault injection for streams: end the stream after this many frames.
  std::optional<int> dropAfterFrames;

  // A route parameter, percent-decoded.
  const std::string& param(const std::string& name) const;
  // A query parameter; 400 when it is not valid UTF-8.
  std::optional<std::string> query(const std::string& name) const;
  // A whole-number query parameter within [min, max]; `fallback` when absent or empty, 400 otherwise.
  int intQuery(const std::string& name, int fallback, int min, int max) const;
  // The body as a JSON object (parsed once); 400 when missing or malformed.
  const json& body();
  // The caller of a route registered with AuthMode::Required.
  const auth::AuthUser& requireUser() const;

  void sendJson(int status, const json& body);
  void sendNoContent();

private:
  std::map<std::string, std::string> params_;
  std::optional<json> body_;
};

}  // namespace vask::http
