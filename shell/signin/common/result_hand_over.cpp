/*
 * deliver and abandon set finished_ under the mutex, so only the first of them releases the
 * semaphore. wait acquires it once, then reads box_ under the lock; box_ is empty after an
 * abandon.
 */
#include "signin/common/result_hand_over.h"

namespace vask::signin {

bool ResultHandOver::deliver(std::string json) {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return false;
    finished_ = true;
    box_ = std::move(json);
  }
  signal_.release();
  return true;
}

void ResultHandOver::abandon() {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    finished_ = true;
  }
  signal_.release();
}

std::optional<std::string> ResultHandOver::wait() {
  signal_.acquire();
  std::lock_guard lock(mutex_);
  return box_;
}

bool ResultHandOver::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

}  // namespace vask::signin
