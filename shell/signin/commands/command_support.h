#pragma once
// The command side of a module call: owning the strings a module returns, reading its JSON into
// the command's result or its one error string, and preparing C strings for it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "signin/commands/sign_in_results.h"

namespace vask::signin {

// A value, or the one string the page's call rejects with.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::string error;

  static Outcome success(T v) { return Outcome{std::move(v), {}}; }
  static Outcome failure(std::string message) { return Outcome{std::nullopt, std::move(message)}; }
  bool ok() const { return value.has_value(); }
};

// The bytes as UTF-8, each invalid sequence replaced by U+FFFD rather than refused.
std::string utf8Lossy(std::string_view bytes);

// Copies a string returned by a module into an owned one and frees the module's buffer with
// `freeString` (exactly once). A null return becomes `nullMessage`.
Outcome<std::string> take_bridge_string(char* returned, void (*freeString)(char*), std::string_view nullMessage);

// What a C string conversion would refuse: "nul byte found in provided data at position: N" for
// text with an interior NUL, nothing otherwise.
std::optional<std::string> interiorNulError(std::string_view text);

// The module's JSON as the command's result: the error shape first ("<code>: <error>", a missing
// code reading "unknown"), then the result shape, else "JSON parse error: <why>".
template <class T>
Outcome<T> parse_response(std::string_view json) {
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    return Outcome<T>::failure(std::string("JSON parse error: ") + e.what());
  }
  if (auto error = ErrorResponse::read(parsed)) {
    return Outcome<T>::failure(error->code.value_or("unknown") + ": " + error->error);
  }
  std::string why;
  if (auto result = T::read(parsed, why)) return Outcome<T>::success(std::move(*result));
  return Outcome<T>::failure("JSON parse error: " + why);
}

}  // namespace vask::signin
