/*
 * Keeps compressed bodies per path and file version. It uses a map of entries, a recency list of
 * paths and a multimap of compressions in progress, all under one mutex. get() returns a hit or
 * joins a running compression of the same version. Otherwise it registers its own promise,
 * compresses outside the lock, then publishes the result to the cache and to the waiters.
 */
#include "web/compressed_file_cache.h"

#include <utility>

namespace vask::web {

CompressedFileCache::CompressedFileCache(std::size_t maxBytes, Compress compress)
    : maxBytes_(maxBytes), compress_(std::move(compress)) {}

CompressedFileCache::Body CompressedFileCache::get(const std::string& path, const FileVersion& version,
                                                   const ReadPlain& readPlain) {
  std::promise<Body> promise;
  {
    std::unique_lock lock(mutex_);
    if (auto it = entries_.find(path); it != entries_.end() && it->second.version == version) {
      // splice moves the path to the front without invalidating the iterator stored in the entry.
      recency_.splice(recency_.begin(), recency_, it->second.recency);
      ++stats_.hits;
      return it->second.body;
    }
    const auto [first, last] = pending_.equal_range(path);
    for (auto p = first; p != last; ++p) {
      if (p->second.version != version) continue;
      // The shared_future is copied before unlocking, because the pending record can be erased
      // once the lock is released.
      auto result = p->second.result;
      lock.unlock();
      return result.get();
    }
    pending_.emplace(path, Pending{version, promise.get_future().share()});
  }

  auto finish = [&] {  // mutex_ held
    const auto [first, last] = pending_.equal_range(path);
    for (auto p = first; p != last; ++p)
      if (p->second.version == version) {
        // Pending is cleared before the promise is fulfilled. A caller arriving in between finds
        // the kept entry, or starts its own compression when the body was nullptr or not kept.
        pending_.erase(p);
        break;
      }
  };

  Body body;
  try {
    if (auto plain = readPlain()) body = std::make_shared<const std::string>(compress_(*plain));
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      finish();
    }
    // Waiters that already hold the future receive the same exception through result.get().
    promise.set_exception(std::current_exception());
    throw;
  }
  {
    std::lock_guard lock(mutex_);
    finish();
    if (body) {
      ++stats_.compressions;
      keep(path, version, body);
    }
  }
  promise.set_value(body);
  return body;
}

void CompressedFileCache::keep(const std::string& path, const FileVersion& version, Body body) {
  // A new version replaces the old one at once: nothing will ask for the old bytes again.
  if (auto it = entries_.find(path); it != entries_.end()) drop(it);
  // The old version has already been dropped here, so a body that is too large leaves the path
  // uncached.
  if (body->size() > maxBytes_) return;
  recency_.push_front(path);
  stats_.bytes += body->size();
  entries_.emplace(path, Entry{version, std::move(body), recency_.begin()});
  // The new body is at the front and is at most maxBytes_, so this loop never evicts it. With
  // maxBytes_ 100, kept bodies of 40 and 50 plus a new 30 make 120; the oldest, the 40, goes,
  // leaving 80.
  while (stats_.bytes > maxBytes_) {
    drop(entries_.find(recency_.back()));
    ++stats_.evictions;
  }
}

void CompressedFileCache::drop(std::unordered_map<std::string, Entry>::iterator it) {
  stats_.bytes -= it->second.body->size();
  recency_.erase(it->second.recency);
  entries_.erase(it);
}

CompressedFileCache::Stats CompressedFileCache::stats() const {
  std::lock_guard lock(mutex_);
  Stats s = stats_;
  s.entries = entries_.size();
  return s;
}

}  // namespace vask::web
