// SIGTERM and SIGINT delivered as a call on a thread of their own, so that the program can end
// as its own exit command does (a signal handler could do nothing safe with the UI).
#pragma once

#include <functional>
#include <thread>

namespace velmora::platform {

class TerminationSignals {
 public:
  // Blocks SIGTERM and SIGINT in the calling thread and every thread it starts afterwards;
  // call it first thing in main, before any other thread exists.
  static void BlockInProcess();

  // Calls onSignal (on the watcher's thread) each time SIGTERM or SIGINT arrives. False when
  // the watcher cannot be set up.
  [[nodiscard]] bool Start(std::function<void(int signal)> onSignal);
  ~TerminationSignals();  // stops the watcher

 private:
  int signalFd_ = -1;
  int stopFd_ = -1;
  std::thread thread_;
};

}  // namespace velmora::platform
