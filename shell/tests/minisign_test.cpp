/*
 * Exercises minisign verification end to end, with keys, packages and signatures made by test
 * fixtures. check() runs the steps a caller must take in order: it parses the configured key, then
 * the signature file, then verifies the package. It returns nullopt on success and a message
 * otherwise. The tests accept both signature forms made by the release key. They expect a specific
 * message for another key, an altered algorithm id, an edited trusted comment and text that is not
 * a signature. A one-bit change to the package must fail with both forms.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/update_fixtures.h"
#include "updater/minisign.h"
#include "updater/package_check.h"

using namespace vask::updater;
using vask::testing::TempDir;

namespace {

// Parse failures are prefixed "key: " or "signature: " so a test can tell which step refused, and
// error is reused by both parses. When both parse, checkPackageFile's result is returned
// unchanged.
std::optional<std::string> check(const std::string& configuredKey, const std::string& signatureFile, const std::filesystem::path& package) {
  std::string error;
  const auto key = parseConfiguredPublicKey(configuredKey, &error);
  if (!key) return "key: " + error;
  const auto signature = parseSignatureFile(signatureFile, &error);
  if (!signature) return "signature: " + error;
  return checkPackageFile(package, *key, *signature);
}

}  // namespace

TEST(Minisign, AcceptsOnlyPackagesSignedByTheConfiguredKey) {
  TempDir dir("vask-minisign");
  const auto release = vask::testing::makeSigningKey(dir.path(), "release");
  const auto other = vask::testing::makeSigningKey(dir.path(), "other");
  // The package is 3 << 20 = 3,145,728 bytes of 'p' followed by "tail".
  vask::testing::writeText(dir / "package.tar.gz", std::string(3 << 20, 'p') + "tail");

  const std::string hashed = vask::testing::signFile(release, dir / "package.tar.gz");
  // The final true asks signFile for the legacy form, and the next line confirms it differs from
  // the hashed one.
  const std::string legacy = vask::testing::signFile(release, dir / "package.tar.gz", true);
  const std::string byOther = vask::testing::signFile(other, dir / "package.tar.gz");
  EXPECT_NE(hashed, legacy);

  EXPECT_EQ(check(release.configured, hashed, dir / "package.tar.gz"), std::nullopt);
  EXPECT_EQ(check(release.configured, legacy, dir / "package.tar.gz"), std::nullopt);

  struct Case {
    const char* what;
    std::string signature;
    const char* message;
  } refused[] = {
      {"another key", byOther, "signed by another key"},
      {"algorithm id swapped to the other form", vask::testing::withSignatureAlgorithm(hashed, "Ed"), "does not verify"},
      {"unknown algorithm id", vask::testing::withSignatureAlgorithm(hashed, "Eg"), "unsupported algorithm"},
      {"trusted comment edited", [&] {
         std::string s = hashed;
         // 18 is the length of "\ntrusted comment: ", so this overwrites the first five characters
         // of the comment text and keeps its label.
         s.replace(s.find("\ntrusted comment: ") + 18, 5, "XXXXX");
         return s;
       }(), "trusted comment does not verify"},
      {"not a signature", "hello\n", "not a minisign signature"},
  };
  for (const auto& c : refused) {
    const auto failure = check(release.configured, c.signature, dir / "package.tar.gz");
    ASSERT_TRUE(failure) << c.what;
    EXPECT_NE(failure->find(c.message), std::string::npos) << c.what << ": " << *failure;
  }

  // One byte changed anywhere, in either form: refused.
  std::string bytes = vask::testing::readText(dir / "package.tar.gz");
  // Flips the lowest bit of the middle byte, and both signature forms must then refuse the copy.
  bytes[bytes.size() / 2] ^= 1;
  vask::testing::writeText(dir / "tampered.tar.gz", bytes);
  for (const auto& signature : {hashed, legacy}) {
    const auto failure = check(release.configured, signature, dir / "tampered.tar.gz");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("does not verify"), std::string::npos) << *failure;
  }
}

TEST(Minisign, TheConfiguredKeyIsTheBase64OfTheKeyFile) {
  TempDir dir("vask-minisign");
  const auto release = vask::testing::makeSigningKey(dir.path(), "release");
  EXPECT_EQ(release.configured.size(), 152u);
  std::string error;
  const auto fromConfig = parseConfiguredPublicKey(release.configured, &error);
  const auto fromFile = parsePublicKeyFile(vask::testing::readText(release.publicKey), &error);
  ASSERT_TRUE(fromConfig && fromFile) << error;
  // The key read from the configured form and the one read from the key file must be the same
  // bytes.
  EXPECT_EQ(fromConfig->key, fromFile->key);
  // minisign prints the same id in the key file's comment.
  EXPECT_NE(vask::testing::readText(release.publicKey).find("public key " + keyIdText(fromConfig->keyId) + "\n"), std::string::npos)
      << keyIdText(fromConfig->keyId) << "\n" << vask::testing::readText(release.publicKey);

  // Empty text, characters outside base64, and a well-formed base64 value that is not a key are
  // all refused.
  for (const char* bad : {"", "!!!!", "dW50cnVzdGVkIGNvbW1lbnQ6IHgKUldR"}) EXPECT_FALSE(parseConfiguredPublicKey(bad, &error)) << bad;
}
