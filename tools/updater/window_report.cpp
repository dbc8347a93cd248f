/*
 * Sends progress and closing messages to the main window over the message bus from a worker
 * thread. Progress and Finish add to a mutex-guarded queue and signal queued_. Send drains the
 * queue and returns once it is empty after Finish, which then joins the thread.
 */
#include "window_report.h"

#include <tuple>

#include "app/app_identity.h"

namespace velmora::updater {

// thread_ is declared last, so Send starts only after bus_ and the queue exist.
WindowReport::WindowReport()
    : bus_(platform::MessageBus::Connect("", platform::WindowObjectPath("Updater"),
                                         [](const platform::BusMessage&) {})),
      thread_([this] { Send(); }) {}

WindowReport::~WindowReport() {
  if (thread_.joinable()) Finish(kReportFailed);
}

void WindowReport::Progress(int percent) {
  std::lock_guard lock(mutex_);
  if (finished_) return;
  // Example: progress 10 and then 20, queued before the thread sends, become one message with 20.
  if (!queue_.empty() && queue_.back().wParam == kReportProgress) {
    queue_.back().lParam = percent;
  } else {
    queue_.push_back({app::kSettingsForwardMessage, kReportProgress, percent});
  }
  queued_.notify_one();
}

void WindowReport::Finish(int64_t wParam) {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    queue_.push_back({app::kSettingsForwardMessage, wParam, 0});
    finished_ = true;
    queued_.notify_one();
  }
  thread_.join();
}

void WindowReport::Send() {
  while (true) {
    platform::BusMessage message;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [this] { return !queue_.empty() || finished_; });
      if (queue_.empty()) return;
      message = queue_.front();
      queue_.pop_front();
    }
    // A window that is gone or does not answer loses the message; the download goes on.
    if (bus_) std::ignore = bus_->PostTo(app::kBusName, app::kMainWindowObjectPath, message);
  }
}

}  // namespace velmora::updater
