#pragma once
#include <string>
#include <string_view>

namespace vask::signin {

// SHA-256 of the bytes of `text`, as 64 lowercase hexadecimal digits. This is what an identity
// provider receives in place of a raw sign-in nonce.
std::string sha256Hex(std::string_view text);

}  // namespace vask::signin
