// Reading JSON request bodies and their fields with clear 400 messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vask::http {

constexpr int kMaxJsonDepth = 64;

// Parses a request body. Throws ApiError 400 for an empty body, malformed or truncated JSON,
// invalid UTF-8 or nesting deeper than kMaxJsonDepth.
json parseJsonBody(std::string_view body);
// Same, and the value must be an object.
json parseJsonObject(std::string_view body);

// True for "application/json" with any parameters ("; charset=utf-8"), in any letter case.
bool isJsonContentType(std::string_view contentType);

// Field readers. `label` starts the error sentence ("Email is required", "Email must be text").
std::string requireString(const json& obj, const char* field, const char* label, std::size_t maxLength);
std::optional<std::string> optionalString(const json& obj, const char* field, const char* label,
                                          std::size_t maxLength);
bool requireBool(const json& obj, const char* field, const char* label);

}  // namespace vask::http
