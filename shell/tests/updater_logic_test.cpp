/*
 * Unit tests for the updater's logic. They cover semantic version ordering and parsing, reading a
 * release description into an offer, mapping archive names to paths, admitting links into an
 * unpacked tree, unpacking real packages, and locating and replacing an installation. Fixtures
 * come from the support helpers: real minisign signatures, libarchive-written packages and
 * throwaway temp folders. Each test loops over a table of cases and streams the case into the
 * failure message, so a failing row is named.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "security/api_origin.h"
#include "support/temp_dir.h"
#include "support/update_fixtures.h"
#include "updater/app_install.h"
#include "updater/install_manifest.h"
#include "updater/package_paths.h"
#include "updater/package_unpack.h"
#include "updater/release_description.h"
#include "updater/semver.h"

using namespace vask::updater;
using vask::testing::PackageEntry;
using vask::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Dereferences without checking, so it is only used for texts known to parse.
SemanticVersion version(const char* text) { return *parseSemanticVersion(text); }

// Turns an API origin into the URL scope against which package URLs are judged; the "not allowed"
// cases below depend on it.
vask::security::UrlScope scopeFor(const char* api) { return vask::security::httpScopeFor(*vask::security::parseApiOrigin(api)); }

// A signature file's text, good enough to parse (the bytes are checked only when a package is).
std::string signatureText() {
  // Each call makes a fresh key and signs a small file, so every use runs minisign twice.
  vask::testing::TempDir dir("vask-sig");
  const auto key = vask::testing::makeSigningKey(dir.path(), "release");
  vask::testing::writeText(dir / "package", "bytes");
  return vask::testing::signFile(key, dir / "package");
}

}  // namespace

TEST(SemanticVersion, OrdersByPrecedence) {
  // Listed in strictly rising precedence, so only neighbours are compared. Numeric pre-release
  // parts compare as numbers (beta.2 < beta.11), a numeric identifier sorts before one with
  // letters (alpha.1 < alpha.beta), any pre-release comes before its release, and minor 10 beats
  // minor 1 numerically.
  const char* ascending[] = {"0.9.9", "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2",
                             "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "1.1.9", "1.1.23", "1.1.24", "1.10.0", "2.0.0"};
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_LT(version(ascending[i]), version(ascending[i + 1])) << ascending[i] << " < " << ascending[i + 1];
  }
  // Build metadata is ignored and a leading v is accepted, so these compare equal.
  EXPECT_EQ(version("1.1.23+build.5"), version("v1.1.23"));
  // These must be refused: empty text, too few or too many parts, leading zeros in a core number
  // or numeric pre-release part, an empty pre-release or build, letters in a core part, a word,
  // and a trailing space.
  for (const char* bad : {"", "1.1", "1.1.23.4", "01.1.23", "1.1.x", "1.1.23-", "1.1.23-01", "1.1.23+", "latest", "1.1.23 "}) {
    EXPECT_FALSE(parseSemanticVersion(bad)) << bad;
  }
}

TEST(ReleaseDescription, OffersOnlyANewerVersionWithAPackageInTheScope) {
  const std::string signature = vask::testing::base64(signatureText());
  const auto describe = [&](const std::string& v, const std::string& url) {
    return R"({"version":")" + v + R"(","notes":"Faster charts","pub_date":"2026-12-20T10:00:00Z","platforms":{")" +
           std::string(currentPlatformKey()) + R"(":{"url":")" + url + R"(","signature":")" + signature + R"("}}})";
  };
  const auto scope = scopeFor("https://api.vask.example");
  const auto running = version("1.1.23");

  // The package host differs from the API origin's host, yet the scope built from that origin
  // still accepts it.
  const auto offer = readReleaseDescription(describe("1.1.24", "https://downloads.vask.example/p.tar.gz"), running,
                                            currentPlatformKey(), scope);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->version.text, "1.1.24");
  EXPECT_EQ(offer->notes, "Faster charts");
  EXPECT_EQ(offer->date, "2026-12-20T10:00:00Z");
  EXPECT_EQ(offer->url, "https://downloads.vask.example/p.tar.gz");

  // Equal, older, a pre-release of the running version and an older minor all give no offer rather
  // than an error. Their URL is in scope, so the version alone decides.
  for (const char* same : {"1.1.23", "1.1.22", "1.1.23-beta.1", "1.0.99"}) {
    EXPECT_FALSE(readReleaseDescription(describe(same, "https://api.vask.example/p"), running, currentPlatformKey(), scope)) << same;
  }
}

TEST(ReleaseDescription, RefusesBrokenDescriptionsWithAClearMessage) {
  const std::string signature = vask::testing::base64(signatureText());
  const std::string platform(currentPlatformKey());
  const auto withPackage = [&](const std::string& url, const std::string& sig) {
    return R"({"version":"1.1.24","platforms":{")" + platform + R"(":{"url":")" + url + R"(","signature":")" + sig + R"("}}})";
  };
  // Each case must throw UpdateError whose message contains the given fragment.
  struct Case {
    std::string json;
    const char* message;
  } cases[] = {
      {"<html>502 Bad Gateway</html>", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"notes":"x","platforms":{}})", "has no version"},
      {R"({"version":7,"platforms":{}})", "version is not text"},
      {R"({"version":"next","platforms":{}})", "not a semantic version"},
      {R"({"version":"1.1.24"})", "has no platforms"},
      {R"({"version":"1.1.24","notes":5,"platforms":{}})", "notes is not text"},
      {R"({"version":"1.1.24","pub_date":"yesterday","platforms":{}})", "date is not a date"},
      {R"({"version":"1.1.24","platforms":{"windows-x86_64":{}}})", "no package for"},
      {withPackage("http://downloads.vask.example/p.tar.gz", signature), "not allowed"},
      {withPackage("https://evil.example.net/p.tar.gz", signature), "not allowed"},
      {withPackage("file:///tmp/p.tar.gz", signature), "not allowed"},
      {R"({"version":"1.1.24","platforms":{")" + platform + R"(":{"url":"https://api.vask.example/p"}}})", "no package signature"},
      {withPackage("https://api.vask.example/p", "%%%"), "not Base64"},
      {withPackage("https://api.vask.example/p", vask::testing::base64("untrusted comment: x\nnope\n")), "cannot be read"},
  };
  // Against this https scope, a plain-http URL, a foreign host and a file URL are all refused.
  const auto scope = scopeFor("https://api.vask.example");
  for (const auto& c : cases) {
    // Any return counts as a failure, even an empty one, since every case here must throw.
    try {
      readReleaseDescription(c.json, version("1.1.23"), platform, scope);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const UpdateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(PackagePaths, KeepEveryEntryInsideTheNewFolder) {
  struct Case {
    const char* name;
    const char* expected;  // null: refused
  } cases[] = {
      {"./", ""},          {".", ""},
      {"vask-terminal", "vask-terminal"}, {"./lib/libx.so", "lib/libx.so"},
      {"share/", "share"}, {"/etc/passwd", nullptr},
      {"../outside", nullptr}, {"a/../../outside", nullptr},
      {"a/./b", nullptr},  {"a//b", nullptr},
      {"a\\b", nullptr},   {"bad\nname", nullptr},
      {"", nullptr},
  };
  // Leading ./ and a trailing slash are dropped and the root maps to an empty path. Absolute
  // names, climbing .. segments, embedded . segments, empty segments, backslashes, a newline and
  // an empty name are refused.
  for (const auto& c : cases) {
    const auto path = packageEntryPath(c.name);
    if (!c.expected) {
      EXPECT_FALSE(path) << c.name;
    } else {
      ASSERT_TRUE(path) << c.name;
      EXPECT_EQ(*path, c.expected);
    }
  }
  struct Link {
    const char* at;
    const char* target;
    bool inside;
  } links[] = {
      {"Frameworks/Qt.framework/Versions/Current", "A", true},
      {"Frameworks/Qt.framework/QtCore", "Versions/Current/QtCore", true},
      {"lib/libx.so", "../lib2/libx.so.1", true},
      {"lib/escape", "../../etc/passwd", false},
      {"top", "/etc/passwd", false},
      {"a/b", "c/../../..", false},
      {"a/b", "./c", false},
      {"top", "..", false},
  };
  // Targets resolve from the link's own folder, so lib plus ../lib2 stays inside while lib plus
  // ../../etc climbs out. Absolute targets, .. from the top, and a target with a ./ segment are
  // judged not inside.
  for (const auto& l : links) EXPECT_EQ(linkStaysInside(l.at, l.target), l.inside) << l.at << " -> " << l.target;
}

TEST(PackagePaths, NothingIsPlacedThroughALink) {
  struct Entry {
    const char* path;
    bool link;
  };
  struct Case {
    std::vector<Entry> entries;
    int refusedAt;  // index of the first refused entry, -1: all placed
  } cases[] = {
      // A bundle's own links, beside and above the files they name.
      {{{"Versions/A/QtCore", false}, {"Versions/Current", true}, {"QtCore", true}}, -1},
      // The chain: the second link would be made inside the first one's target.
      {{{"t", false}, {"a/b/c/d/s", true}, {"a/b/c/d/s/l", true}}, 2},
      {{{"a/s", true}, {"a/s/x", false}}, 1},
      {{{"a/s", true}, {"a/s/deeper/x", false}}, 1},
      // A link over what is already there, or twice.
      {{{"a/s/x", false}, {"a/s", true}}, 1},
      {{{"a/s/l", true}, {"a/s", true}}, 1},
      {{{"lib", true}, {"lib", true}}, 1},
      {{{"lib", false}, {"lib", true}}, 1},
      {{{"lib", true}, {"lib", false}}, 1},
      {{{"", true}}, 0},
      // Names that only share a prefix are not beneath one another.
      {{{"a/s", true}, {"a/sx/file", false}, {"a/s.d", true}}, -1},
  };
  for (const auto& c : cases) {
    UnpackedTree tree;
    int refusedAt = -1;
    for (std::size_t i = 0; i < c.entries.size() && refusedAt < 0; ++i) {
      // admit's result tests true when it refuses the entry. The loop stops at the first refusal,
      // so later entries are never offered.
      if (tree.admit(c.entries[i].path, c.entries[i].link)) refusedAt = static_cast<int>(i);
    }
    EXPECT_EQ(refusedAt, c.refusedAt) << c.entries.back().path;
  }
}

TEST(PackageUnpack, WritesAWellFormedPackageAndRefusesHostileEntriesLeavingNothing) {
  TempDir dir("vask-unpack");
  auto entries = vask::testing::applicationEntries("1.1.24");
  // A link to a sibling file makes the well-formed package also exercise link creation.
  entries.push_back({PackageEntry::Link, "./current", "vask-terminal", 0777});
  vask::testing::writePackage(dir / "good.tar.gz", entries);
  unpackPackage(dir / "good.tar.gz", dir / "good");
  EXPECT_EQ(vask::testing::readText(dir / "good" / "vask-terminal"), "#!/bin/sh\necho new\n");
  EXPECT_TRUE((fs::status(dir / "good" / "vask-terminal").permissions() & fs::perms::owner_exec) != fs::perms::none);
  EXPECT_TRUE(fs::is_symlink(dir / "good" / "current"));

  // Escapes tried: a parent path, an absolute path, writing through a link to an outside folder, a
  // link climbing above the root, and two chains of links that each look inside on their own.
  const std::vector<PackageEntry> hostile[] = {
      {{PackageEntry::File, "../escaped", "x", 0644}},
      {{PackageEntry::File, "/tmp/vask-absolute-escape", "x", 0644}},
      {{PackageEntry::Link, "lib", "/etc", 0777}, {PackageEntry::File, "lib/written-through", "x", 0644}},
      {{PackageEntry::Link, "up", "../..", 0777}},
      // Each link looks inside on its own; together the second one points above the folder.
      {{PackageEntry::Directory, "t", "", 0755},
       {PackageEntry::Link, "a/b/c/d/s", "../../../../t", 0777},
       {PackageEntry::Link, "a/b/c/d/s/l", "../../../../../etc/passwd", 0777}},
      {{PackageEntry::Directory, "t", "", 0755},
       {PackageEntry::Link, "a/b/c/d/s", "../../../../t", 0777},
       {PackageEntry::File, "a/b/c/d/s/written-through", "x", 0644}},
  };
  int n = 0;
  for (const auto& package : hostile) {
    const fs::path archive = dir / ("hostile-" + std::to_string(n) + ".tar.gz");
    // n++ after the archive name is built pairs each archive with its own target, hostile-0.tar.gz
    // with hostile-0 and so on.
    const fs::path target = dir / ("hostile-" + std::to_string(n++));
    vask::testing::writePackage(archive, package);
    EXPECT_THROW(unpackPackage(archive, target), UpdateError) << archive;
    // A refused package must leave no partly unpacked target folder.
    EXPECT_FALSE(fs::exists(target));
  }
  EXPECT_FALSE(fs::exists(dir / "escaped"));
  // Checked at the real absolute path, since a successful escape would have written there, outside
  // the test folder.
  EXPECT_FALSE(fs::exists("/tmp/vask-absolute-escape"));

  // Cut off half-way: refused, nothing left behind.
  const std::string whole = vask::testing::readText(dir / "good.tar.gz");
  // Half the gzip bytes give a stream that ends early, and unpacking must treat that as an error,
  // not as a shorter package.
  vask::testing::writeText(dir / "cut.tar.gz", whole.substr(0, whole.size() / 2));
  EXPECT_THROW(unpackPackage(dir / "cut.tar.gz", dir / "cut"), UpdateError);
  EXPECT_FALSE(fs::exists(dir / "cut"));
}

TEST(Installation, IsFoundOnlyBesideItsManifestAndReplacedOnlyByTheOfferedRelease) {
  TempDir dir("vask-install");
  const fs::path root = vask::testing::makeInstallation(dir.path(), "1.1.23");
  std::string why;
  // Neither a missing executable nor one without install.json beside it counts as an installation;
  // why receives a reason that names the manifest.
  EXPECT_FALSE(locateInstallation(dir / "build" / "shell" / "vask-terminal", &why));
  vask::testing::writeText(dir / "build" / "shell" / "vask-terminal", "");
  EXPECT_FALSE(locateInstallation(dir / "build" / "shell" / "vask-terminal", &why));
  EXPECT_NE(why.find("install.json"), std::string::npos) << why;

  const auto installation = locateInstallation(root / "vask-terminal");
  ASSERT_TRUE(installation);
  EXPECT_EQ(installation->manifest.version.text, "1.1.23");

  struct Case {
    std::vector<PackageEntry> entries;
    const char* message;
  } refused[] = {
      {vask::testing::applicationEntries("1.1.25"), "not the offered 1.1.24"},
      {vask::testing::applicationEntries("1.1.24", "x", "darwin-aarch64"), "built for darwin-aarch64"},
      {{{PackageEntry::File, "install.json", R"({"name":"vask-terminal","version":"1.1.24","platform":")" + std::string(currentPlatformKey()) + R"("})", 0644}},
       "holds no executable"},
      {{{PackageEntry::File, "vask-terminal", "x", 0755}}, "not an application folder"},
  };
  // The same p.tar.gz is rewritten for each case, and after every refusal the old executable must
  // still be in place.
  for (auto& c : refused) {
    vask::testing::writePackage(dir / "p.tar.gz", c.entries);
    try {
      // The installation, the package, the executable's name inside it, the offered version and
      // the expected platform; the package's manifest must match the last two.
      replaceInstallation(*installation, dir / "p.tar.gz", "vask-terminal", version("1.1.24"), currentPlatformKey());
      ADD_FAILURE() << "installed a wrong package";
    } catch (const UpdateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(vask::testing::readText(root / "vask-terminal"), "#!/bin/sh\necho old\n");
  }

  vask::testing::writePackage(dir / "p.tar.gz", vask::testing::applicationEntries("1.1.24"));
  replaceInstallation(*installation, dir / "p.tar.gz", "vask-terminal", version("1.1.24"), currentPlatformKey());
  EXPECT_EQ(vask::testing::readText(root / "vask-terminal"), "#!/bin/sh\necho new\n");
  EXPECT_EQ(locateInstallation(root / "vask-terminal")->manifest.version.text, "1.1.24");
  // Only the installation is left: no staging or old folder beside it.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    // rfind from position 0 can only match at the start, so this is a starts-with test on every
    // name left beside the installation.
    EXPECT_NE(entry.path().filename().string().rfind(".vask-terminal", 0), 0u) << entry.path();
  }
}
