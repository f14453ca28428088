/*
 * Checks how a ResultHandOver passes one sign-in result from any thread to a waiter. Completions
 * taken from the shared object deliver at most one result, and a later deliver returns false.
 * wait() blocks until a result arrives. If every completion is dropped without delivering, wait()
 * returns an empty optional instead.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "signin/common/result_hand_over.h"

using vask::signin::ResultHandOver;

TEST(ResultHandOver, TheFirstResultWinsAndLaterOnesAreIgnored) {
  auto handOver = std::make_shared<ResultHandOver>();
  auto completion = handOver->completion();
  EXPECT_TRUE(completion.deliver("first"));
  EXPECT_FALSE(completion.deliver("second"));
  EXPECT_TRUE(completion.finished());
  EXPECT_EQ(handOver->wait(), "first");
}

TEST(ResultHandOver, TheWaitingThreadReceivesAResultDeliveredElsewhere) {
  auto handOver = std::make_shared<ResultHandOver>();
  std::atomic<bool> returned{false};
  std::optional<std::string> got;
  std::thread waiter([&] {
    got = handOver->wait();
    returned = true;
  });
  // The 20 ms pause gives the waiter time to enter wait(), so returned still being false shows it
  // really blocked before the delivery.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(returned.load());
  handOver->completion().deliver(R"({"url":"vask://x"})");
  waiter.join();
  EXPECT_EQ(got, R"({"url":"vask://x"})");
}

TEST(ResultHandOver, DroppingEveryCompletionWithoutAResultEndsTheWaitEmpty) {
  auto handOver = std::make_shared<ResultHandOver>();
  {
    auto queued = handOver->completion();
    // The original and its copy both go out of scope here without delivering, so wait() must
    // return nullopt rather than block forever.
    auto copy = queued;  // the sheet's copy
  }
  EXPECT_EQ(handOver->wait(), std::nullopt);
}

TEST(ResultHandOver, DroppingCompletionsAfterAResultKeepsTheResult) {
  auto handOver = std::make_shared<ResultHandOver>();
  {
    auto completion = handOver->completion();
    completion.deliver("done");
  }
  EXPECT_EQ(handOver->wait(), "done");
}
