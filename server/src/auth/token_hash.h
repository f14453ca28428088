// The one hash of opaque tokens (refresh tokens, reset links, sign-in verifiers): only hashes
// are ever stored or compared.
#pragma once

#include <string>
#include <string_view>

namespace vask::auth {

// SHA-256 of the token, 32 raw bytes.
std::string hashToken(std::string_view token);

}  // namespace vask::auth
