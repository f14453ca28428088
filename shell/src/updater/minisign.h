#pragma once
// Minisign signatures over update packages, checked with libsodium (Ed25519). Both algorithms are
// accepted: "ED" signs the BLAKE2b-512 hash of the file (minisign's default), "Ed" the file
// itself (the legacy form). The trusted comment's own signature is checked as well, so the comment
// shown with a release cannot be swapped.
//
// Key file:        "untrusted comment: ...\n" + base64(alg "Ed" | key id (8) | public key (32))
// Signature file:  "untrusted comment: ...\n" + base64(alg | key id (8) | signature (64)) +
//                  "\ntrusted comment: <text>\n" + base64(signature over signature | text)
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vask::updater {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;
  std::array<std::uint8_t, 8> keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;
  std::array<std::uint8_t, 64> commentSignature{};
};

// The configured form: the Base64 encoding of the whole key file's text.
std::optional<MinisignPublicKey> parseConfiguredPublicKey(std::string_view base64OfKeyFile, std::string* error = nullptr);
// The key file's text itself.
std::optional<MinisignPublicKey> parsePublicKeyFile(std::string_view text, std::string* error = nullptr);
// The ".minisig" file's text.
std::optional<MinisignSignature> parseSignatureFile(std::string_view text, std::string* error = nullptr);

// "D459A7B358664947": how minisign prints a key id (hex, no leading zeros).
std::string keyIdText(const std::array<std::uint8_t, 8>& keyId);

// Checks a package fed in pieces. The legacy form needs the whole file at the end, so it is kept
// in memory up to `legacyLimit` bytes; the hashed form needs no memory.
class SignatureCheck {
 public:
  static constexpr std::size_t kDefaultLegacyLimit = 256u << 20;

  SignatureCheck(const MinisignPublicKey& key, const MinisignSignature& signature, std::size_t legacyLimit = kDefaultLegacyLimit);
  ~SignatureCheck();
  SignatureCheck(const SignatureCheck&) = delete;
  SignatureCheck& operator=(const SignatureCheck&) = delete;

  void update(const std::uint8_t* data, std::size_t size);
  // Nullopt when the package carries a valid signature by the key; otherwise why it does not.
  std::optional<std::string> finish();

 private:
  struct Hash;
  MinisignPublicKey key_;
  MinisignSignature signature_;
  std::size_t legacyLimit_;
  std::vector<std::uint8_t> legacyMessage_;
  bool legacyTooLarge_ = false;
  Hash* hash_ = nullptr;
};

}  // namespace vask::updater
