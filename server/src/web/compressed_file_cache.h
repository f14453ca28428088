// Compressed bodies of static files, kept in memory so that each version of a file is compressed
// once. A version is the file's size and modification time: a rebuilt web UI is picked up on the
// next request without a restart. The total size of the kept bodies is bounded; the least
// recently used go first. Safe to share between the server's worker threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vask::web {

struct FileVersion {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  bool operator==(const FileVersion&) const = default;
};

class CompressedFileCache {
public:
  using Body = std::shared_ptr<const std::string>;
  using Compress = std::function<std::string(std::string_view plain)>;
  // Reads the file's bytes; nullopt when they are not the version asked for (the file changed or
  // went away while it was read).
  using ReadPlain = std::function<std::optional<std::string>()>;

  struct Stats {
    std::uint64_t hits = 0;
    std::uint64_t compressions = 0;
    std::uint64_t evictions = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;  // compressed bytes kept
  };

  CompressedFileCache(std::size_t maxBytes, Compress compress);

  // The compressed body of `path` at `version`. A hit reads nothing from disk. On a miss one
  // thread reads and compresses while the others asking for the same version wait for its result
  // instead of compressing too. Nullptr when `readPlain` gave nothing. A body larger than the
  // whole bound is returned but not kept. Exceptions of `readPlain` and the compressor reach every
  // waiting caller.
  Body get(const std::string& path, const FileVersion& version, const ReadPlain& readPlain);

  Stats stats() const;

private:
  struct Entry {
    FileVersion version;
    Body body;
    std::list<std::string>::iterator recency;  // position in recency_
  };
  struct Pending {
    FileVersion version;
    std::shared_future<Body> result;
  };

  void keep(const std::string& path, const FileVersion& version, Body body);  // mutex_ held
  void drop(std::unordered_map<std::string, Entry>::iterator it);             // mutex_ held

  const std::size_t maxBytes_;
  const Compress compress_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;     // one version per path: the latest asked for
  std::list<std::string> recency_;                     // paths, most recently used first
  std::multimap<std::string, Pending> pending_;        // compressions running now
  Stats stats_;
};

}  // namespace vask::web
