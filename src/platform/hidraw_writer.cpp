#include "platform/hidraw_writer.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/event.h"

namespace velmora::platform {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

namespace {

Deadline DeadlineFor(uint32_t timeoutMs) {
  if (timeoutMs == kInfinite) return std::nullopt;
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

int PollTimeoutMs(const Deadline& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      *deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

}  // namespace

HidrawHandles::~HidrawHandles() {
  if (fd >= 0) close(fd);
  if (cancelFd >= 0) close(cancelFd);
}

// What the caller and the writer thread share; the thread holds it as long as it runs.
struct HidrawWriter::State {
  explicit State(std::shared_ptr<const HidrawHandles> h) : handles(std::move(h)) {}

  struct Job {
    std::vector<uint8_t> report;
    Deadline deadline;  // the caller's: waiting for room to write ends there
    uint64_t number = 0;
  };
  struct Outcome {
    HidIoStatus status = HidIoStatus::Failed;
    size_t transferred = 0;
  };

  void Run();
  Outcome Perform(const Job& job);
  bool Waited(std::unique_lock<std::mutex>& lock, const Deadline& deadline, auto done);

  const std::shared_ptr<const HidrawHandles> handles;
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<Job> job;  // handed over, not taken yet
  bool writing = false;    // the thread is inside a write
  uint64_t submitted = 0;  // number of the last job handed over
  uint64_t finished = 0;   // number of the last job the thread finished
  Outcome outcome;         // of job `finished`
  bool cancelled = false;
  bool stopping = false;
  bool started = false;
};

// Waits until done() or the deadline; false on the deadline.
bool HidrawWriter::State::Waited(std::unique_lock<std::mutex>& lock, const Deadline& deadline,
                                 auto done) {
  if (!deadline) {
    changed.wait(lock, done);
    return true;
  }
  return changed.wait_until(lock, *deadline, done);
}

void HidrawWriter::State::Run() {
  // Signals go to the program's other threads; a write to a vanished peer reports EPIPE.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return job.has_value() || stopping; });
    if (!job) return;
    const Job current = std::move(*job);
    job.reset();
    writing = true;
    lock.unlock();
    const Outcome result = Perform(current);
    lock.lock();
    writing = false;
    finished = current.number;
    outcome = result;
    changed.notify_all();
  }
}

// hidraw takes the report id as the first byte, 0 for unnumbered reports: exactly the Windows
// buffer, so it is written unchanged. A file that refuses to block (a non-blocking node) is
// waited on until it takes the report, the caller's deadline or a cancel.
HidrawWriter::State::Outcome HidrawWriter::State::Perform(const Job& current) {
  for (;;) {
    const ssize_t n = write(handles->fd, current.report.data(), current.report.size());
    if (n >= 0) return {HidIoStatus::Ok, static_cast<size_t>(n)};
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return {HidIoStatus::Failed, 0};
    pollfd fds[2] = {{handles->fd, POLLOUT, 0}, {handles->cancelFd, POLLIN, 0}};
    const int ready = poll(fds, 2, PollTimeoutMs(current.deadline));
    if (ready < 0 && errno != EINTR) return {HidIoStatus::Failed, 0};
    if (fds[1].revents != 0) return {HidIoStatus::Cancelled, 0};
    if (ready == 0) return {HidIoStatus::TimedOut, 0};
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (fds[0].revents & POLLOUT) == 0) {
      return {HidIoStatus::Failed, 0};
    }
  }
}

HidrawWriter::HidrawWriter(std::shared_ptr<const HidrawHandles> handles)
    : state_(std::make_shared<State>(std::move(handles))) {}

HidrawWriter::~HidrawWriter() {
  std::lock_guard lock(state_->mutex);
  state_->stopping = true;
  state_->job.reset();
  state_->changed.notify_all();
}

void HidrawWriter::Cancel() {
  std::lock_guard lock(state_->mutex);
  state_->cancelled = true;
  state_->job.reset();
  state_->changed.notify_all();
}

HidIoStatus HidrawWriter::Write(std::span<const uint8_t> report, size_t& transferred,
                                uint32_t timeoutMs) {
  transferred = 0;
  State& s = *state_;
  const Deadline deadline = DeadlineFor(timeoutMs);
  std::unique_lock lock(s.mutex);
  if (!s.started) {
    s.started = true;
    std::thread([state = state_] { state->Run(); }).detach();
  }
  // One write at a time: a stuck one holds back the next until its caller's deadline.
  const bool free =
      s.Waited(lock, deadline, [&s] { return s.cancelled || (!s.job && !s.writing); });
  if (s.cancelled) return HidIoStatus::Cancelled;
  if (!free) return HidIoStatus::TimedOut;
  const uint64_t number = ++s.submitted;
  s.job = State::Job{std::vector<uint8_t>(report.begin(), report.end()), deadline, number};
  s.changed.notify_all();
  const bool done =
      s.Waited(lock, deadline, [&s, number] { return s.cancelled || s.finished >= number; });
  if (s.finished >= number) {
    transferred = s.outcome.transferred;
    return s.outcome.status;
  }
  if (s.job && s.job->number == number) s.job.reset();  // not started: withdrawn
  if (s.cancelled) return HidIoStatus::Cancelled;
  return done ? HidIoStatus::Failed : HidIoStatus::TimedOut;
}

}  // namespace velmora::platform
