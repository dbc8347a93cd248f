/*
 * Keeps a battery percentage that follows the injected clock. Every public call locks the mutex,
 * and all but Charging first call Advance, which turns the milliseconds since the last call into
 * whole percent steps at the current pace and carries the remainder forward.
 */
#include "sim/simulated_battery.h"

#include <algorithm>

namespace velmora::sim {
namespace {

constexpr int kFull = 100;

}  // namespace

SimulatedBattery::SimulatedBattery(int percent, Clock clock, uint32_t drainMsPerPercent,
                                   uint32_t chargeMsPerPercent)
    : clock_(std::move(clock)),
      drainMs_(std::max<uint32_t>(drainMsPerPercent, 1)),
      chargeMs_(std::max<uint32_t>(chargeMsPerPercent, 1)),
      percent_(std::clamp(percent, 0, kFull)),
      lastMs_(clock_()) {}

void SimulatedBattery::Advance() {
  const uint64_t now = clock_();
  carriedMs_ += now - lastMs_;
  lastMs_ = now;
  const uint32_t pace = charging_ ? chargeMs_ : drainMs_;
  // The cap keeps the step count within int; with 130,000 ms carried at 60,000 ms per percent,
  // this gives 2 steps and keeps 10,000 ms.
  const auto steps = static_cast<int>(std::min<uint64_t>(carriedMs_ / pace, kFull));
  carriedMs_ %= pace;
  percent_ = std::clamp(percent_ + (charging_ ? steps : -steps), 0, kFull);
}

int SimulatedBattery::Percent() {
  std::lock_guard lock(mutex_);
  Advance();
  return percent_;
}

uint8_t SimulatedBattery::ChargeState() {
  std::lock_guard lock(mutex_);
  Advance();
  if (!charging_) return 2;
  return percent_ < kFull ? 1 : 0;
}

bool SimulatedBattery::Charging() {
  std::lock_guard lock(mutex_);
  return charging_;
}

void SimulatedBattery::SetCharging(bool charging) {
  std::lock_guard lock(mutex_);
  Advance();
  if (charging_ == charging) return;
  // The time carried counted towards the other pace.
  charging_ = charging;
  carriedMs_ = 0;
}

void SimulatedBattery::SetPercent(int percent) {
  std::lock_guard lock(mutex_);
  Advance();
  percent_ = std::clamp(percent, 0, kFull);
  // A set level starts a fresh percent interval.
  carriedMs_ = 0;
}

}  // namespace velmora::sim
