#pragma once
// The error-reporting project key: "https://<public key>@<ingest host>[:port][/prefix]/<project id>",
// where the public key is 32 hexadecimal digits and the project id a number. Reports go to
// "<origin>[/prefix]/api/<project id>/envelope/". The key is a build setting shared with the web
// UI; it is secret-ish, so no message here ever repeats it.
#include <optional>
#include <string>
#include <string_view>

namespace vask::crash {

struct ProjectKey {
  std::string scheme;      // "https", or "http" for a loopback ingest (development, tests)
  std::string host;        // lower-case; IPv6 literals keep their brackets
  int port = -1;           // -1: the scheme's default
  std::string pathPrefix;  // "" or "/something" (no trailing slash)
  std::string publicKey;   // 32 lower-case hex digits
  std::string projectId;   // digits

  std::string origin() const;        // "https://o1.ingest.example.io[:port]"
  std::string envelopePath() const;  // "[/prefix]/api/<id>/envelope/"
};

// The parsed key, or nullopt with the reason in `error` (never containing the key itself).
std::optional<ProjectKey> parseProjectKey(std::string_view text, std::string* error = nullptr);

}  // namespace vask::crash
