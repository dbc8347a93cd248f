/*
 * Implements a message loop whose clock is a counter that moves only when timers fire or a test
 * advances it. Work from any thread goes into a mutex-guarded queue and wakes a waiting thread,
 * while timers live in a map used on the UI thread. RunPending drains queued work and due timers,
 * and AdvanceBy steps the clock one timer at a time. Run and RunUntil idle by jumping to the next
 * timer once nothing is queued. Send from another thread hands its work to SendWaiters, with Post
 * as the way to queue it.
 */
#include "toolkit/hosts/headless/headless_loop.h"

#include <algorithm>
#include <chrono>

namespace velmora::toolkit {

HeadlessLoop::HeadlessLoop() : uiThread_(std::this_thread::get_id()) {}

HeadlessLoop::~HeadlessLoop() {
  // Queued work is dropped; a sender waiting on it is released as its work goes.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is swapped out under the lock and destroyed after the lock is released, so the
    // dropped work's destructors run without mutex_ held.
    dropped.swap(posted_);
  }
}

void HeadlessLoop::Post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(work));
  }
  // Notifies after unlocking, which wakes Run, RunRealTime or Idle when they are waiting on wake_.
  wake_.notify_all();
}

void HeadlessLoop::Send(std::function<void()> work) {
  // On the UI thread the work runs at once, since this thread is the loop that would have to run
  // queued work.
  if (IsUiThread()) {
    work();
    return;
  }
  senders_.SendAndWait(std::move(work),
                       [this](std::function<void()> queued) { Post(std::move(queued)); });
}

bool HeadlessLoop::IsUiThread() const { return std::this_thread::get_id() == uiThread_; }

TimerHandle HeadlessLoop::StartTimer(uint32_t intervalMs, std::function<void()> tick) {
  // Handles count up from 1 and are never reused, so stopping a stale handle erases nothing.
  const TimerHandle handle = nextTimer_++;
  // The first fire is one interval after the current virtual time. For example, at now 100 with a
  // 250 ms interval the timer is due at 350.
  timers_[handle] = {now_.load() + intervalMs, intervalMs, std::move(tick)};
  return handle;
}

void HeadlessLoop::StopTimer(TimerHandle timer) { timers_.erase(timer); }

size_t HeadlessLoop::TimerCount() const { return timers_.size(); }

bool HeadlessLoop::QuitRequested() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return quit_;
}

bool HeadlessLoop::RunOnePosted() {
  std::function<void()> work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (posted_.empty()) return false;
    // The work is moved out and run after the lock is released, so it can Post more work without
    // deadlocking.
    work = std::move(posted_.front());
    posted_.pop_front();
  }
  work();
  return true;
}

bool HeadlessLoop::FireNextTimer(uint64_t limit) {
  auto next = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    // Picks the earliest due time at or below limit. On a tie the strict comparison keeps the
    // first entry in the map, which is the lowest handle.
    if (it->second.due <= limit && (next == timers_.end() || it->second.due < next->second.due))
      next = it;
  }
  if (next == timers_.end()) return false;
  // The clock only moves forward: an overdue timer fires at the current time without pulling the
  // clock back.
  if (next->second.due > now_.load()) now_ = next->second.due;
  // A zero interval would fire for ever at one instant; it repeats one millisecond later.
  next->second.due = now_.load() + (next->second.interval > 0 ? next->second.interval : 1);
  // A copy is run because the tick may stop its own timer, which would destroy the stored function
  // in the middle of the call.
  std::function<void()> tick = next->second.tick;  // the tick may stop its own timer
  tick();
  return true;
}

size_t HeadlessLoop::RunPending() {
  size_t ran = 0;
  while (true) {
    // Each round tries queued work first and fires a timer only when the queue is empty. Only
    // timers due by now fire, so the clock never moves here.
    if (RunOnePosted() || FireNextTimer(now_.load())) {
      ++ran;
      continue;
    }
    return ran;
  }
}

void HeadlessLoop::AdvanceBy(uint64_t ms) {
  // For example, at now 0 with a 100 ms timer, AdvanceBy(250) fires the timer at 100 and at 200,
  // draining work after each fire. It then sets now to 250 and drains once more.
  const uint64_t target = now_.load() + ms;
  RunPending();
  while (FireNextTimer(target)) RunPending();
  now_ = target;
  RunPending();
}

void HeadlessLoop::RunRealTime(uint64_t durationMs) {
  using Clock = std::chrono::steady_clock;
  // origin is the wall-clock instant that matches virtual zero, so the clock goes on from its
  // current value instead of restarting.
  const auto origin = Clock::now() - std::chrono::milliseconds(now_.load());
  const uint64_t end = now_.load() + durationMs;
  const auto sinceOrigin = [&] {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin).count());
  };
  for (;;) {
    // Clamped to end, so a late wakeup never moves the clock past the requested span.
    now_ = std::min(sinceOrigin(), end);
    RunPending();
    if (now_.load() >= end) return;
    uint64_t next = end;
    for (const auto& [handle, timer] : timers_) next = std::min(next, timer.due);
    std::unique_lock<std::mutex> lock(mutex_);
    // Sleeps until the earliest timer or the end, whichever comes first, and wakes early when work
    // is posted or quit is set.
    wake_.wait_until(lock, origin + std::chrono::milliseconds(next),
                     [&] { return !posted_.empty() || quit_; });
    // quit_ is left set so that Run or the caller still sees the request.
    if (quit_) return;
  }
}

void HeadlessLoop::Idle(const std::atomic<bool>* done) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto woken = [&] { return !posted_.empty() || quit_ || (done != nullptr && done->load()); };
  if (timers_.empty()) {
    // Nothing will happen on this thread: only another thread (or a done flag set by one)
    // can move on. Wake up now and then to look at the flag.
    wake_.wait_for(lock, std::chrono::milliseconds(20), woken);
    return;
  }
  // Gives other threads 1 ms to post. If nothing arrives, the clock jumps to the earliest timer,
  // which FireNextTimer then fires because its limit is that timer's own due time.
  if (wake_.wait_for(lock, std::chrono::milliseconds(1), woken)) return;
  lock.unlock();
  uint64_t next = UINT64_MAX;
  for (const auto& [handle, timer] : timers_) next = std::min(next, timer.due);
  FireNextTimer(next);
}

int HeadlessLoop::Run() {
  senders_.LoopStarted();
  while (true) {
    RunPending();
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (quit_) {
        // Cleared before returning so the loop can be run again.
        quit_ = false;
        const int code = quitCode_;
        lock.unlock();
        senders_.LoopEnded();
        return code;
      }
    }
    Idle(nullptr);
  }
}

void HeadlessLoop::Quit(int code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    quitCode_ = code;
  }
  wake_.notify_all();
}

void HeadlessLoop::RunUntil(const std::atomic<bool>& done) {
  while (!done.load()) {
    if (RunOnePosted() || FireNextTimer(now_.load())) continue;
    if (QuitRequested()) return;  // left set, so the outer loop ends too
    Idle(&done);
  }
}

}  // namespace velmora::toolkit
