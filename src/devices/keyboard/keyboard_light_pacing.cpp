/*
 * Decides when a light mode's step runs by counting 2 ms ticks against a threshold that depends on
 * mode and speed. Restart sets the counter's base time, Advance and CatchUp add ticks, Take
 * removes the ticks a step used, and MsUntil gives the wait until a wanted count.
 */
#include "devices/keyboard/keyboard_light_pacing.h"

#include <algorithm>
#include <array>

namespace velmora::devices {
namespace {

constexpr uint32_t kLastMode = 30;
constexpr uint32_t kModeWithoutStep = 19;
constexpr uint32_t kAudioMode = 29;
constexpr uint32_t kSoftwareFrameMode = 30;
constexpr uint32_t kLastSpeed = 4;
constexpr uint32_t kSlowGroupThreshold = 4;

constexpr std::array<uint32_t, kLastSpeed + 1> kStandardThresholds = {5, 4, 3, 2, 1};
constexpr std::array<uint32_t, kLastSpeed + 1> kSoftwareFrameThresholds = {1, 0, 0, 0, 0};

}  // namespace

bool HasOwnStep(uint32_t mode) {
  return mode >= 1 && mode <= kLastMode && mode != kModeWithoutStep;
}

uint32_t StepThreshold(uint32_t mode, uint32_t speed) {
  const uint32_t level = std::min(speed, kLastSpeed);
  if (mode == 16 || mode == 18) return kSlowGroupThreshold;
  // At speeds 1 to 4 mode 30's threshold is 0, so its step is due on every check.
  if (mode == kSoftwareFrameMode) return kSoftwareFrameThresholds[level];
  return kStandardThresholds[level];
}

bool StepDue(uint32_t mode, uint32_t speed, uint32_t ticks) {
  if (mode == kAudioMode) return ticks > 1;
  return ticks >= StepThreshold(mode, speed);
}

uint32_t TicksForStep(uint32_t mode, uint32_t speed) {
  if (mode == kAudioMode) return 2;
  return StepThreshold(mode, speed);
}

void TickCounter::Restart(uint32_t nowMs) {
  lastTickMs_ = nowMs;
  ticks_ = 0;
}

void TickCounter::Advance(uint32_t nowMs) {
  // At most one tick is counted per call, so a 7 ms gap adds only one; CatchUp replays the
  // milliseconds in between.
  if (nowMs - lastTickMs_ >= kKeyboardTickMs) {
    lastTickMs_ = nowMs;
    ++ticks_;
  }
}

}  // namespace velmora::devices

namespace velmora::devices {

void TickCounter::CatchUp(uint32_t lastLoopMs, uint32_t nowMs) {
  // The milliseconds up to the last counted tick were counted already (by whoever ran the
  // loops then: the light thread or the page's picture tick), or lie before a restart.
  if (static_cast<int32_t>(lastTickMs_ - lastLoopMs) > 0) lastLoopMs = lastTickMs_;
  // Walks t over lastLoopMs + 1 to nowMs - 1 in wrap-safe form: from 100 to 107 with the last tick
  // at 100, ticks land at 102, 104 and 106.
  for (uint32_t t = lastLoopMs + 1; t - lastLoopMs < nowMs - lastLoopMs; ++t) Advance(t);
}

uint32_t TickCounter::MsUntil(uint32_t wanted, uint32_t nowMs) const {
  if (ticks_ >= wanted) return 0;
  const uint32_t due = lastTickMs_ + (wanted - ticks_) * kKeyboardTickMs;
  const uint32_t elapsed = nowMs - lastTickMs_;
  const uint32_t span = due - lastTickMs_;
  return elapsed >= span ? 0 : span - elapsed;
}

}  // namespace velmora::devices
