/*
 * Typed readers for one command's JSON argument object. Each reader looks the key up through
 * `value`, checks its kind and range, and throws ArgumentError with a "`key` must be ..." message
 * on a mismatch. The optional variants return empty only when the key is absent or null; otherwise
 * they apply the same checks as the required readers. Byte bodies travel as arrays of numbers and
 * are converted by the two free functions.
 */
#include "bridge/command_args.h"

#include <cmath>
#include <limits>

namespace vask::bridge {

namespace {

// Always throws; [[noreturn]] lets callers use it as a failing branch without returning a value.
[[noreturn]] void refuse(std::string_view key, std::string_view expected) {
  throw ArgumentError("`" + std::string(key) + "` must be " + std::string(expected));
}

// A single static null lets `value` return a reference even when the key is missing.
const nlohmann::json& nullValue() {
  static const nlohmann::json kNull;
  return kNull;
}

bool present(const nlohmann::json& value) { return !value.is_null(); }

}  // namespace

bool CommandArgs::has(std::string_view key) const { return present(value(key)); }

const nlohmann::json& CommandArgs::value(std::string_view key) const {
  // Arguments that are not an object read as if every key were absent.
  if (!args_.is_object()) return nullValue();
  const auto it = args_.find(key);
  return it == args_.end() ? nullValue() : *it;
}

std::string CommandArgs::string(std::string_view key, std::size_t maxLength) const {
  const auto& v = value(key);
  if (!v.is_string()) refuse(key, "a string");
  const auto& text = v.get_ref<const std::string&>();
  if (text.size() > maxLength) refuse(key, "at most " + std::to_string(maxLength) + " bytes long");
  return text;
}

std::optional<std::string> CommandArgs::optionalString(std::string_view key, std::size_t maxLength) const {
  if (!has(key)) return std::nullopt;
  return string(key, maxLength);
}

std::int64_t CommandArgs::integer(std::string_view key, std::int64_t min, std::int64_t max) const {
  const auto& v = value(key);
  std::int64_t out = 0;
  if (v.is_number_integer()) {
    // An unsigned value above the int64 range is clamped to the int64 maximum, which then fails
    // the range check unless `max` is that maximum.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      out = std::numeric_limits<std::int64_t>::max();
    } else {
      out = v.get<std::int64_t>();
    }
  } else if (v.is_number_float()) {
    // JSON from the page has only doubles; whole numbers are accepted as integers.
    const double d = v.get<double>();
    // 9.0e15 stays below 2^53, where every double is still an exact integer, so 3.0 becomes 3
    // while 1e16 and 2.5 are refused.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) {
      refuse(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    out = static_cast<std::int64_t>(d);
  } else {
    refuse(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  if (out < min || out > max) refuse(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return out;
}

std::optional<std::int64_t> CommandArgs::optionalInteger(std::string_view key, std::int64_t min, std::int64_t max) const {
  if (!has(key)) return std::nullopt;
  return integer(key, min, max);
}

double CommandArgs::number(std::string_view key) const {
  const auto& v = value(key);
  if (!v.is_number() || !std::isfinite(v.get<double>())) refuse(key, "a number");
  return v.get<double>();
}

bool CommandArgs::boolean(std::string_view key) const {
  const auto& v = value(key);
  if (!v.is_boolean()) refuse(key, "true or false");
  return v.get<bool>();
}

std::optional<bool> CommandArgs::optionalBoolean(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return boolean(key);
}

ResourceId CommandArgs::rid(std::string_view key) const {
  const auto& v = value(key);
  // Accepts unsigned integers, non-negative signed integers, or non-negative whole doubles. The
  // bound is compared as a double, so 4294967295 is the largest id accepted and 4294967296 is
  // refused.
  const bool whole = v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0) ||
                     (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 &&
                      v.get<double>() == std::floor(v.get<double>()));
  if (!whole || v.get<double>() > static_cast<double>(std::numeric_limits<ResourceId>::max())) refuse(key, "a resource id");
  return static_cast<ResourceId>(v.get<double>());
}

const nlohmann::json& CommandArgs::object(std::string_view key) const {
  const auto& v = value(key);
  if (!v.is_object()) refuse(key, "an object");
  return v;
}

const nlohmann::json* CommandArgs::optionalObject(std::string_view key) const {
  if (!has(key)) return nullptr;
  return &object(key);
}

const nlohmann::json& CommandArgs::array(std::string_view key, std::size_t maxItems) const {
  const auto& v = value(key);
  if (!v.is_array()) refuse(key, "an array");
  // Only the item count is limited here; callers check the items themselves.
  if (v.size() > maxItems) refuse(key, "an array of at most " + std::to_string(maxItems) + " items");
  return v;
}

std::vector<std::uint8_t> decodeByteArray(const nlohmann::json& value, std::string_view what, std::size_t maxBytes) {
  std::vector<std::uint8_t> out;
  // Null is read as an empty body, not as an error.
  if (value.is_null()) return out;
  if (!value.is_array()) refuse(what, "an array of bytes or null");
  // The size limit is checked before any item is read, so an over-long array fails at once and the
  // message reports its actual length.
  if (value.size() > maxBytes) {
    throw ArgumentError("`" + std::string(what) + "` is too large (" + std::to_string(value.size()) + " bytes, limit " +
                        std::to_string(maxBytes) + ")");
  }
  out.reserve(value.size());
  for (const auto& item : value) {
    // The parser stores a number as unsigned, signed or floating depending on how it was written,
    // so there are three branches. Each accepts whole values from 0 to 255, so 255.0 passes and
    // 256 or -1 fail.
    if (item.is_number_unsigned() && item.get<std::uint64_t>() <= 255) {
      out.push_back(static_cast<std::uint8_t>(item.get<std::uint64_t>()));
    } else if (item.is_number_integer() && item.get<std::int64_t>() >= 0 && item.get<std::int64_t>() <= 255) {
      out.push_back(static_cast<std::uint8_t>(item.get<std::int64_t>()));
    } else if (item.is_number_float() && item.get<double>() >= 0 && item.get<double>() <= 255 &&
               item.get<double>() == std::floor(item.get<double>())) {
      out.push_back(static_cast<std::uint8_t>(item.get<double>()));
    } else {
      refuse(what, "an array of bytes (whole numbers 0 to 255)");
    }
  }
  return out;
}

nlohmann::json encodeByteArray(const char* data, std::size_t size) {
  nlohmann::json out = nlohmann::json::array();
  auto& items = out.get_ref<nlohmann::json::array_t&>();
  items.reserve(size);
  // Each byte goes through unsigned char so values 128 to 255 are not written as negative numbers.
  for (std::size_t i = 0; i < size; ++i) items.emplace_back(static_cast<unsigned char>(data[i]));
  return out;
}

}  // namespace vask::bridge
