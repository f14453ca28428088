/*
 * Answers whether an address or host name stays on this machine, using inet_pton for literals and
 * getaddrinfo for names.
 */
#include "util/net_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace vask::net {

namespace {

std::string unbracketed(std::string_view text) {
  // Brackets are stripped only as a pair, so "[::1]" becomes "::1" while "[::1" stays as is and
  // fails to parse.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  return std::string(text);
}

bool loopbackV4(const in_addr& a) { return (ntohl(a.s_addr) >> 24) == 127; }

bool loopbackV6(const in6_addr& a) {
  if (IN6_IS_ADDR_LOOPBACK(&a)) return true;
  if (IN6_IS_ADDR_V4MAPPED(&a)) {
    in_addr v4;
    // The IPv4 part of ::ffff:a.b.c.d sits in the last four bytes.
    std::memcpy(&v4, a.s6_addr + 12, 4);
    return loopbackV4(v4);
  }
  return false;
}

}  // namespace

bool isLoopbackAddress(std::string_view literal) {
  const std::string s = unbracketed(literal);
  in_addr v4{};
  if (inet_pton(AF_INET, s.c_str(), &v4) == 1) return loopbackV4(v4);
  in6_addr v6{};
  if (inet_pton(AF_INET6, s.c_str(), &v6) == 1) return loopbackV6(v6);
  return false;
}

bool isAddressLiteral(std::string_view text) {
  const std::string s = unbracketed(text);
  in_addr v4{};
  in6_addr v6{};
  return inet_pton(AF_INET, s.c_str(), &v4) == 1 || inet_pton(AF_INET6, s.c_str(), &v6) == 1;
}

bool resolvesOnlyToLoopback(const std::string& host) {
  if (host.empty()) return false;
  // A literal is decided without any lookup.
  if (isAddressLiteral(host)) return isLoopbackAddress(host);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(unbracketed(host).c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  // Families other than IPv4 and IPv6 are ignored; a result holding none of those gives false
  // through `any`.
  bool any = false, all = true;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      any = true;
      all = all && loopbackV4(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
    } else if (a->ai_family == AF_INET6) {
      any = true;
      all = all && loopbackV6(reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr);
    }
  }
  freeaddrinfo(found);
  return any && all;
}

}  // namespace vask::net
