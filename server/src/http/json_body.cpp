/*
 * Turns a request body into JSON with user-facing 400 errors, then reads typed fields from the
 * parsed object. parseJsonBody checks for emptiness and valid UTF-8 before parsing, and it bounds
 * nesting through a parser callback. parseJsonObject adds the object requirement, and the field
 * readers build their messages from the caller's label.
 */
#include "http/json_body.h"

#include "errors.h"
#include "util/text.h"

namespace vask::http {

json parseJsonBody(std::string_view body) {
  // A body holding only whitespace counts as empty.
  if (text::trim(body).empty()) throw ApiError::badRequest("Request body is empty; a JSON body is required");
  if (!text::isValidUtf8(body)) throw ApiError::badRequest("Request body is not valid UTF-8");
  // nlohmann's parser is iterative, but dumping and destroying values recurse: refuse deep nesting.
  const json::parser_callback_t depthGuard = [](int depth, json::parse_event_t, json&) {
    // Thrown from inside the parser, this ApiError is not a json::parse_error, so it passes the
    // catch clauses below unchanged.
    if (depth > kMaxJsonDepth) throw ApiError::badRequest("Request body is nested too deeply");
    // Returning true keeps every value; the callback only vetoes depth.
    return true;
  };
  try {
    return json::parse(body.begin(), body.end(), depthGuard);
  } catch (const json::parse_error& e) {
    // e.byte points at the failure; enough for a developer without echoing the body.
    throw ApiError::badRequest("Malformed JSON body (error at byte " + std::to_string(e.byte) + ")");
  } catch (const json::out_of_range&) {
    // 1e999 and friends: valid JSON grammar, but no number can hold them.
    throw ApiError::badRequest("Request body holds a number that is out of range");
  }
}

bool isJsonContentType(std::string_view contentType) {
  // Only the media type before ';' is compared, so "Application/JSON ; charset=utf-8" passes and
  // "application/json-patch+json" does not.
  return text::toLower(text::trim(contentType.substr(0, contentType.find(';')))) == "application/json";
}

json parseJsonObject(std::string_view body) {
  json j = parseJsonBody(body);
  if (!j.is_object()) throw ApiError::badRequest("Request body must be a JSON object");
  return j;
}

std::optional<std::string> optionalString(const json& obj, const char* field, const char* label,
                                          std::size_t maxLength) {
  auto it = obj.find(field);
  // A null field reads as absent, the same as a missing one.
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw ApiError::badRequest(std::string(label) + " must be text");
  const auto& s = it->get_ref<const std::string&>();
  // maxLength counts bytes of the UTF-8 text, not characters.
  if (s.size() > maxLength) throw ApiError::badRequest(std::string(label) + " is too long");
  return s;
}

std::string requireString(const json& obj, const char* field, const char* label, std::size_t maxLength) {
  auto s = optionalString(obj, field, label, maxLength);
  // An empty string counts as missing, so a required string is never returned empty.
  if (!s || s->empty()) throw ApiError::badRequest(std::string(label) + " is required");
  return *s;
}

bool requireBool(const json& obj, const char* field, const char* label) {
  auto it = obj.find(field);
  if (it == obj.end() || it->is_null()) throw ApiError::badRequest(std::string(label) + " is required");
  if (!it->is_boolean()) throw ApiError::badRequest(std::string(label) + " must be true or false");
  return it->get<bool>();
}

}  // namespace vask::http
