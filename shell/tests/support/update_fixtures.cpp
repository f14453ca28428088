/*
 * Builds update fixtures on disk. Key pairs and signatures come from running the minisign binary
 * through runProcess. Packages are gzip tar archives written entry by entry with libarchive, and
 * makeInstallation writes an installed folder with its install.json. A key's configured form is
 * the Base64 of its public key file, made by the libsodium-based base64 helper, which
 * withSignatureAlgorithm also uses to re-encode a signature line.
 */
#include "support/update_fixtures.h"

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <sys/stat.h>

#include <stdexcept>

#include "support/run_process.h"
#include "support/temp_dir.h"
#include "updater/release_description.h"

namespace vask::testing {

namespace fs = std::filesystem;

SigningKey makeSigningKey(const fs::path& dir, const std::string& name) {
  SigningKey key{dir / (name + ".key"), dir / (name + ".pub"), {}};
  // -W leaves the secret key without a password and -f overwrites existing files, so the call
  // never waits for input and a name can be reused.
  const auto result = runProcess({"/usr/bin/minisign", "-G", "-W", "-f", "-p", key.publicKey.string(), "-s", key.secretKey.string()});
  if (result.exitCode != 0) throw std::runtime_error("minisign -G failed: " + result.err);
  key.configured = base64(readText(key.publicKey));
  return key;
}

std::string signFile(const SigningKey& key, const fs::path& file, bool legacy) {
  std::vector<std::string> argv = {"/usr/bin/minisign", "-S", "-s", key.secretKey.string(), "-m", file.string(), "-t", "vask-terminal test package"};
  // Inserts -l right after -S, which makes minisign write the legacy signature instead of the
  // hashed one.
  if (legacy) argv.insert(argv.begin() + 2, "-l");
  const auto result = runProcess(argv);
  if (result.exitCode != 0) throw std::runtime_error("minisign -S failed: " + result.err);
  return readText(file.string() + ".minisig");
}

std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string withSignatureAlgorithm(const std::string& signatureFile, const char* algorithm) {
  // The signature line is the second line of the file, after the untrusted comment; start is one
  // past the first newline.
  const auto start = signatureFile.find('\n') + 1;
  const auto end = signatureFile.find('\n', start);
  const std::string line = signatureFile.substr(start, end - start);
  std::vector<unsigned char> bytes(line.size());
  std::size_t length = 0;
  // The buffer is as long as the Base64 text, which is enough for the decoded bytes; length
  // receives the decoded size. The first two decoded bytes are the algorithm marker that is
  // overwritten next.
  sodium_base642bin(bytes.data(), bytes.size(), line.data(), line.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  bytes[0] = static_cast<unsigned char>(algorithm[0]);
  bytes[1] = static_cast<unsigned char>(algorithm[1]);
  return signatureFile.substr(0, start) + base64(std::string(reinterpret_cast<char*>(bytes.data()), length)) + signatureFile.substr(end);
}

void writePackage(const fs::path& archivePath, const std::vector<PackageEntry>& entries) {
  archive* writer = archive_write_new();
  archive_write_add_filter_gzip(writer);
  archive_write_set_format_pax_restricted(writer);
  if (archive_write_open_filename(writer, archivePath.c_str()) != ARCHIVE_OK) throw std::runtime_error("cannot write the package");
  for (const auto& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_perm(entry, static_cast<mode_t>(e.mode));
    if (e.kind == PackageEntry::File) {
      archive_entry_set_filetype(entry, AE_IFREG);
      // The size goes into the header before it is written, because tar stores it there and
      // archive_write_data writes at most that many bytes.
      archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
    } else if (e.kind == PackageEntry::Directory) {
      archive_entry_set_filetype(entry, AE_IFDIR);
    } else {
      archive_entry_set_filetype(entry, AE_IFLNK);
      // For links the content field is the target, so absolute or parent targets are stored
      // exactly as given.
      archive_entry_set_symlink(entry, e.content.c_str());
    }
    archive_write_header(writer, entry);
    if (e.kind == PackageEntry::File) archive_write_data(writer, e.content.data(), e.content.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
}

std::vector<PackageEntry> applicationEntries(const std::string& version, const std::string& executable, const std::string& platform) {
  // An empty platform means the platform this build runs on, so the package matches by default;
  // any other key makes a foreign package.
  const std::string target = platform.empty() ? std::string(updater::currentPlatformKey()) : platform;
  return {
      {PackageEntry::Directory, "./", "", 0755},
      {PackageEntry::File, "./vask-terminal", executable, 0755},
      {PackageEntry::File, "./install.json",
       R"({"name":"vask-terminal","version":")" + version + R"(","platform":")" + target + R"("})", 0644},
  };
}

fs::path makeInstallation(const fs::path& dir, const std::string& version) {
  const fs::path root = dir / "vask-terminal";
  writeText(root / "vask-terminal", "#!/bin/sh\necho old\n");
  fs::permissions(root / "vask-terminal", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  writeText(root / "install.json",
            R"({"name":"vask-terminal","version":")" + version + R"(","platform":")" + std::string(updater::currentPlatformKey()) + R"("})");
  return root;
}

}  // namespace vask::testing
