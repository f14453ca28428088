#pragma once
// Real update fixtures, made fresh by each test: minisign key pairs and signatures from Debian's
// minisign, and packages written as gzip-compressed tar archives with libarchive (which can also
// write the hostile entries a good tool refuses to create).
#include <filesystem>
#include <string>
#include <vector>

namespace vask::testing {

struct SigningKey {
  std::filesystem::path secretKey;
  std::filesystem::path publicKey;
  std::string configured;  // the Base64 of the public key file, as builds are configured
};

SigningKey makeSigningKey(const std::filesystem::path& dir, const std::string& name);

// Signs `file` with minisign (the hashed form unless `legacy`); returns the signature file's text.
std::string signFile(const SigningKey& key, const std::filesystem::path& file, bool legacy = false);

std::string base64(const std::string& bytes);

// The signature file with the two algorithm bytes of its signature line replaced ("ED", "Ed", "Eg").
std::string withSignatureAlgorithm(const std::string& signatureFile, const char* algorithm);

struct PackageEntry {
  enum Kind { File, Directory, Link } kind = File;
  std::string name;
  std::string content;  // file content, or the link's target
  int mode = 0644;
};

void writePackage(const std::filesystem::path& archive, const std::vector<PackageEntry>& entries);

// The entries of a well-formed application package for `version`: the executable and install.json.
std::vector<PackageEntry> applicationEntries(const std::string& version, const std::string& executable = "#!/bin/sh\necho new\n",
                                             const std::string& platform = "");

// An installed application folder: <dir>/vask-terminal (the executable) and install.json.
std::filesystem::path makeInstallation(const std::filesystem::path& dir, const std::string& version);

}  // namespace vask::testing
