#include "toolkit/core/send_waiters.h"

#include <condition_variable>
#include <utility>

namespace velmora::toolkit {

struct SendWaiters::Waiter {
  enum class State { Queued, Running, Done, GivenUp };

  std::mutex mutex;
  std::condition_variable changed;
  State state = State::Queued;

  void Wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return state == State::Done || state == State::GivenUp; });
  }
  // The loop ended with the work still queued: the sender goes on, the work will not run.
  void GiveUp() {
    std::lock_guard lock(mutex);
    if (state != State::Queued) return;
    state = State::GivenUp;
    changed.notify_all();
  }
};

// Lives inside the queued work, so the sender is released both when the work has run and
// when the queue is dropped without running it.
struct SendWaiters::Guard {
  explicit Guard(std::shared_ptr<Waiter> waiter) : waiter(std::move(waiter)) {}
  ~Guard() {
    std::lock_guard lock(waiter->mutex);
    if (waiter->state != Waiter::State::GivenUp) waiter->state = Waiter::State::Done;
    waiter->changed.notify_all();
  }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

  // False when the sender was released already: its work must not run any more.
  bool Begin() {
    std::lock_guard lock(waiter->mutex);
    if (waiter->state == Waiter::State::GivenUp) return false;
    waiter->state = Waiter::State::Running;
    return true;
  }

  std::shared_ptr<Waiter> waiter;
};

void SendWaiters::SendAndWait(std::function<void()> work,
                              const std::function<void(std::function<void()>)>& queue) {
  auto waiter = std::make_shared<Waiter>();
  {
    std::lock_guard lock(mutex_);
    if (ended_) return;
    std::erase_if(waiting_, [](const std::weak_ptr<Waiter>& known) { return known.expired(); });
    waiting_.push_back(waiter);
  }
  auto guard = std::make_shared<Guard>(waiter);
  queue([guard, work = std::move(work)] {
    if (guard->Begin()) work();
  });
  guard.reset();
  waiter->Wait();
}

void SendWaiters::LoopStarted() {
  std::lock_guard lock(mutex_);
  ended_ = false;
}

void SendWaiters::LoopEnded() {
  std::vector<std::weak_ptr<Waiter>> waiting;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    waiting.swap(waiting_);
  }
  for (const std::weak_ptr<Waiter>& known : waiting) {
    if (std::shared_ptr<Waiter> waiter = known.lock()) waiter->GiveUp();
  }
}

}  // namespace velmora::toolkit
