#include "platform/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace velmora::platform {
namespace {

// One lock for all events, so that a wait on several events at once sees each of them
// consistently; each waiting thread sleeps on a condition of its own, which only the events it
// waits for signal (a process that streams frames sets events hundreds of times a second, and
// none of them may wake every other waiting thread).
std::mutex& EventMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

struct Event::Waiter {
  std::condition_variable wake;
};

Event::Event(ResetMode mode, bool initiallySet) : mode_(mode), signalled_(initiallySet) {}

void Event::Set() {
  // Notified under the lock: a waiter leaves WaitAny (and its condition goes) only after it
  // took the lock back.
  std::lock_guard lock(EventMutex());
  signalled_ = true;
  for (Waiter* waiter : waiters_) waiter->wake.notify_one();
}

void Event::Reset() {
  std::lock_guard lock(EventMutex());
  signalled_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(EventMutex());
  return signalled_;
}

bool Event::ConsumeLocked() {
  if (!signalled_) return false;
  if (mode_ == ResetMode::Auto) signalled_ = false;
  return true;
}

int Event::ConsumeFirstLocked(std::span<Event* const> events) {
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i] != nullptr && events[i]->ConsumeLocked()) return static_cast<int>(i);
  }
  return -1;
}

bool Event::Wait(uint32_t timeoutMs) {
  Event* self = this;
  return WaitAny(std::span<Event* const>(&self, 1), timeoutMs) == 0;
}

int Event::WaitAny(std::initializer_list<Event*> events, uint32_t timeoutMs) {
  return WaitAny(std::span<Event* const>(events.begin(), events.size()), timeoutMs);
}

int Event::WaitAny(std::span<Event* const> events, uint32_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock lock(EventMutex());
  int released = ConsumeFirstLocked(events);
  if (released >= 0 || timeoutMs == 0) return released;
  Waiter self;
  for (Event* event : events) {
    if (event != nullptr) event->waiters_.push_back(&self);
  }
  for (;;) {
    const bool timedOut =
        timeoutMs != kInfinite && self.wake.wait_until(lock, deadline) == std::cv_status::timeout;
    if (timeoutMs == kInfinite) self.wake.wait(lock);
    released = ConsumeFirstLocked(events);
    if (released >= 0 || timedOut) break;
  }
  for (Event* event : events) {
    if (event != nullptr) std::erase(event->waiters_, &self);
  }
  return released;
}

}  // namespace velmora::platform
