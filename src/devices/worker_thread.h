// A worker thread that ends when its manual-reset exit event is signalled, stopped with a
// bounded wait and the thread-exit log texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/event.h"

namespace velmora::devices {

// How a stop ended.
enum class [[nodiscard]] StopOutcome{
    NotRunning,  // there was no thread
    Finished,    // the thread ended within the wait and was joined
    TimedOut,    // the thread did not end in time and was abandoned (it runs on to its end)
};

// One worker thread with its exit event. The body receives the exit event and must return
// soon after it is signalled. The body and the exit event live in a block the thread shares.
// A thread that does not end within its stop wait is abandoned: nobody waits for it any more
// and a new thread may start, but it is never killed (it may hold a lock) and it is joined when
// this object goes, because its body reaches the object's owner.
class WorkerThread {
 public:
  WorkerThread() = default;
  // A thread still running is signalled and joined: its body may reach its owner, which is
  // going away.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts body on a new thread with a fresh, unsignalled exit event. A thread still held is
  // stopped first (joined without limit).
  void Start(std::function<void(platform::Event& exit)> body);
  bool IsRunning() const { return block_ != nullptr; }

  // Signals the exit event and waits up to waitMs for the body to return. On time-out the
  // thread is abandoned, never killed. The caller logs the outcome in its own words.
  StopOutcome Stop(uint32_t waitMs);
  // Signals the exit event without waiting (shutdown signals every worker before waiting).
  void SignalExit();
  // Signals the exit event and waits without limit for the thread and for every thread
  // abandoned before: none of them runs any more once this returns.
  void JoinAll();

 private:
  struct Block;
  void Join();

  std::shared_ptr<Block> block_;
  std::thread thread_;
  std::vector<std::thread> abandoned_;
};

// Stops a device thread (Stop) and logs the outcome with the device thread-exit texts.
void StopDeviceThread(WorkerThread& thread, uint32_t waitMs);

}  // namespace velmora::devices
