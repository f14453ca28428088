/*
 * HS256 JSON Web Tokens built on libsodium's HMAC-SHA256. signHs256 joins a fixed base64url
 * header, the base64url claims and the base64url MAC of those two parts. verifyHs256 checks the
 * shape and compares the MAC in constant time before decoding the header and payload. JwtCodec
 * maps AccessClaims to and from that payload and rejects expired tokens.
 */
#include "auth/jwt.h"

#include <sodium.h>

#include <stdexcept>

#include "util/json.h"
#include "util/sodium_init.h"
#include "util/text.h"

namespace vask::auth {

namespace {
// Checked before any splitting or decoding.
constexpr std::size_t kMaxTokenLength = 4096;

std::string hmac(const std::string& key, std::string_view data) {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  crypto_auth_hmacsha256_final(&state, mac);
  return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}
}  // namespace

std::string signHs256(const std::string& key, const json& claims) {
  // The header never changes, so it is encoded once and reused.
  static const std::string header = text::base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})");
  std::string signingInput = header + "." + text::base64UrlEncode(dumpJson(claims));
  const std::string sig = hmac(key, signingInput);
  return signingInput + "." + text::base64UrlEncode(sig);
}

std::optional<json> verifyHs256(const std::string& key, std::string_view token) {
  if (token.empty() || token.size() > kMaxTokenLength) return std::nullopt;
  const auto dot1 = token.find('.');
  if (dot1 == std::string_view::npos) return std::nullopt;
  const auto dot2 = token.find('.', dot1 + 1);
  // Exactly two dots are allowed; a token with more parts is rejected.
  if (dot2 == std::string_view::npos || token.find('.', dot2 + 1) != std::string_view::npos) return std::nullopt;

  const auto sig = text::base64UrlDecode(token.substr(dot2 + 1));
  // Anything other than the 32 bytes of an HMAC-SHA256 is rejected before comparing.
  if (!sig || sig->size() != crypto_auth_hmacsha256_BYTES) return std::nullopt;
  // The MAC covers the header and payload text exactly as received, without re-encoding.
  const std::string expected = hmac(key, token.substr(0, dot2));
  // sodium_memcmp's running time does not depend on where the bytes differ.
  if (sodium_memcmp(expected.data(), sig->data(), expected.size()) != 0) return std::nullopt;

  // The signature is ours, but the header still has to name the one algorithm we issue.
  const auto headerText = text::base64UrlDecode(token.substr(0, dot1));
  const auto payloadText = text::base64UrlDecode(token.substr(dot1 + 1, dot2 - dot1 - 1));
  if (!headerText || !payloadText) return std::nullopt;
  // Parsing with exceptions off turns bad JSON into a discarded value, which fails the is_object
  // checks.
  const json header = json::parse(*headerText, nullptr, false);
  json payload = json::parse(*payloadText, nullptr, false);
  if (!header.is_object() || header.value("alg", "") != "HS256") return std::nullopt;
  if (!payload.is_object()) return std::nullopt;
  return payload;
}

JwtCodec::JwtCodec(std::string key) : key_(std::move(key)) {
  ensureSodium();
  // Keys shorter than 32 bytes are refused at construction, so sign and verify never run with one.
  if (key_.size() < 32) throw std::invalid_argument("signing key must be at least 32 bytes");
}

std::string JwtCodec::sign(const AccessClaims& c) const {
  return signHs256(key_, {{"sub", c.sub}, {"email", c.email}, {"sid", c.sid},
                          {"gen", c.gen}, {"iat", c.iat},     {"exp", c.exp}});
}

std::optional<AccessClaims> JwtCodec::verify(std::string_view token, std::int64_t nowSeconds) const {
  const auto verified = verifyHs256(key_, token);
  if (!verified) return std::nullopt;
  const json& payload = *verified;
  AccessClaims c;
  try {
    c.sub = payload.at("sub").get<std::string>();
    c.email = payload.at("email").get<std::string>();
    c.sid = payload.at("sid").get<std::string>();
    c.gen = payload.at("gen").get<std::int64_t>();
    // iat is optional and defaults to 0. A missing field or wrong type in any other claim throws
    // and yields nullopt.
    c.iat = payload.value("iat", std::int64_t{0});
    c.exp = payload.at("exp").get<std::int64_t>();
  } catch (const json::exception&) {
    return std::nullopt;
  }
  // A token is already expired in the second equal to exp; iat is not checked against now.
  if (c.exp <= nowSeconds) return std::nullopt;
  return c;
}

}  // namespace vask::auth
