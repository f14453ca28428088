/*
 * Scans a releases folder for JSON manifests, checks each one with its packages and minisign
 * signatures, and keeps the one with the highest semantic version. describeRelease then turns that
 * release into the updater's JSON, with package URLs and base64 signatures. Versions are parsed
 * into three numeric parts plus dot-separated prerelease identifiers; anything after "+" is
 * ignored. A broken manifest is logged with a reason and skipped, and no error is thrown.
 */
#include "releases/release_catalog.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "log.h"

namespace vask::releases {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxManifestBytes = 256 * 1024;
constexpr std::size_t kMaxSignatureBytes = 4096;

struct Version {
  unsigned long long core[3] = {0, 0, 0};
  std::vector<std::string> pre;
};

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// split keeps empty pieces: "1..2" gives "1", "" and "2", and an empty input gives one empty
// piece, which parse then rejects.
std::vector<std::string_view> split(std::string_view s, char c) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const auto end = s.find(c, start);
    out.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

std::optional<Version> parse(std::string_view text) {
  // Build metadata after "+" is cut off first, and the prerelease starts at the first "-" of what
  // remains. So "1.2.3-rc.1+abc" gives core 1, 2, 3 and prerelease "rc", "1".
  if (auto plus = text.find('+'); plus != std::string_view::npos) text = text.substr(0, plus);
  Version v;
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto part : split(text.substr(dash + 1), '.')) {
      if (part.empty()) return std::nullopt;
      v.pre.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  const auto parts = split(text, '.');
  if (parts.size() != 3) return std::nullopt;
  for (int i = 0; i < 3; ++i) {
    // Each core part must be only digits, at most 18 of them so stoull cannot overflow, with no
    // leading zero except a lone "0"; "01" is rejected.
    if (!digits(parts[i]) || parts[i].size() > 18 || (parts[i].size() > 1 && parts[i][0] == '0')) return std::nullopt;
    v.core[i] = std::stoull(std::string(parts[i]));
  }
  return v;
}

// For digit strings without leading zeros, comparing length and then text matches numeric order,
// so "9" < "10". Numeric identifiers rank below alphanumeric ones, and two alphanumeric ones
// compare as plain text.
int compareIdentifiers(const std::string& a, const std::string& b) {
  const bool an = digits(a), bn = digits(b);
  if (an && bn) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  if (an != bn) return an ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::optional<std::string> readSmallFile(const fs::path& path, std::size_t limit) {
  std::error_code ec;
  // If the size lookup fails, ec is set and the file is rejected, the same as a missing or
  // oversized one.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > limit || ec) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string base64(const std::string& bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the terminating NUL that sodium_bin2base64 writes; dropping it
  // leaves only the base64 text.
  out.resize(out.size() - 1);
  return out;
}

std::optional<PublishedRelease> readManifest(const fs::path& folder, const fs::path& manifest, std::string& why) {
  auto skip = [&why](std::string reason) -> std::optional<PublishedRelease> {
    why = std::move(reason);
    return std::nullopt;
  };
  const auto text = readSmallFile(manifest, kMaxManifestBytes);
  if (!text) return skip("unreadable or too large");
  const json j = json::parse(*text, nullptr, false);
  if (!j.is_object()) return skip("not a JSON object");
  PublishedRelease release;
  // The version must parse, but release.version keeps the text exactly as the manifest wrote it.
  if (!j.contains("version") || !j["version"].is_string() || !parse(j["version"].get<std::string>())) {
    return skip("no valid version");
  }
  release.version = j["version"].get<std::string>();
  if (j.contains("notes") && j["notes"].is_string()) release.notes = j["notes"].get<std::string>();
  if (j.contains("pub_date") && j["pub_date"].is_string()) release.pubDate = j["pub_date"].get<std::string>();
  if (!j.contains("platforms") || !j["platforms"].is_object() || j["platforms"].empty()) return skip("no platforms");
  // A single platform without an allowed, present package and a signature file rejects the whole
  // manifest, not just that platform.
  for (const auto& [platform, entry] : j["platforms"].items()) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) return skip("a platform names no file");
    const std::string file = entry["file"].get<std::string>();
    // Allowed names contain no "/" and cannot start with ".", so folder / file always names an
    // entry directly inside folder.
    if (!isPackageFileName(file)) return skip("a package name is not allowed");
    std::error_code ec;
    if (!fs::is_regular_file(folder / file, ec)) return skip("the package " + file + " is missing");
    const auto signature = readSmallFile(folder / (file + ".minisig"), kMaxSignatureBytes);
    if (!signature) return skip("the signature of " + file + " is missing");
    release.platforms[platform] = {file, *signature};
  }
  return release;
}

}  // namespace

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
  const auto va = parse(a), vb = parse(b);
  if (!va || !vb) return std::nullopt;
  for (int i = 0; i < 3; ++i) {
    if (va->core[i] != vb->core[i]) return va->core[i] < vb->core[i] ? -1 : 1;
  }
  // A version without a prerelease ranks above one with a prerelease (1.0.0 > 1.0.0-rc.1), and two
  // versions without one compare equal.
  if (va->pre.empty() || vb->pre.empty()) return va->pre.empty() == vb->pre.empty() ? 0 : (va->pre.empty() ? 1 : -1);
  for (std::size_t i = 0; i < std::min(va->pre.size(), vb->pre.size()); ++i) {
    if (int c = compareIdentifiers(va->pre[i], vb->pre[i]); c != 0) return c;
  }
  // When all shared identifiers match, the longer list ranks higher: 1.0.0-alpha < 1.0.0-alpha.1.
  return va->pre.size() == vb->pre.size() ? 0 : (va->pre.size() < vb->pre.size() ? -1 : 1);
}

bool isPackageFileName(std::string_view name) {
  constexpr std::string_view suffix = ".tar.gz";
  if (name.size() <= suffix.size() || name.size() > 200 || name.substr(name.size() - suffix.size()) != suffix) return false;
  if (name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

std::optional<PublishedRelease> latestRelease(const fs::path& folder) {
  std::optional<PublishedRelease> latest;
  std::error_code ec;
  // If iteration fails, ec is set and the loop sees no entries, so a missing folder yields
  // nullopt.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::string why;
    auto release = readManifest(folder, entry.path(), why);
    if (!release) {
      log::warn("release_skipped", {{"manifest", entry.path().filename().string()}, {"reason", why}});
      continue;
    }
    // Only a strictly newer version replaces the current pick, so of two equal versions the one
    // met first in directory order is kept.
    if (!latest || compareVersions(release->version, latest->version).value_or(0) > 0) latest = std::move(release);
  }
  return latest;
}

json describeRelease(const PublishedRelease& release, const std::string& packagesUrl) {
  json platforms = json::object();
  for (const auto& [platform, package] : release.platforms) {
    // Each URL is packagesUrl, then "/", then the file name; the stored signature text is
    // base64-encoded.
    platforms[platform] = {{"url", packagesUrl + "/" + package.file}, {"signature", base64(package.signature)}};
  }
  json description = {{"version", release.version}, {"platforms", platforms}};
  if (!release.notes.empty()) description["notes"] = release.notes;
  if (!release.pubDate.empty()) description["pub_date"] = release.pubDate;
  return description;
}

}  // namespace vask::releases
