#include "crash/project_key.h"

#include <algorithm>
#include <cctype>

namespace vask::crash {

namespace {

bool allDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allHexDigits(std::string_view s) {
  // The <cctype> functions take unsigned char values, hence the casts here and below.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool isLoopback(const std::string& host) {
  // The host is already lower-case; rfind at position 0 tests for the "127." prefix.
  return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

bool validHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  // A bracketed IPv6 literal allows only hex digits, ':' and '.' between the brackets, and must
  // not be empty.
  if (host.front() == '[') return host.size() > 2 && host.back() == ']' &&
                                   std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
                                     return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
                                   });
  return std::all_of(host.begin(), host.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
         }) &&
         host.front() != '.' && host.back() != '.' && host.find("..") == std::string_view::npos;
}

// The reasons are fixed strings, so no message can carry any part of the key.
std::optional<ProjectKey> fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::string ProjectKey::origin() const {
  std::string out = scheme + "://" + host;
  if (port >= 0) out += ":" + std::to_string(port);
  return out;
}

std::string ProjectKey::envelopePath() const { return pathPrefix + "/api/" + projectId + "/envelope/"; }

std::optional<ProjectKey> parseProjectKey(std::string_view text, std::string* error) {
  if (std::any_of(text.begin(), text.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; })) {
    return fail(error, "it contains spaces or control characters");
  }
  ProjectKey key;
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return fail(error, "it is not a URL");
  key.scheme = lower(text.substr(0, schemeEnd));
  if (key.scheme != "https" && key.scheme != "http") return fail(error, "its scheme is neither https nor http");
  std::string_view rest = text.substr(schemeEnd + 3);
  if (rest.find_first_of("?#") != std::string_view::npos) return fail(error, "it carries a query or fragment");

  const auto at = rest.find('@');
  const auto slash = rest.find('/');
  // An '@' that comes after the first '/' belongs to the path, so it does not mark a key.
  if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at)) {
    return fail(error, "it names no public key");
  }
  const std::string_view publicKey = rest.substr(0, at);
  if (publicKey.find(':') != std::string_view::npos) return fail(error, "it carries a secret key part");
  if (publicKey.size() != 32 || !allHexDigits(publicKey)) {
    return fail(error, "its public key is not 32 hexadecimal digits");
  }
  key.publicKey = lower(publicKey);
  rest = rest.substr(at + 1);

  const auto pathStart = rest.find('/');
  if (pathStart == std::string_view::npos) return fail(error, "it names no project id");
  std::string_view authority = rest.substr(0, pathStart);
  const std::string_view path = rest.substr(pathStart);

  const auto closing = authority.rfind(']');
  const auto colon = authority.rfind(':');
  // A colon counts as a port separator only after any ']': "[::1]:8000" gives port 8000, while
  // "[::1]" keeps its colons in the host.
  if (colon != std::string_view::npos && (closing == std::string_view::npos || colon > closing)) {
    const std::string_view port = authority.substr(colon + 1);
    // Allowing at most five digits keeps stoi in range; 0 and 65536 to 99999 are then rejected by
    // the range check.
    if (port.size() > 5 || !allDigits(port)) return fail(error, "its port is not a number");
    key.port = std::stoi(std::string(port));
    if (key.port < 1 || key.port > 65535) return fail(error, "its port is out of range");
    authority = authority.substr(0, colon);
  }
  if (!validHost(authority)) return fail(error, "its host is not valid");
  key.host = lower(authority);
  // An explicit default port is dropped so that origin() prints none: https on 443 becomes -1.
  if ((key.scheme == "https" && key.port == 443) || (key.scheme == "http" && key.port == 80)) key.port = -1;
  // Plain HTTP only reaches a server on this machine: a local ingest for development and tests.
  if (key.scheme == "http" && !isLoopback(key.host)) return fail(error, "it uses plain http for a host that is not loopback");

  const auto lastSlash = path.rfind('/');
  // The path begins with '/', so lastSlash is always found; a trailing slash leaves an empty id,
  // which allDigits rejects.
  const std::string_view projectId = path.substr(lastSlash + 1);
  if (!allDigits(projectId) || projectId.size() > 20) return fail(error, "its project id is not a number");
  key.projectId = std::string(projectId);
  key.pathPrefix = std::string(path.substr(0, lastSlash));
  if (key.pathPrefix.find("//") != std::string::npos || key.pathPrefix.find("..") != std::string::npos) {
    return fail(error, "its path is not valid");
  }
  return key;
}

}  // namespace vask::crash
