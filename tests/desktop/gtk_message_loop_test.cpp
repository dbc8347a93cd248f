/*
 * Tests GtkMessageLoop on GLib's default context, with the test thread as the UI thread. Post
 * queues work from any thread to run on the UI thread. Send waits until its work has run, or runs
 * it at once when called on the UI thread. Timers repeat until stopped. Run and the nested
 * RunUntil end with the code passed to Quit. Each run is bounded by a guard timer that quits with
 * -1, so a hung loop fails its test instead of blocking it.
 */
#include "toolkit/hosts/gtk/gtk_message_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velmora::toolkit {
namespace {

// Each test owns its loop; the loop lives on GLib's default context of the test thread.
class GtkMessageLoopTest : public ::testing::Test {
 protected:
  // Runs the loop for at most timeoutMs (a safety net: a hung test fails instead of blocking).
  int RunWithTimeout(uint32_t timeoutMs) {
    TimerHandle guard = loop_->StartTimer(timeoutMs, [this] {
      timedOut_ = true;
      loop_->Quit(-1);
    });
    int code = loop_->Run();
    // Stopped after the run so it cannot fire during a later run.
    loop_->StopTimer(guard);
    return code;
  }

  std::unique_ptr<GtkMessageLoop> loop_ = std::make_unique<GtkMessageLoop>();
  bool timedOut_ = false;
};

TEST_F(GtkMessageLoopTest, PostedWorkFromOtherThreadsRunsOnTheUiThreadInOrderPerThread) {
  // 4 threads × 200 posts; the last of the 800 to run quits with 7.
  constexpr int kThreads = 4, kPerThread = 200;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> ran{0};
  bool allOnUiThread = true;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        loop_->Post([&, t, i] {
          // A plain bool is enough because only work running on the UI thread writes it.
          allOnUiThread = allOnUiThread && loop_->IsUiThread();
          seen[t].push_back(i);
          if (++ran == kThreads * kPerThread) loop_->Quit(7);
        });
      }
    });
  }
  EXPECT_EQ(RunWithTimeout(5000), 7);
  for (auto& poster : posters) poster.join();
  EXPECT_TRUE(allOnUiThread);
  // Only order within each thread is checked; how the threads' work interleaves is left open.
  for (const auto& order : seen) {
    ASSERT_EQ(order.size(), static_cast<size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(order[i], i);
  }
}

TEST_F(GtkMessageLoopTest, SendFromAnotherThreadReturnsAfterTheWorkRanOnTheUiThread) {
  int value = 0;
  bool ranOnUiThread = false;
  bool valueSeenAfterSend = false;
  std::thread sender([&] {
    EXPECT_FALSE(loop_->IsUiThread());
    loop_->Send([&] {
      ranOnUiThread = loop_->IsUiThread();
      value = 42;
    });
    // Reading 42 here, on the sender thread, shows that Send returned only after the work had run.
    valueSeenAfterSend = value == 42;
    // Quit is posted from the sender so the loop ends only after the Send is finished.
    loop_->Post([&] { loop_->Quit(0); });
  });
  EXPECT_EQ(RunWithTimeout(5000), 0);
  sender.join();
  EXPECT_TRUE(ranOnUiThread);
  EXPECT_TRUE(valueSeenAfterSend);
}

