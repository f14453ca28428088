#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vask::security {

// The API server's origin, split for the scope and policy builders.
struct ApiOrigin {
  std::string scheme;  // "https", or "http" for a loopback development server
  std::string host;    // lower-case
  int port = -1;       // -1 when the URL names none
  bool loopback = false;

  std::string origin() const;            // "https://api.example.com[:port]"
  std::string socketOrigin() const;      // "wss://..." (or "ws://" for loopback development)
  std::string parentDomain() const;      // "example.com" for "api.example.com"; empty for IPs and single labels
};

// Accepts https URLs, and http only when the host is a loopback address (127.0.0.0/8, ::1, localhost).
std::optional<ApiOrigin> parseApiOrigin(std::string_view url);

}  // namespace vask::security
