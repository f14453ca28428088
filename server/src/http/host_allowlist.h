// Which Host header values this server answers. An address literal or "localhost" on the bound
// port is always us; any other name only when configured. A page whose name was re-pointed at
// this machine (DNS rebinding) arrives with its own name and is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vask::http {

class HostAllowList {
public:
  HostAllowList() = default;
  // `names`: "name" (any port) or "name:port" entries.
  HostAllowList(int boundPort, const std::vector<std::string>& names);

  bool allows(std::string_view hostHeader) const;

private:
  struct Entry {
    std::string name;  // lower case, IPv6 without brackets
    int port = -1;     // -1: any
  };
  int boundPort_ = -1;
  std::vector<Entry> entries_;
};

// The host part of a URL ("http://vask.example.com:8080/x" → "vask.example.com:8080"); empty when none.
std::string hostOfUrl(std::string_view url);

}  // namespace vask::http
