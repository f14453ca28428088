#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "store/atomic_file.h"
#include "store/store_document.h"

using namespace vask::store;
namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vask-atomic-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string file(const char* name) const { return path_ + "/" + name; }
  std::size_t count() const { return std::distance(fs::directory_iterator(path_), fs::directory_iterator()); }

 private:
  std::string path_;
};

std::string read(const std::string& path) {
  auto result = readFileBounded(path, kMaxStoreBytes);
  EXPECT_TRUE(std::holds_alternative<std::string>(result));
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : std::string();
}

std::string document(char fill) {
  StoreEntries entries;
  entries.set("payload", std::string(1024 * 1024, fill));
  return serializeStoreFile(entries, SecretsLocation::None);
}

}  // namespace

// The writer runs in a child process that stops itself inside the write; the parent then kills
// it with SIGKILL, as a crash or power cut would, and checks what is on disk.
TEST(AtomicFile, AKillAtAnyPointOfAWriteLeavesTheOldFileWhole) {
  for (auto stage : {WriteStage::PartlyWritten, WriteStage::Flushed}) {
    TempDir dir;
    const std::string path = dir.file("session.json");
    const std::string before = document('a');
    ASSERT_FALSE(writeFileAtomically(path, before, 0600));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      writeFileAtomically(path, document('b'), 0600, [stage](WriteStage reached) {
        if (reached == stage) ::raise(SIGSTOP);
      });
      std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the writer finished without stopping";
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(read(path), before);
    EXPECT_TRUE(std::holds_alternative<StoreFile>(parseStoreFile(read(path))));
    // The interrupted temporary is still there until the next load sweeps it away.
    EXPECT_EQ(dir.count(), 2u);
    removeLeftoverTemporaries(path);
    EXPECT_EQ(dir.count(), 1u);
    EXPECT_EQ(read(path), before);
  }
}

TEST(AtomicFile, ReplacesTheFileWithTheRequestedModeWhateverTheUmask) {
  TempDir dir;
  const std::string path = dir.file("session.json");
  const mode_t old = ::umask(0);
  ASSERT_FALSE(writeFileAtomically(path, "one", 0644));
  ASSERT_FALSE(writeFileAtomically(path, "two", 0600));
  ::umask(old);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(read(path), "two");
  EXPECT_EQ(dir.count(), 1u);
}

TEST(AtomicFile, ReadingRefusesLinksOversizedAndOddFiles) {
  TempDir dir;
  const std::string target = dir.file("real.json");
  ASSERT_FALSE(writeFileAtomically(target, std::string(100, 'x'), 0600));
  ASSERT_EQ(::symlink(target.c_str(), dir.file("link.json").c_str()), 0);
  EXPECT_TRUE(std::holds_alternative<FileMissing>(readFileBounded(dir.file("absent.json"), 1000)));
  EXPECT_TRUE(std::holds_alternative<FileReadError>(readFileBounded(dir.file("link.json"), 1000)));
  EXPECT_TRUE(std::holds_alternative<FileReadError>(readFileBounded(target, 99)));
  EXPECT_TRUE(std::holds_alternative<std::string>(readFileBounded(target, 100)));
  ASSERT_EQ(::mkdir(dir.file("folder.json").c_str(), 0700), 0);
  EXPECT_TRUE(std::holds_alternative<FileReadError>(readFileBounded(dir.file("folder.json"), 1000)));
}

TEST(AtomicFile, MoveAsideKeepsTheDamagedBytes) {
  TempDir dir;
  const std::string path = dir.file("session.json");
  ASSERT_FALSE(writeFileAtomically(path, "{\"trunc", 0600));
  const auto aside = moveAside(path);
  ASSERT_TRUE(aside);
  EXPECT_NE(aside->find("session.json.corrupt-"), std::string::npos);
  EXPECT_EQ(read(*aside), "{\"trunc");
  EXPECT_TRUE(std::holds_alternative<FileMissing>(readFileBounded(path, 100)));
}
