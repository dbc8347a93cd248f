#include "devices/worker_thread.h"

#include <utility>

#include "platform/debug_output.h"

namespace velmora::devices {

struct WorkerThread::Block {
  std::function<void(platform::Event&)> body;
  platform::Event exit{platform::Event::ResetMode::Manual};
  platform::Event finished{platform::Event::ResetMode::Manual};
};

WorkerThread::~WorkerThread() { JoinAll(); }

void WorkerThread::JoinAll() {
  SignalExit();
  Join();
  for (std::thread& late : abandoned_) late.join();
  abandoned_.clear();
}

void WorkerThread::Start(std::function<void(platform::Event& exit)> body) {
  if (IsRunning()) {
    SignalExit();
    Join();
  }
  auto block = std::make_shared<Block>();
  block->body = std::move(body);
  block_ = block;
  thread_ = std::thread([block] {
    block->body(block->exit);
    block->finished.Set();
  });
}

void WorkerThread::SignalExit() {
  if (block_ != nullptr) block_->exit.Set();
}

void WorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
  block_.reset();
}

StopOutcome WorkerThread::Stop(uint32_t waitMs) {
  if (!IsRunning()) return StopOutcome::NotRunning;
  block_->exit.Set();
  StopOutcome outcome = StopOutcome::Finished;
  if (block_->finished.Wait(waitMs)) {
    Join();
  } else {
    outcome = StopOutcome::TimedOut;
    abandoned_.push_back(std::move(thread_));
    block_.reset();
  }
  return outcome;
}

void StopDeviceThread(WorkerThread& thread, uint32_t waitMs) {
  switch (thread.Stop(waitMs)) {
    case StopOutcome::Finished:
      platform::DebugOutput("线程退出：：对象处于激发状态\n");
      break;
    case StopOutcome::TimedOut:
      platform::DebugOutput("线程退出：：对象处于非激发状态，超时\n");
      break;
    case StopOutcome::NotRunning:
      break;
  }
}

}  // namespace velmora::devices
