#pragma once
// Delivers report envelopes from a thread of its own, one after the other, so no caller ever
// waits on the network. Every envelope is already in the spool when it is queued; the sender
// removes the file once the service has taken the report (or refused it for good), and leaves it
// for the next start when the service could not be reached.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vask::crash {

class EnvelopeSender {
 public:
  enum class Outcome {
    Delivered,  // the service took it
    Refused,    // the service will never take it (a 4xx other than 408 and 429): drop it
    Failed,     // unreachable or busy: keep it for the next start
  };
  using Post = std::function<Outcome(const std::string& envelope)>;

  explicit EnvelopeSender(Post post);
  ~EnvelopeSender();  // stop(); what is still queued stays in the spool
  EnvelopeSender(const EnvelopeSender&) = delete;
  EnvelopeSender& operator=(const EnvelopeSender&) = delete;

  // `spooled`: the file holding the same envelope, removed once it is settled (may be empty).
  void enqueue(std::string envelope, std::filesystem::path spooled);

  // Waits until the queue is empty and nothing is being sent, or until the time is up; true when
  // everything was settled.
  bool flush(std::chrono::milliseconds timeout);

  // Ends the worker after the envelope it is sending, if any; queued ones are left in the spool.
  void stop();

 private:
  struct Item {
    std::string envelope;
    std::filesystem::path spooled;
  };
  void work();

  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Item> queue_;
  bool sending_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace vask::crash
