// The threads waiting in MessageLoop::Send for their work to run on the UI thread. Each is
// released when its work has run, when the work is dropped unrun (the loop goes with it
// queued), or when the loop's Run ends first: no thread waits for ever on a loop that no longer
// runs, such as a bus thread that hands the window a signal during the program's exit.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora::toolkit {

class SendWaiters {
 public:
  // From a thread other than the UI thread: hands queue the work, wrapped, to queue for the UI
  // thread, and returns when it has run or was given up. Returns at once, without queueing,
  // while the loop has ended.
  void SendAndWait(std::function<void()> work,
                   const std::function<void(std::function<void()>)>& queue);
  // The loop runs (again): senders wait for it.
  void LoopStarted();
  // The loop's Run returned: every sender still waiting is released and its work will not
  // run; later senders return at once until the loop runs again. On the UI thread.
  void LoopEnded();

 private:
  struct Waiter;
  struct Guard;

  std::mutex mutex_;
  bool ended_ = false;
  std::vector<std::weak_ptr<Waiter>> waiting_;
};

}  // namespace velmora::toolkit
