/*
 * One worker thread takes envelopes off a mutex-guarded queue and posts them. enqueue() adds,
 * flush() waits on the idle signal, and stop() ends the worker; the destructor also calls it.
 */
#include "crash/envelope_sender.h"

#include <system_error>

namespace vask::crash {

// worker_ is declared last, so the thread starts only after the members it reads are constructed.
EnvelopeSender::EnvelopeSender(Post post) : post_(std::move(post)), worker_([this] { work(); }) {}

EnvelopeSender::~EnvelopeSender() { stop(); }

void EnvelopeSender::enqueue(std::string envelope, std::filesystem::path spooled) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;  // it stays in the spool
    queue_.push_back({std::move(envelope), std::move(spooled)});
  }
  wake_.notify_one();
}

bool EnvelopeSender::flush(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !sending_; });
}

void EnvelopeSender::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void EnvelopeSender::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    Item item = std::move(queue_.front());
    queue_.pop_front();
    sending_ = true;
    // The lock is dropped during the post, so enqueue() and flush() never wait on the network.
    lock.unlock();

    Outcome outcome = Outcome::Failed;
    try {
      outcome = post_(item.envelope);
    } catch (...) {
      // A transport failure is never the caller's problem; the report waits for the next start.
    }
    // Both Delivered and Refused remove the spool file; only Failed keeps it.
    if (outcome != Outcome::Failed && !item.spooled.empty()) {
      std::error_code ec;
      std::filesystem::remove(item.spooled, ec);
    }

    lock.lock();
    sending_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  sending_ = false;
  idle_.notify_all();
}

}  // namespace vask::crash
