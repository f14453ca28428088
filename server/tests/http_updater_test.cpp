// The desktop updater's endpoints over a releases folder.
#include <gtest/gtest.h>

#include <fstream>

#include "releases/release_catalog.h"
#include "test_support.h"

namespace vask {
namespace {

using testing::TestServer;
namespace fs = std::filesystem;

// Creates any missing parent folders first, so a file can be written at any depth. The stream is a
// temporary, so it is flushed and closed at the end of this statement, before the server can read
// it.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class HttpUpdaterTest : public ::testing::Test {
protected:
  // The folder sits under the server's data directory and is created only when writeFile first
  // puts something in it, so a test can also run with no folder at all.
  fs::path releases() const { return server.dataDir() / "releases"; }

  // A release as ./vask package writes it: manifest, package and signature.
  void publish(const std::string& version, const std::string& bytes = "package bytes") {
    // The package name carries both version and platform, and the manifest's platforms entry names
    // it by bare file name, relative to the releases folder.
    const std::string file = "vask-terminal-" + version + "-linux-x86_64.tar.gz";
    writeFile(releases() / file, bytes);
    // The signature is a small text file; the updater description carries the whole file
    // Base64-encoded, not just the signature line.
    writeFile(releases() / (file + ".minisig"), "untrusted comment: signature\nRUQ=\ntrusted comment: " + version + "\nAA==\n");
    writeFile(releases() / ("vask-terminal-" + version + ".json"),
              json{{"version", version}, {"notes", "Notes " + version}, {"pub_date", "2026-12-20T10:00:00Z"},
                   {"platforms", {{"linux-x86_64", {{"file", file}}}}}}
                  .dump());
  }

  TestServer server;
};

// A missing releases folder and an empty one both answer 204 with no body, not an error.
TEST_F(HttpUpdaterTest, NothingPublishedIsNoUpdate) {
  EXPECT_EQ(server.get("/updater/latest").status, 204);
  fs::create_directories(releases());
  EXPECT_EQ(server.get("/updater/latest").status, 204);
}

TEST_F(HttpUpdaterTest, DescribesTheNewestCompleteReleaseAndServesItsPackage) {
  publish("1.1.24");
  publish("1.2.0-beta.1");
  // 1.10.0 must beat 1.2.0-beta.1 and 1.1.24 by numeric comparison, not string order. Its 600 KiB
  // body checks that a larger package arrives whole.
  publish("1.10.0", std::string(600 * 1024, 'z'));
  // Newer, but broken: skipped.
  writeFile(releases() / "vask-terminal-9.0.0.json", R"({"version":"9.0.0","platforms":{"linux-x86_64":{"file":"missing.tar.gz"}}})");
  // A file name that climbs out of the folder with .. is skipped just like a missing package. So
  // neither 9.x manifest wins despite its higher version.
  writeFile(releases() / "vask-terminal-9.1.0.json", R"({"version":"9.1.0","platforms":{"linux-x86_64":{"file":"../vask.db"}}})");
  // An unparsable manifest is ignored rather than failing the whole listing.
  writeFile(releases() / "garbage.json", "{not json");

  const auto reply = server.get("/updater/latest");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.header("Cache-Control"), "no-store");
  const json description = reply.parsed();
  EXPECT_EQ(description["version"], "1.10.0");
  EXPECT_EQ(description["notes"], "Notes 1.10.0");
  EXPECT_EQ(description["pub_date"], "2026-12-20T10:00:00Z");
  const json& linux = description["platforms"]["linux-x86_64"];
  // The package URL is absolute, built from the address and port that the test server listens on.
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  EXPECT_EQ(linux["url"], base + "/updater/packages/vask-terminal-1.10.0-linux-x86_64.tar.gz");
  // The signature travels as the Base64 of the .minisig file.
  EXPECT_EQ(linux["signature"].get<std::string>().substr(0, 12), "dW50cnVzdGVk");

  const auto package = server.get("/updater/packages/vask-terminal-1.10.0-linux-x86_64.tar.gz");
  ASSERT_EQ(package.status, 200);
  EXPECT_EQ(package.header("Content-Type"), "application/gzip");
  EXPECT_EQ(package.body, std::string(600 * 1024, 'z'));
}

TEST_F(HttpUpdaterTest, ServesOnlyPackageFilesFromTheReleasesFolder) {
  publish("1.1.24");
  writeFile(server.dataDir() / "outside.tar.gz", "not a release");
  // A manifest, an encoded traversal, a dotfile, a non-package name, an absent file and a
  // signature file all answer 404. Only package files in the releases folder are served.
  for (const char* path : {"/updater/packages/vask-terminal-1.1.24.json", "/updater/packages/..%2Foutside.tar.gz",
                           "/updater/packages/.hidden.tar.gz", "/updater/packages/server.key",
                           "/updater/packages/absent.tar.gz",
                           "/updater/packages/vask-terminal-1.1.24-linux-x86_64.tar.gz.minisig"}) {
    EXPECT_EQ(server.get(path).status, 404) << path;
  }
}

TEST(ReleaseVersions, CompareBySemanticPrecedence) {
  // Each entry must rank strictly below the next. A prerelease ranks below its release, alpha
  // below alpha.1, and numeric identifiers compare as numbers, so beta.2 is below beta.11.
  const char* ascending[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0", "1.1.23", "1.1.24", "1.10.0"};
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_EQ(releases::compareVersions(ascending[i], ascending[i + 1]), -1) << ascending[i];
  }
  // Build metadata after + does not affect precedence.
  EXPECT_EQ(releases::compareVersions("1.1.23+7", "1.1.23"), 0);
  // A version without three numeric parts gets no ordering at all, rather than a guess.
  EXPECT_EQ(releases::compareVersions("1.1", "1.1.23"), std::nullopt);
}

}  // namespace
}  // namespace vask
