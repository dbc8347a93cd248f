// What a capture backend reported to its sink, from the backend's thread: the inputs in order and
// the focus losses, with waits that give up after five seconds.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/input_capture/capture_backend.h"

namespace velmora::testing {

class CollectedInput : public platform::RawInputSink {
 public:
  void OnRawInput(const platform::RawInput& input) override {
    std::lock_guard<std::mutex> hold(lock_);
    inputs_.push_back(input);
    changed_.notify_all();
  }
  void OnFocusLost() override {
    std::lock_guard<std::mutex> hold(lock_);
    ++focusLost_;
    changed_.notify_all();
  }
  // The inputs so far, once there are `count` of them or the wait gave up.
  std::vector<platform::RawInput> WaitFor(size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, std::chrono::seconds(5), [&] { return inputs_.size() >= count; });
    return inputs_;
  }
  bool WaitForFocusLost() {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(5), [&] { return focusLost_ > 0; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<platform::RawInput> inputs_;
  int focusLost_ = 0;
};

}  // namespace velmora::testing
