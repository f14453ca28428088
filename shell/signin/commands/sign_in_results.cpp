/*
 * Reads module JSON into the result structs and writes the values the page receives. Each reader
 * stops at the first problem and describes it in `why`, using nlohmann's type_name for the found
 * type. For example, {"supported":"yes"} gives "invalid type for `supported`: expected a boolean,
 * found string". parse_response tries ErrorResponse::read before any result reader.
 */
#include "signin/commands/sign_in_results.h"

namespace vask::signin {

namespace {

using Json = nlohmann::json;

// A required string member; on failure `why` names the member and the problem.
std::optional<std::string> requiredString(const Json& object, const char* key, std::string& why) {
  const auto it = object.find(key);
  if (it == object.end()) {
    why = std::string("missing field `") + key + "`";
    return std::nullopt;
  }
  if (!it->is_string()) {
    why = std::string("invalid type for `") + key + "`: expected a string, found " + it->type_name();
    return std::nullopt;
  }
  return it->get<std::string>();
}

// An optional string member: absent or null is "nothing"; any other non-string is a failure.
bool optionalString(const Json& object, const char* key, std::optional<std::string>& out, std::string& why) {
  const auto it = object.find(key);
  // Null is treated the same as an absent member, and `out` is left as it was.
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    why = std::string("invalid type for `") + key + "`: expected a string or null, found " + it->type_name();
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool requireObject(const Json& value, std::string& why) {
  if (value.is_object()) return true;
  why = std::string("invalid type: expected an object, found ") + value.type_name();
  return false;
}

nlohmann::ordered_json orNull(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::optional<ErrorResponse> ErrorResponse::read(const Json& value) {
  // A value that is not an object is not an error response; the result reader then reports the
  // type problem.
  if (!value.is_object()) return std::nullopt;
  const auto error = value.find("error");
  if (error == value.end() || !error->is_string()) return std::nullopt;
  ErrorResponse out{error->get<std::string>(), std::nullopt};
  std::string ignored;
  // A code of the wrong type rejects the whole error shape. For example, {"error":"x","code":5} is
  // then read as a result instead.
  if (!optionalString(value, "code", out.code, ignored)) return std::nullopt;
  return out;
}

std::optional<IsSupportedResult> IsSupportedResult::read(const Json& value, std::string& why) {
  if (!requireObject(value, why)) return std::nullopt;
  const auto it = value.find("supported");
  if (it == value.end()) {
    why = "missing field `supported`";
    return std::nullopt;
  }
  if (!it->is_boolean()) {
    why = std::string("invalid type for `supported`: expected a boolean, found ") + it->type_name();
    return std::nullopt;
  }
  return IsSupportedResult{it->get<bool>()};
}

nlohmann::ordered_json IsSupportedResult::toJson() const { return {{"supported", supported}}; }

std::optional<AppleSignInResult> AppleSignInResult::read(const Json& value, std::string& why) {
  if (!requireObject(value, why)) return std::nullopt;
  AppleSignInResult out;
  // The user identifier is checked before the token, so when both are missing the message names
  // `userIdentifier`.
  auto user = requiredString(value, "userIdentifier", why);
  if (!user) return std::nullopt;
  auto token = requiredString(value, "identityToken", why);
  if (!token) return std::nullopt;
  out.userIdentifier = std::move(*user);
  out.identityToken = std::move(*token);
  // The || chain stops at the first bad optional member, leaving its message in `why`; the partly
  // filled `out` is discarded.
  if (!optionalString(value, "authorizationCode", out.authorizationCode, why) ||
      !optionalString(value, "email", out.email, why) || !optionalString(value, "fullName", out.fullName, why)) {
    return std::nullopt;
  }
  return out;
}

nlohmann::ordered_json AppleSignInResult::toJson() const {
  nlohmann::ordered_json out;
  out["userIdentifier"] = userIdentifier;
  out["identityToken"] = identityToken;
  // orNull writes a JSON null for an empty optional, so the page always gets all five keys.
  out["authorizationCode"] = orNull(authorizationCode);
  out["email"] = orNull(email);
  out["fullName"] = orNull(fullName);
  return out;
}

std::optional<WebAuthResult> WebAuthResult::read(const Json& value, std::string& why) {
  if (!requireObject(value, why)) return std::nullopt;
  auto url = requiredString(value, "url", why);
  if (!url) return std::nullopt;
  // Only `url` is looked up, so any other members in the module's JSON are ignored.
  return WebAuthResult{std::move(*url)};
}

nlohmann::ordered_json WebAuthResult::toJson() const { return {{"url", url}}; }

}  // namespace vask::signin
