#pragma once
// Reading a command's JSON arguments with one clear error per mistake. Every accessor throws
// ArgumentError ("`rid` must be a resource id"), which the router turns into the rejection.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vask::bridge {

class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

using ResourceId = std::uint32_t;

class CommandArgs {
 public:
  explicit CommandArgs(const nlohmann::json& args) : args_(args) {}

  bool has(std::string_view key) const;
  // The value, or null when absent.
  const nlohmann::json& value(std::string_view key) const;

  std::string string(std::string_view key, std::size_t maxLength = 4096) const;
  std::optional<std::string> optionalString(std::string_view key, std::size_t maxLength = 4096) const;
  std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optionalInteger(std::string_view key, std::int64_t min, std::int64_t max) const;
  double number(std::string_view key) const;
  bool boolean(std::string_view key) const;
  std::optional<bool> optionalBoolean(std::string_view key) const;
  ResourceId rid(std::string_view key = "rid") const;
  const nlohmann::json& object(std::string_view key) const;
  const nlohmann::json* optionalObject(std::string_view key) const;
  const nlohmann::json& array(std::string_view key, std::size_t maxItems) const;

 private:
  const nlohmann::json& args_;
};

// A byte array sent as JSON numbers 0-255 (how the page hands over bodies); null gives empty.
std::vector<std::uint8_t> decodeByteArray(const nlohmann::json& value, std::string_view what, std::size_t maxBytes);

// The same bytes as JSON numbers, for answers.
nlohmann::json encodeByteArray(const char* data, std::size_t size);

}  // namespace vask::bridge
