/*
 * Streams a package file in 1 MiB reads into a SignatureCheck with the default legacy limit and
 * returns its verdict, prefixed for display.
 */
#include "updater/package_check.h"

#include <fstream>
#include <vector>

namespace vask::updater {

std::optional<std::string> checkPackageFile(const std::filesystem::path& package, const MinisignPublicKey& key,
                                            const MinisignSignature& signature) {
  std::ifstream in(package, std::ios::binary);
  if (!in) return std::string("the downloaded package cannot be read");
  SignatureCheck check(key, signature);
  std::vector<char> buffer(1 << 20);
  // The loop ends when a read reaches end of file or fails. gcount still yields the bytes of a
  // final partial read, and bad() afterwards tells a read error apart from reaching the end.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto n = in.gcount();
    if (n > 0) check.update(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(n));
  }
  if (in.bad()) return std::string("the downloaded package cannot be read");
  if (auto failure = check.finish()) return "the update was refused: " + *failure;
  return std::nullopt;
}

}  // namespace vask::updater
