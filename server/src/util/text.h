// Small text helpers shared by the whole server: UTF-8 checks, percent-decoding, case and
// whitespace handling, ISO 8601 times, UUIDs and base64url.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vask::text {

// True when `s` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view s);

// Decodes %XX escapes; '+' stays '+'. Nullopt for a malformed escape.
std::optional<std::string> percentDecode(std::string_view s);

std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);
std::string trim(std::string_view s);

// UTC time with milliseconds, e.g. "2025-01-02T03:04:05.678Z".
std::string isoTime(std::int64_t epochMillis);
// Accepts "YYYY-MM-DDTHH:MM:SS[.fff](Z|±HH:MM)" and "YYYY-MM-DD"; nullopt otherwise.
std::optional<std::int64_t> parseIsoTime(std::string_view s);

// Random (version 4) UUID in lower case.
std::string newUuid();
bool isUuid(std::string_view s);

std::string base64UrlEncode(std::string_view bytes);
std::optional<std::string> base64UrlDecode(std::string_view s);

// `n` random bytes encoded as base64url (no padding).
std::string randomToken(std::size_t n);

// Bytes as lower-case hex digits.
std::string toHex(std::string_view bytes);
// `n` random bytes as 2n lower-case hex digits.
std::string randomHex(std::size_t n);

// Escapes & < > " ' for text and attribute values in HTML.
std::string htmlEscape(std::string_view s);
// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), for one value
// of a URL query.
std::string percentEncode(std::string_view s);

}  // namespace vask::text
