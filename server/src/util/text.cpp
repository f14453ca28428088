/*
 * Implements the string, time, UUID and base64url helpers on the standard library and libsodium;
 * every function that reaches libsodium calls ensureSodium first. The ISO time pair converts
 * between epoch milliseconds and calendar dates through daysFromCivil and civilFromDays, scanning
 * with readDigits and expect, which advance `pos` only on success.
 */
#include "util/text.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "util/sodium_init.h"

namespace vask::text {

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    std::uint32_t cp;
    // The lead byte fixes the length and its payload bits; a stray continuation byte (10xxxxxx) or
    // 0xF8 and above falls to the else and fails. For "é" (C3 A9) len is 2 and cp becomes 0x03<<6
    // | 0x29 = 0xE9.
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms: C0 80 decodes to 0, which fits in one byte. Lead bytes F5 to F7 pass
    // the mask but always decode above 0x10FFFF and fail on the next line.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::string> percentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out.push_back(s[i]);
      continue;
    }
    // Two characters must follow the '%': in "a%4" i + 2 equals the size, so it fails. Decoded
    // bytes are not checked, so "%00" or invalid UTF-8 pass through.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hexValue(s[i + 1]);
    const int lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

std::string toLower(std::string_view s) {
  std::string out(s);
  // Bytes reach tolower as unsigned char, as it requires for values above 127; in the C locale
  // only ASCII letters change, so multi-byte UTF-8 is kept.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string toUpper(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

std::string trim(std::string_view s) {
  // Only ASCII whitespace is trimmed; a no-break space stays.
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

namespace {
// Days since 1970-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day at a year's end. For 1970-01-01, y becomes 1969,
  // era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 = 719468, so the result is 0.
  y -= m <= 2;
  // Subtracting 399 first makes the division round negative years down.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  // Inverse of daysFromCivil: day 0 gives doe 135080, yoe 369, doy 306 and mp 10, hence day 1,
  // month 1 and year 1969 + 1 = 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool readDigits(std::string_view s, std::size_t& pos, std::size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const char c = s[pos + k];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  pos += count;
  return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}
}  // namespace

std::string isoTime(std::int64_t epochMillis) {
  std::int64_t ms = epochMillis % 1000;
  std::int64_t secs = epochMillis / 1000;
  // Division truncates toward zero, so both remainders are moved into range by hand: -1 gives ms
  // 999 and rem 86399 on day -1, printed as 1969-12-31T23:59:59.999Z.
  if (ms < 0) {
    ms += 1000;
    secs -= 1;
  }
  std::int64_t days = secs / 86400;
  std::int64_t rem = secs % 86400;
  if (rem < 0) {
    rem += 86400;
    days -= 1;
  }
  std::int64_t y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<long long>(y), m, d,
                static_cast<int>(rem / 3600), static_cast<int>((rem % 3600) / 60), static_cast<int>(rem % 60),
                static_cast<int>(ms));
  return buf;
}

std::optional<std::int64_t> parseIsoTime(std::string_view s) {
  std::size_t p = 0;
  int year, month, day;
  if (!readDigits(s, p, 4, year) || !expect(s, p, '-') || !readDigits(s, p, 2, month) || !expect(s, p, '-') ||
      !readDigits(s, p, 2, day))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  std::int64_t millis = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400000LL;
  if (p == s.size()) return millis;
  // A bare date returned above is midnight UTC; with a time, 'T', 't' or a space may separate the
  // two.
  if (!expect(s, p, 'T') && !expect(s, p, 't') && !expect(s, p, ' ')) return std::nullopt;
  int hh, mm, ss = 0;
  if (!readDigits(s, p, 2, hh) || !expect(s, p, ':') || !readDigits(s, p, 2, mm)) return std::nullopt;
  // Seconds are optional, so "10:30Z" parses; a seconds value of 60 is accepted.
  if (expect(s, p, ':') && !readDigits(s, p, 2, ss)) return std::nullopt;
  if (hh > 23 || mm > 59 || ss > 60) return std::nullopt;
  millis += (hh * 3600LL + mm * 60LL + ss) * 1000LL;
  if (expect(s, p, '.')) {
    int digits = 0, frac = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
      // Digits past the third are consumed but dropped, and fewer are scaled up: ".5" adds 500 and
      // ".123456" adds 123.
      if (digits < 3) frac = frac * 10 + (s[p] - '0');
      ++digits;
      ++p;
    }
    if (digits == 0) return std::nullopt;
    for (int k = digits; k < 3; ++k) frac *= 10;
    millis += frac;
  }
  if (p == s.size()) return std::nullopt;  // a zone is required once a time is given
  if (s[p] == 'Z' || s[p] == 'z') {
    ++p;
  } else if (s[p] == '+' || s[p] == '-') {
    const int sign = s[p] == '+' ? 1 : -1;
    ++p;
    int oh, om = 0;
    if (!readDigits(s, p, 2, oh)) return std::nullopt;
    // The colon and the minutes of an offset are optional, so "+02:00", "+0200" and "+02" all
    // parse.
    expect(s, p, ':');
    if (p < s.size() && !readDigits(s, p, 2, om)) return std::nullopt;
    // Local time minus the offset is UTC: "10:00+02:00" yields 08:00 UTC.
    millis -= sign * (oh * 3600LL + om * 60LL) * 1000LL;
  } else {
    return std::nullopt;
  }
  if (p != s.size()) return std::nullopt;
  return millis;
}

std::string newUuid() {
  ensureSodium();
  std::array<unsigned char, 16> b{};
  randombytes_buf(b.data(), b.size());
  // Sets the version nibble to 4 and the top two bits of byte 8 to binary 10, the variant.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 layout that isUuid checks.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(hex[b[i] >> 4]);
    out.push_back(hex[b[i] & 0x0F]);
  }
  return out;
}

bool isUuid(std::string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Accepts hex digits of either case and does not check the version or variant nibbles.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (s[i] != '-') return false;
    } else if (hexValue(s[i]) < 0) {
      return false;
    }
  }
  return true;
}

std::string base64UrlEncode(std::string_view bytes) {
  ensureSodium();
  // The reported length includes a terminating NUL, which the resize after encoding drops.
  const std::size_t cap = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  std::string out(cap, '\0');
  sodium_bin2base64(out.data(), cap, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

std::optional<std::string> base64UrlDecode(std::string_view s) {
  ensureSodium();
  // Every four characters decode to at most three bytes, so this size with slack fits any valid
  // input.
  std::string out(s.size() * 3 / 4 + 3, '\0');
  std::size_t len = 0;
  const char* end = nullptr;
  // Also fails when libsodium stops before the end, so trailing characters it cannot decode are
  // refused rather than ignored.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), s.data(), s.size(), nullptr, &len,
                        &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != s.data() + s.size())
    return std::nullopt;
  out.resize(len);
  return out;
}

std::string randomToken(std::size_t n) {
  ensureSodium();
  std::string raw(n, '\0');
  randombytes_buf(raw.data(), raw.size());
  // n bytes give ceil(4n/3) characters: 32 bytes become 43.
  return base64UrlEncode(raw);
}

std::string toHex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0F]);
  }
  return out;
}

std::string randomHex(std::size_t n) {
  ensureSodium();
  std::string bytes(n, '\0');
  randombytes_buf(bytes.data(), bytes.size());
  return toHex(bytes);
}

std::string htmlEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string percentEncode(std::string_view s) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size() * 3);
  for (unsigned char c : s) {
    // isalnum matches only ASCII letters and digits in the C locale, so "a b/é" becomes
    // "a%20b%2F%C3%A9".
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace vask::text
