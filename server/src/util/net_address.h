// Address facts the server decides on: is a peer or a configured host on this machine only.
#pragma once

#include <string>
#include <string_view>

namespace vask::net {

// True for an IPv4 address in 127.0.0.0/8, ::1, or an IPv4-mapped IPv6 form of the former.
// Anything that is not an address literal (a host name included) is false.
bool isLoopbackAddress(std::string_view literal);

// True for an IPv4 literal or an IPv6 literal (with or without brackets).
bool isAddressLiteral(std::string_view text);

// Resolves `host` (name or literal) and answers true only when it yields at least one address
// and every address is a loopback one.
bool resolvesOnlyToLoopback(const std::string& host);

}  // namespace vask::net
