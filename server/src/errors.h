// ApiError: a failure with an HTTP status and a sentence the client may show. Services and route
// handlers throw it; the HTTP layer turns it into {"message": ...} (plus "code" when set).
#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace vask {

class ApiError : public std::runtime_error {
public:
  ApiError(int status, std::string message, std::string code = {})
      : std::runtime_error(message), status_(status), code_(std::move(code)) {}

  int status() const { return status_; }
  const std::string& code() const { return code_; }
  const std::map<std::string, std::string>& headers() const { return headers_; }
  ApiError& withHeader(std::string name, std::string value) {
    headers_[std::move(name)] = std::move(value);
    return *this;
  }

  static ApiError badRequest(std::string message) { return {400, std::move(message), "bad_request"}; }
  static ApiError unauthorized(std::string message = "Authentication required") {
    return {401, std::move(message), "unauthorized"};
  }
  static ApiError notFound(std::string message = "Not found") { return {404, std::move(message), "not_found"}; }
  static ApiError conflict(std::string message) { return {409, std::move(message), "conflict"}; }

private:
  int status_;
  std::string code_;
  std::map<std::string, std::string> headers_;
};

}  // namespace vask
