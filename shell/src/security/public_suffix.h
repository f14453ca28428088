#pragma once
// The registrable domain of a host name ("example.co.uk" for "api.example.co.uk"), from the
// public suffix list, so a scope never widens to a whole suffix such as "co.uk" or "github.io".
#include <string>
#include <string_view>

namespace vask::security {

// The registrable domain of a lower-case host name; empty when the host is itself a public
// suffix, is no domain name (an IP literal, a single label) or the list is not available.
std::string registrableDomain(std::string_view host);

}  // namespace vask::security