// A thread that sends after the loop ended (a bus thread handing the window a signal during
// the program's exit) returns without its work having run instead of waiting for ever; once
// the loop runs again, sends run again.
TEST_F(GtkMessageLoopTest, ASendAfterTheLoopEndedReturnsWithoutItsWorkRunning) {
  loop_->Post([this] { loop_->Quit(0); });
  ASSERT_EQ(RunWithTimeout(5000), 0);
  std::atomic<bool> ran{false};
  std::future<void> sent =
      std::async(std::launch::async, [&] { loop_->Send([&] { ran = true; }); });
  const bool returned = sent.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  EXPECT_TRUE(returned) << "the sender still waits for the ended loop";
  EXPECT_FALSE(ran);
  // Without the release the work is still queued: run it, so that the sender can end.
  while (sent.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    g_main_context_iteration(nullptr, TRUE);

  ran = false;
  std::thread again;
  // The second sender starts from inside posted work, so the loop is already running when it
  // sends.
  loop_->Post([&] {
    again = std::thread([&] {
      loop_->Send([&] { ran = true; });
      loop_->Post([this] { loop_->Quit(1); });
    });
  });
  EXPECT_EQ(RunWithTimeout(5000), 1);
  again.join();
  EXPECT_TRUE(ran);
}

TEST_F(GtkMessageLoopTest, SendOnTheUiThreadRunsAtOnceWithoutTheLoopRunning) {
  bool ran = false;
  // No Run here: the test thread is the UI thread, so the work runs inside Send.
  loop_->Send([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST_F(GtkMessageLoopTest, PendingSendIsReleasedWhenTheLoopIsDestroyed) {
  std::atomic<bool> returned{false};
  std::atomic<bool> workRan{false};
  std::thread sender([&] {
    loop_->Send([&] { workRan = true; });
    returned = true;
  });
  // Wait until the send is queued, then drop the loop without running it.
  while (!g_main_context_pending(nullptr)) std::this_thread::yield();
  loop_.reset();
  sender.join();
  EXPECT_TRUE(returned);
  EXPECT_FALSE(workRan);
}

TEST_F(GtkMessageLoopTest, TimerRepeatsUntilItStopsItself) {
  int ticks = 0;
  TimerHandle timer = 0;
  timer = loop_->StartTimer(5, [&] {
    if (++ticks == 3) {
      loop_->StopTimer(timer);
      loop_->StartTimer(30, [&] { loop_->Quit(0); });
    }
  });
  uint64_t start = loop_->NowMs();
  EXPECT_EQ(RunWithTimeout(5000), 0);
  EXPECT_EQ(ticks, 3);
  // Three ticks of 5 ms plus the 30 ms quit timer make at least 45 ms.
  EXPECT_GE(loop_->NowMs() - start, 15u + 30u);
}

TEST_F(GtkMessageLoopTest, StoppingAnUnknownOrStoppedTimerIsHarmless) {
  TimerHandle timer = loop_->StartTimer(1000, [] {});
  loop_->StopTimer(timer);
  loop_->StopTimer(timer);
  // 0 and 999999 were never returned by StartTimer; stopping them must not affect the loop, which
  // still runs and returns 3.
  loop_->StopTimer(0);
  loop_->StopTimer(999999);
  loop_->Post([&] { loop_->Quit(3); });
  EXPECT_EQ(RunWithTimeout(5000), 3);
}

TEST_F(GtkMessageLoopTest, RunUntilReturnsWhenAnotherThreadSetsTheFlag) {
  std::atomic<bool> done{false};
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    done = true;
  });
  TimerHandle guard = loop_->StartTimer(5000, [&] {
    timedOut_ = true;
    loop_->Quit(-1);
  });
  // No work is posted to wake the loop; RunUntil must notice the flag set from the other thread on
  // its own, and the guard catches it if it never does.
  loop_->RunUntil(done);
  loop_->StopTimer(guard);
  setter.join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(timedOut_);
}

TEST_F(GtkMessageLoopTest, QuitInsideANestedLoopEndsItAndTheOuterLoop) {
  std::atomic<bool> never{false};
  bool nestedReturned = false;
  loop_->Post([&] {
    loop_->Post([&] { loop_->Quit(5); });
    // The flag never becomes true, so only Quit(5) can end this nested loop; the outer Run then
    // returns 5 as well.
    loop_->RunUntil(never);
    nestedReturned = true;
  });
  EXPECT_EQ(RunWithTimeout(5000), 5);
  EXPECT_TRUE(nestedReturned);
  EXPECT_FALSE(timedOut_);
}

TEST_F(GtkMessageLoopTest, ANestedLoopRunsTheQueuedWorkInOrder) {
  std::vector<std::string> order;
  std::atomic<bool> modalDone{false};
  loop_->Post([&] {
    order.push_back("modal opens");
    loop_->Post([&] {
      order.push_back("posted inside");
      modalDone = true;
    });
    loop_->RunUntil(modalDone);
    order.push_back("modal closed");
    loop_->Quit(0);
  });
  // Queued before the nested loop opens, so the nested loop runs it ahead of the work posted
  // inside.
  loop_->Post([&] { order.push_back("queued before"); });
  EXPECT_EQ(RunWithTimeout(5000), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"modal opens", "queued before", "posted inside",
                                             "modal closed"}));
}

TEST_F(GtkMessageLoopTest, QuitBeforeRunReturnsAtOnceAndTheLoopCanRunAgain) {
  loop_->Quit(9);
  // A Quit issued before Run makes Run return its code at once; the next Run is not ended by it.
  EXPECT_EQ(loop_->Run(), 9);
  bool ran = false;
  loop_->Post([&] {
    ran = true;
    loop_->Quit(1);
  });
  EXPECT_EQ(RunWithTimeout(5000), 1);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace velmora::toolkit
