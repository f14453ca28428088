#pragma once
// What the sign-in modules answer and what the page receives. Each `read` accepts the module's
// JSON or says why not; `toJson` is the page's value (keys in the order the page documents).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vask::signin {

// A module's failure: a string `error`, and a `code` that is a string, null or absent.
struct ErrorResponse {
  std::string error;
  std::optional<std::string> code;

  static std::optional<ErrorResponse> read(const nlohmann::json& value);
};

struct IsSupportedResult {
  bool supported = false;

  static std::optional<IsSupportedResult> read(const nlohmann::json& value, std::string& why);
  nlohmann::ordered_json toJson() const;
};

// The optional members are absent from the module's JSON when there is nothing to say; the page
// always gets all five keys, null where absent.
struct AppleSignInResult {
  std::string userIdentifier;
  std::string identityToken;
  std::optional<std::string> authorizationCode;
  std::optional<std::string> email;
  std::optional<std::string> fullName;

  static std::optional<AppleSignInResult> read(const nlohmann::json& value, std::string& why);
  nlohmann::ordered_json toJson() const;
};

struct WebAuthResult {
  std::string url;

  static std::optional<WebAuthResult> read(const nlohmann::json& value, std::string& why);
  nlohmann::ordered_json toJson() const;
};

}  // namespace vask::signin
