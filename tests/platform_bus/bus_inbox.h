// What a test's window received over the bus, filled on the bus thread and read by the test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

#include "platform/message_bus.h"

namespace velmora::platform {

inline void PrintTo(const BusMessage& m, std::ostream* os) {
  *os << "{\"" << m.name << "\", " << m.wParam << ", " << m.lParam << ", kind " << m.dataKind
      << ", " << m.data.size() << " bytes}";
}

namespace testing {

// Generous bound for something that must happen; a test that hits it fails.
inline constexpr auto kEventually = std::chrono::seconds(10);

class BusInbox {
 public:
  MessageBus::Handler Handler() {
    return [this](const BusMessage& message) {
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
      arrived_.notify_all();
    };
  }

  std::vector<BusMessage> Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }

  // True once at least `count` messages arrived.
  bool WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, kEventually, [&] { return messages_.size() >= count; });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<BusMessage> messages_;
};

}  // namespace testing
}  // namespace velmora::platform
