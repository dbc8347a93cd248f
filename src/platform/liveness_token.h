// A token an object holds for its lifetime, so that work it hands to another thread's queue
// is dropped when the object is gone by the time the work runs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace velmora::platform {

// Held by an object (as a member) whose work waits in a queue, typically the UI thread's
// message loop, and may run after the object was destroyed. Guard wraps such work so that it
// runs only while the token lives and has not been revoked. Guard may be called from any
// thread; the object's destruction must not overlap a Guard call (stop the threads that post
// before the token goes).
class LivenessToken {
 public:
  LivenessToken() = default;
  ~LivenessToken() { Revoke(); }
  LivenessToken(const LivenessToken&) = delete;
  LivenessToken& operator=(const LivenessToken&) = delete;

  // Work guarded from now on is dropped. An owner calls it first in its destructor when the
  // rest of that destruction may run queued work.
  void Revoke() { *alive_ = false; }

  // work, run only while the token's owner still lives.
  std::function<void()> Guard(std::function<void()> work) const {
    return [weak = std::weak_ptr<std::atomic<bool>>(alive_), work = std::move(work)] {
      const std::shared_ptr<std::atomic<bool>> alive = weak.lock();
      if (alive && alive->load()) work();
    };
  }

 private:
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace velmora::platform
