// A light thread that waits until its next step is due takes every step at the same time as a
// thread that loops every millisecond.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devices/keyboard/keyboard_light_engine.h"
#include "devices/keyboard/keyboard_light_pacing.h"
#include "devices/light_state.h"
#include "devices/mousepad/mousepad_device.h"
#include "platform/clock.h"
#include "profiles/light_records.h"

namespace velmora::devices {
namespace {

constexpr uint32_t kRunMs = 400;

// The keyboard's step times with a loop every millisecond.
std::vector<uint32_t> KeyboardStepsLoopingEveryMs(uint32_t mode, uint32_t speed) {
  TickCounter ticks;
  ticks.Restart(0);
  std::vector<uint32_t> steps;
  for (uint32_t t = 1; t <= kRunMs; ++t) {
    ticks.Advance(t);
    if (StepDue(mode, speed, ticks.Ticks())) {
      steps.push_back(t);
      ticks.ClearTicks();
    }
  }
  return steps;
}

// The same with the thread waiting until the next step is due and catching up on waking.
std::vector<uint32_t> KeyboardStepsWaitingUntilDue(uint32_t mode, uint32_t speed) {
  TickCounter ticks;
  ticks.Restart(0);
  std::vector<uint32_t> steps;
  uint32_t last = 0;
  for (uint32_t t = 1; t <= kRunMs;) {
    if (t - last > 1) ticks.CatchUp(last, t);
    last = t;
    ticks.Advance(t);
    if (StepDue(mode, speed, ticks.Ticks())) {
      steps.push_back(t);
      ticks.ClearTicks();
    }
    t += std::max<uint32_t>(1, ticks.MsUntil(TicksForStep(mode, speed), t));
  }
  return steps;
}

TEST(LightThreadPacingTest, KeyboardStepsKeepTheirTimesWhenTheThreadWaitsUntilDue) {
  const uint32_t modes[] = {1, 6, 16, 17, 18, 29, 30};
  for (uint32_t mode : modes) {
    for (uint32_t speed = 0; speed <= 4; ++speed) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " speed " << speed);
      const auto expected = KeyboardStepsLoopingEveryMs(mode, speed);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(KeyboardStepsWaitingUntilDue(mode, speed), expected);
    }
  }
}

TEST(LightThreadPacingTest, KeyboardIdleTimeStopsAtModesThatRunEveryLoop) {
  KeyboardLightEngine engine;
  engine.StartPacing(0);
  EXPECT_EQ(engine.IdleMs(19, 2, 0), 0u);  // the custom effect player runs every loop
  EXPECT_EQ(engine.IdleMs(30, 2, 0), KeyboardLightEngine::kNoStepDueMs);
  EXPECT_EQ(engine.IdleMs(17, 0, 0), 10u);  // five ticks of 2 ms
  EXPECT_EQ(engine.IdleMs(17, 0, 3), 7u);
}

// The pad's loops take 2 ms (its exit wait and its sleep); its hooks are reached through a
// subclass.
class PacedPad : public COrvaneMousePadDevice {
 public:
  using COrvaneMousePadDevice::CatchUpLightLoops;
  using COrvaneMousePadDevice::IsLightSettled;
  using COrvaneMousePadDevice::LightLoopIdleMs;
  using COrvaneMousePadDevice::LightTurn;
  using COrvaneMousePadDevice::TakeLightTurn;
};

// The pad's light thread turn by turn on a virtual clock from 0 to kRunMs: the times its steps
// ran, and its longest wait. Without idle it waits 1 ms every turn, as a thread that loops.
struct ThreadRun {
  std::vector<uint32_t> steps;
  uint32_t longestWaitMs = 0;
};
ThreadRun RunPadThread(uint8_t mode, uint8_t speed, bool idle) {
  PacedPad pad;
  profiles::LightInfoRecord record;
  record.selectItem = mode;
  record.light = 4;
  record.speed = speed;
  record.multiColor = 1;
  pad.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  pad.Channel().SetOpen(true);
  pad.StartLightPacing();
  ThreadRun run;
  uint32_t lastLoopMs = 0;
  uint32_t waitMs = 1;
  for (uint32_t t = waitMs; t <= kRunMs; t += waitMs) {
    const PacedPad::LightTurn turn = pad.TakeLightTurn(t, lastLoopMs);
    if (turn.stepped) run.steps.push_back(t);
    t += turn.sleepMs;
    waitMs = idle ? turn.waitMs : 1;
    run.longestWaitMs = std::max(run.longestWaitMs, waitMs);
  }
  pad.Channel().SetOpen(false);
  return run;
}

