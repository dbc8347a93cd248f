// The UI thread's queue as the capture tests see it: posted work waits until the test runs it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/input_capture/input_capture.h"

namespace velmora::platform::testing {

class PostedWork {
 public:
  UiPoster Poster() {
    return [this](std::function<void()> work) {
      std::lock_guard<std::mutex> hold(lock_);
      work_.push_back(std::move(work));
      arrived_.notify_all();
    };
  }
  // Runs what has been posted; the number run.
  size_t Run() {
    size_t ran = 0;
    for (;;) {
      std::function<void()> work;
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (work_.empty()) return ran;
        work = std::move(work_.front());
        work_.pop_front();
      }
      work();
      ++ran;
    }
  }
  // Waits until `count` pieces of work are queued (at most the time given).
  bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock<std::mutex> hold(lock_);
    return arrived_.wait_for(hold, limit, [&] { return work_.size() >= count; });
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> work_;
};

}  // namespace velmora::platform::testing
