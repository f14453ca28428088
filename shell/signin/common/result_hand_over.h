#pragma once
// The one hand-over between the pool thread blocked in a module's sign-in call and the main
// thread that runs the sheet: a result box written before the signal and read after the wait.
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>

namespace vask::signin {

class ResultHandOver : public std::enable_shared_from_this<ResultHandOver> {
 public:
  // Stores the first result and wakes the waiting thread; later results are ignored. Returns
  // whether this call was the one that counted.
  bool deliver(std::string json);

  // Wakes the waiting thread with an empty box, unless a result came first.
  void abandon();

  // Blocks until deliver or abandon; the box's content (empty when abandoned).
  std::optional<std::string> wait();

  bool finished() const;

  // A handle for whoever may finish the call: when the last copy is dropped without a result
  // (the queued work was thrown away, the sheet was destroyed), the call is abandoned, so the
  // waiting thread never blocks forever.
  class Completion {
   public:
    Completion() = default;
    bool deliver(std::string json) const { return guard_ ? guard_->handOver->deliver(std::move(json)) : false; }
    bool finished() const { return !guard_ || guard_->handOver->finished(); }

   private:
    friend class ResultHandOver;
    struct Guard {
      explicit Guard(std::shared_ptr<ResultHandOver> h) : handOver(std::move(h)) {}
      Guard(const Guard&) = delete;
      Guard& operator=(const Guard&) = delete;
      ~Guard() {
        if (handOver) handOver->abandon();
      }
      std::shared_ptr<ResultHandOver> handOver;
    };
    explicit Completion(std::shared_ptr<ResultHandOver> handOver)
        : guard_(std::make_shared<Guard>(std::move(handOver))) {}
    std::shared_ptr<Guard> guard_;
  };
  Completion completion() { return Completion(shared_from_this()); }

 private:
  mutable std::mutex mutex_;
  bool finished_ = false;
  std::optional<std::string> box_;
  std::counting_semaphore<1> signal_{0};
};

}  // namespace vask::signin
