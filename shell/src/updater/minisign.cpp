/*
 * Parses minisign public key and signature files into fixed-size byte fields and verifies a
 * package against them with libsodium's Ed25519. A key comes from parseConfiguredPublicKey or
 * parsePublicKeyFile, and a signature from parseSignatureFile. A SignatureCheck built from both is
 * fed the package through update in any number of pieces. After the last piece, finish is called;
 * it checks the key id, then the package signature, then the trusted comment's signature.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <cstring>

namespace vask::updater {

namespace {

// Decoded line sizes are two algorithm bytes and an eight-byte key id, followed by a 32-byte key
// or a 64-byte signature, which gives 42 and 74 bytes.
constexpr std::size_t kKeyBytes = 2 + 8 + 32;
constexpr std::size_t kSignatureBytes = 2 + 8 + 64;
constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

template <typename T>
std::optional<T> fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  // Every four Base64 characters yield at most three bytes, so this buffer holds any decoding; it
  // is then cut to the length libsodium reports.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// The file's lines without their line ends (LF or CRLF).
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A CR left before the LF is dropped, so CRLF files split into the same lines as LF files, and
    // a trailing LF adds no empty last line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

struct SignatureCheck::Hash {
  crypto_generichash_state state;
};

std::string keyIdText(const std::array<std::uint8_t, 8>& keyId) {
  // Minisign prints the id as a little-endian 64-bit number in hex, without leading zeros.
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The loop walks from the last byte to the first, high nibble first. Id bytes 01 00 00 00 00 00
  // 00 00 print as 0000000000000001 and become 1 once the leading zeros are cut.
  for (std::size_t i = keyId.size(); i-- > 0;) {
    out += hex[keyId[i] >> 4];
    out += hex[keyId[i] & 0xf];
  }
  const auto first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

std::optional<MinisignPublicKey> parseConfiguredPublicKey(std::string_view base64OfKeyFile, std::string* error) {
  const auto text = decodeBase64(trim(base64OfKeyFile));
  if (!text) return fail<MinisignPublicKey>(error, "the update public key is not Base64 text");
  return parsePublicKeyFile(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), error);
}

std::optional<MinisignPublicKey> parsePublicKeyFile(std::string_view text, std::string* error) {
  for (std::string_view line : lines(text)) {
    line = trim(line);
    // Only the first line that is neither blank nor an untrusted comment is taken as the key;
    // lines after it are never read.
    if (line.empty() || line.substr(0, kUntrusted.size()) == kUntrusted) continue;
    const auto bytes = decodeBase64(line);
    if (!bytes || bytes->size() != kKeyBytes) return fail<MinisignPublicKey>(error, "the update public key is not a minisign public key");
    if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd') {
      return fail<MinisignPublicKey>(error, "the update public key is not an Ed25519 minisign key");
    }
    MinisignPublicKey key;
    std::memcpy(key.keyId.data(), bytes->data() + 2, 8);
    std::memcpy(key.key.data(), bytes->data() + 10, 32);
    return key;
  }
  return fail<MinisignPublicKey>(error, "the update public key is empty");
}

std::optional<MinisignSignature> parseSignatureFile(std::string_view text, std::string* error) {
  const auto all = lines(text);
  std::vector<std::string_view> content;
  for (auto line : all) {
    // Blank lines are dropped before the positional checks, so the four expected lines are counted
    // among non-blank lines only; lines past the fourth are ignored.
    if (!trim(line).empty()) content.push_back(line);
  }
  if (content.size() < 4 || content[0].substr(0, kUntrusted.size()) != kUntrusted ||
      content[2].substr(0, kTrusted.size()) != kTrusted) {
    return fail<MinisignSignature>(error, "the signature is not a minisign signature file");
  }
  const auto bytes = decodeBase64(trim(content[1]));
  if (!bytes || bytes->size() != kSignatureBytes) return fail<MinisignSignature>(error, "the signature line is not valid");
  MinisignSignature signature;
  // The algorithm tag decides whether SignatureCheck hashes the stream or keeps it in memory.
  if ((*bytes)[0] == 'E' && (*bytes)[1] == 'D') {
    signature.prehashed = true;
  } else if ((*bytes)[0] == 'E' && (*bytes)[1] == 'd') {
    signature.prehashed = false;
  } else {
    return fail<MinisignSignature>(error, "the signature uses an unsupported algorithm");
  }
  std::memcpy(signature.keyId.data(), bytes->data() + 2, 8);
  std::memcpy(signature.signature.data(), bytes->data() + 10, 64);
  // The comment is kept exactly as written after the prefix, trailing spaces included, because
  // finish verifies those exact bytes.
  signature.trustedComment = std::string(content[2].substr(kTrusted.size()));
  const auto global = decodeBase64(trim(content[3]));
  if (!global || global->size() != 64) return fail<MinisignSignature>(error, "the trusted comment's signature is not valid");
  std::memcpy(signature.commentSignature.data(), global->data(), 64);
  return signature;
}

SignatureCheck::SignatureCheck(const MinisignPublicKey& key, const MinisignSignature& signature, std::size_t legacyLimit)
    : key_(key), signature_(signature), legacyLimit_(legacyLimit) {
  // Only the hashed form needs hash state. It is allocated here, owned by hash_ and freed by the
  // destructor, and its output of crypto_generichash_BYTES_MAX bytes is the digest that finish
  // verifies.
  if (signature_.prehashed) {
    hash_ = new Hash;
    crypto_generichash_init(&hash_->state, nullptr, 0, crypto_generichash_BYTES_MAX);
  }
}

SignatureCheck::~SignatureCheck() { delete hash_; }

void SignatureCheck::update(const std::uint8_t* data, std::size_t size) {
  if (hash_) {
    crypto_generichash_update(&hash_->state, data, size);
    return;
  }
  // Once the legacy limit is passed, the buffer is released and all later pieces are ignored, and
  // finish then reports the package as too large. With a limit of 10, pieces of 6 and 5 bytes trip
  // it at the second piece, since 6 + 5 > 10.
  if (legacyTooLarge_) return;
  if (legacyMessage_.size() + size > legacyLimit_) {
    legacyTooLarge_ = true;
    legacyMessage_.clear();
    legacyMessage_.shrink_to_fit();
    return;
  }
  legacyMessage_.insert(legacyMessage_.end(), data, data + size);
}

std::optional<std::string> SignatureCheck::finish() {
  // The key id is compared before any signature work, so a package signed with another key is
  // reported by its id rather than as a bad signature.
  if (signature_.keyId != key_.keyId) {
    return "the package is signed by another key (" + keyIdText(signature_.keyId) + ", expected " + keyIdText(key_.keyId) + ")";
  }
  bool valid = false;
  if (hash_) {
    std::uint8_t digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&hash_->state, digest, sizeof digest);
    valid = crypto_sign_verify_detached(signature_.signature.data(), digest, sizeof digest, key_.key.data()) == 0;
  } else {
    if (legacyTooLarge_) return "the package is too large for a legacy signature";
    valid = crypto_sign_verify_detached(signature_.signature.data(), legacyMessage_.data(), legacyMessage_.size(),
                                        key_.key.data()) == 0;
  }
  if (!valid) return std::string("the package's signature does not verify");
  // The trusted comment's signature covers the 64 signature bytes followed by the comment text,
  // which binds the comment to this package signature.
  std::vector<std::uint8_t> signedComment(signature_.signature.begin(), signature_.signature.end());
  signedComment.insert(signedComment.end(), signature_.trustedComment.begin(), signature_.trustedComment.end());
  if (crypto_sign_verify_detached(signature_.commentSignature.data(), signedComment.data(), signedComment.size(),
                                  key_.key.data()) != 0) {
    return std::string("the signature's trusted comment does not verify");
  }
  return std::nullopt;
}

}  // namespace vask::updater