TEST(LightThreadPacingTest, PadStepsKeepTheirTimesWhenTheThreadWaitsUntilDue) {
  platform::ManualClock clock(1000);
  platform::ScopedClockOverride guard(clock);
  for (uint8_t speed = 0; speed <= 4; ++speed) {
    SCOPED_TRACE(::testing::Message() << "speed " << int{speed});
    profiles::LightInfoRecord record;
    record.selectItem = 0;  // wave: every step changes the LEDs
    record.light = 24;
    record.speed = speed;
    std::vector<uint32_t> looping;
    std::vector<uint32_t> waiting;
    {
      PacedPad pad;
      pad.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
      pad.StartLightPacing();
      for (uint32_t t = 2; t <= kRunMs; t += 2) {
        if (pad.RunLightLoop()) looping.push_back(t);
      }
    }
    {
      PacedPad pad;
      pad.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
      pad.StartLightPacing();
      uint32_t last = 0;
      for (uint32_t t = 2; t <= kRunMs;) {
        if (t - last > 2) pad.CatchUpLightLoops(last, t);
        last = t;
        if (pad.RunLightLoop()) waiting.push_back(t);
        t += 1 + std::max<uint32_t>(1, pad.LightLoopIdleMs());
      }
    }
    ASSERT_FALSE(looping.empty());
    EXPECT_EQ(waiting, looping);
  }
}

// The thread itself, idling 20-50 ms between the steps of the slower speeds, counts the loops
// it slept through and steps when a thread looping every 2 ms would.
TEST(LightThreadPacingTest, PadThreadThatIdlesBetweenStepsCatchesUpTheLoopsItSkipped) {
  platform::ManualClock clock(1000);
  platform::ScopedClockOverride guard(clock);
  for (const uint8_t mode : {0, 2, 4}) {
    for (uint8_t speed = 0; speed <= 3; ++speed) {
      SCOPED_TRACE(::testing::Message() << "mode " << int{mode} << " speed " << int{speed});
      const ThreadRun looping = RunPadThread(mode, speed, false);
      const ThreadRun idling = RunPadThread(mode, speed, true);
      ASSERT_GE(looping.steps.size(), 3u);
      EXPECT_EQ(idling.steps, looping.steps);
      EXPECT_GE(idling.longestWaitMs, 20u);
      EXPECT_LE(idling.longestWaitMs, 60u);
    }
  }
}

TEST(LightThreadPacingTest, AStaticLightWaitsAfterItsStepUntilItsSettingsOrAnLedChange) {
  platform::ManualClock clock(1000);
  platform::ScopedClockOverride guard(clock);
  PacedPad pad;
  profiles::LightInfoRecord record;
  record.selectItem = 3;  // static: painted from the settings alone
  record.light = 24;
  record.speed = 4;
  pad.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  pad.StartLightPacing();
  while (!pad.RunLightLoop()) {
  }
  EXPECT_TRUE(pad.IsLightSettled());
  EXPECT_EQ(pad.LightLoopIdleMs(), UINT32_MAX);
  // The thread itself then waits for a wake, not for a next look: a settled light is not a
  // timer. Its wait is bounded only by the once-a-second safety net, as is a synchronised
  // device's, whose engine paints its LEDs.
  pad.Channel().SetOpen(true);
  uint32_t lastLoopMs = 0;
  EXPECT_EQ(pad.TakeLightTurn(2, lastLoopMs).waitMs, kSettledFrameRepeatMs);
  pad.SetSynchronised(true);
  EXPECT_EQ(pad.TakeLightTurn(4, lastLoopMs).waitMs, kSettledFrameRepeatMs);
  pad.SetSynchronised(false);
  pad.Channel().SetOpen(false);
  EXPECT_FALSE(pad.IsLightSettled());  // leaving synchronisation paints its own light again
  while (!pad.RunLightLoop()) {
  }
  ASSERT_TRUE(pad.IsLightSettled());

  pad.SetLedColor(0, LedColor{1, 2, 3, 4}.Pack());  // someone else painted an LED
  EXPECT_FALSE(pad.IsLightSettled());
  EXPECT_LT(pad.LightLoopIdleMs(), 100u);

  while (!pad.RunLightLoop()) {
  }
  record.selectItem = 0;  // a new mode animates again
  pad.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  EXPECT_FALSE(pad.IsLightSettled());
}

}  // namespace
}  // namespace velmora::devices
