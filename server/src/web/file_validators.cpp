/*
 * Builds the ETag and Last-Modified values from a FileVersion. It also matches an If-None-Match
 * list against an ETag by weak comparison.
 */
#include "web/file_validators.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "util/text.h"

namespace vask::web {

namespace {

std::string_view opaqueTag(std::string_view tag) {
  // Weak comparison ignores the "W/" prefix, so a strong "x" matches W/"x".
  if (tag.rfind("W/", 0) == 0) tag.remove_prefix(2);
  return tag;
}

}  // namespace

std::string etagOf(const FileVersion& version) {
  const auto sys = std::chrono::file_clock::to_sys(version.modified);  // file_clock's epoch is not 1970
  // A size of 1234 bytes appears as 4d2 in the tag, followed by the nanosecond count in hex.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
  char buf[64];
  std::snprintf(buf, sizeof buf, "W/\"%jx-%llx\"", static_cast<std::uintmax_t>(version.size),
                static_cast<unsigned long long>(ns));
  return buf;
}

std::string httpDate(std::filesystem::file_time_type modified) {
  const auto sys = std::chrono::file_clock::to_sys(modified);
  // Flooring to whole seconds matches the one-second resolution of an HTTP date. gmtime_r gives
  // the UTC fields the GMT suffix needs.
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(sys));
  std::tm tm{};
  gmtime_r(&t, &tm);
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The longest output, "Sun, 06 Nov 1994 08:49:37 GMT", takes 29 characters plus the terminator.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

bool ifNoneMatchHits(std::string_view ifNoneMatch, std::string_view etag) {
  while (!ifNoneMatch.empty()) {
    const auto comma = ifNoneMatch.find(',');
    const std::string tag = text::trim(ifNoneMatch.substr(0, comma));
    ifNoneMatch = comma == std::string_view::npos ? std::string_view() : ifNoneMatch.substr(comma + 1);
    // Empty items from ",," or a trailing comma are skipped. A "*" anywhere in the list matches
    // any tag.
    if (tag == "*" || (!tag.empty() && opaqueTag(tag) == opaqueTag(etag))) return true;
  }
  return false;
}

}  // namespace vask::web
