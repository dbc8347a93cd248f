/*
 * Runs timed hot-plug steps against a SimulatedMachine: HotplugScript sorts the steps by time and
 * dispatches each one that is due when RunDue gets the caller's clock. HotplugScriptRunner owns a
 * thread that feeds it the real elapsed time and sleeps on a condition variable until the next
 * step is due or destruction sets stopping_.
 */
#include "sim/hotplug_script.h"

#include <algorithm>
#include <chrono>
#include <tuple>

#include "sim/simulated_machine.h"

namespace velmora::sim {
HotplugScriptRunner::HotplugScriptRunner(SimulatedMachine& machine, std::vector<HotplugStep> steps)
    : machine_(machine),
      thread_([this, steps = std::move(steps)]() mutable { Run(std::move(steps)); }) {}

HotplugScriptRunner::~HotplugScriptRunner() {
  {
    std::lock_guard lock(mutex_);
    // Setting the flag under the lock before notifying keeps the waiting thread from missing it;
    // it wakes, sees stopping_ and leaves, so join does not wait for the remaining steps.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HotplugScriptRunner::Run(std::vector<HotplugStep> steps) {
  using Clock = std::chrono::steady_clock;
  const auto msSince = [start = Clock::now()] {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  };
  HotplugScript script(machine_, std::move(steps));
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const std::optional<uint64_t> due = script.NextDueMs();
    if (!due) return;
    const uint64_t now = msSince();
    if (*due > now) {
      // Any wakeup, spurious or for stopping, loops back so stopping_ and the due time are checked
      // again.
      wake_.wait_for(lock, std::chrono::milliseconds(*due - now));
      continue;
    }
    // A step that cannot be carried out (a move of a product without receiver) is skipped.
    std::ignore = script.RunDue(now);
  }
}

HotplugScript::HotplugScript(SimulatedMachine& machine, std::vector<HotplugStep> steps,
                             uint64_t startMs)
    : machine_(machine), steps_(std::move(steps)), startMs_(startMs) {
  // stable_sort keeps steps of the same atMs in the order given.
  std::stable_sort(steps_.begin(), steps_.end(),
                   [](const HotplugStep& a, const HotplugStep& b) { return a.atMs < b.atMs; });
}

bool HotplugScript::RunDue(uint64_t nowMs) {
  bool allDone = true;
  while (next_ < steps_.size() && startMs_ + steps_[next_].atMs <= nowMs) {
    // Run is evaluated before &&, so every due step runs even after one fails; for example, steps
    // at 0, 0 and 50 with nowMs 10 run the first two and leave next_ at 2.
    allDone = Run(steps_[next_++]) && allDone;
  }
  return allDone;
}

std::optional<uint64_t> HotplugScript::NextDueMs() const {
  if (Done()) return std::nullopt;
  return startMs_ + steps_[next_].atMs;
}

bool HotplugScript::Run(const HotplugStep& step) {
  switch (step.action) {
    case HotplugAction::Plug:
      machine_.Plug(step.product);
      return true;
    case HotplugAction::Unplug:
      machine_.Unplug(step.product);
      return true;
    case HotplugAction::PlugMisdeclared:
      return machine_.PlugMisdeclared(step.product, step.commandUsage);
    case HotplugAction::MoveToReceiver:
      return machine_.MoveToReceiver(step.product);
    case HotplugAction::MoveToCable:
      return machine_.MoveToCable(step.product);
    case HotplugAction::LinkLost:
      return machine_.SetReceiverLinked(step.product, false);
    case HotplugAction::LinkRegained:
      return machine_.SetReceiverLinked(step.product, true);
    case HotplugAction::Charge:
      return machine_.SetCharging(step.product, true);
    case HotplugAction::Discharge:
      return machine_.SetCharging(step.product, false);
    case HotplugAction::BatteryLevel:
      if (SimulatedBattery* battery = machine_.Battery(step.product)) {
        battery->SetPercent(step.percent);
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace velmora::sim
