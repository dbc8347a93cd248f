// What the updater tells the main window: the forwarded update message
// ("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}") posted to its window object over the session bus,
// which hands it on to the settings window.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/message_bus.h"

namespace velmora::updater {

// wParam of the forwarded update message; these are the settings window's numbers and are
// kept so that both programs agree on them.
inline constexpr int64_t kReportDone = 1;
inline constexpr int64_t kReportFailed = 2;    // the download failed
inline constexpr int64_t kReportRefused = 3;   // refused, or the file did not verify
inline constexpr int64_t kReportProgress = 4;  // lParam: the percentage

// Posts the messages from a thread of its own, in order, so that a slow or absent window
// never holds up the download. Without a session bus, or while nobody owns the program's bus
// name, the messages are dropped.
class WindowReport {
 public:
  WindowReport();
  ~WindowReport();  // Finish(kReportFailed) when Finish was not called
  WindowReport(const WindowReport&) = delete;
  WindowReport& operator=(const WindowReport&) = delete;

  // Queues a progress message; one still waiting to be sent takes the newer percentage.
  void Progress(int percent);

  // Queues the closing message (kReportDone, kReportFailed or kReportRefused) and returns
  // once every queued message was posted or dropped.
  void Finish(int64_t wParam);

 private:
  void Send();

  std::unique_ptr<platform::MessageBus> bus_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<platform::BusMessage> queue_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace velmora::updater
