// The frame timer's pacing: a settled light whose frame repeats goes out once a second, and a
// change of light brings the timer back at once.
#include <gtest/gtest.h>

#include "mousepad_rig.h"

namespace velmora::devices::testing {
namespace {

class FramePacingTest : public MousePadRig {
 protected:
  void Select(uint8_t mode) {
    profiles::LightInfoRecord r;
    r.selectItem = mode;
    r.light = 24;
    r.speed = 4;
    r.red = 10, r.green = 20, r.blue = 30;
    pad_.SetLightSettings(r.Word1(), r.Word2(), r.Word3(), r.Half4());
    pad_.StartLightPacing();
  }
  // Loops until a step ran.
  void Step() {
    for (int loop = 0; loop < 100 && !pad_.RunLightLoop(); ++loop) {
    }
  }
  bool AskedForFrameTimer() {
    for (const auto& [id, ms] : recorder_.timers) {
      if (id == kFrameTimerId && ms == kFrameTimerResumeMs) return true;
    }
    return false;
  }
};

TEST_F(FramePacingTest, ASettledRepeatingFrameSlowsAndAChangeBringsTheTimerBack) {
  OpenCable();
  Select(3);  // static: settles after its step
  Step();
  EXPECT_EQ(pad_.RunFrameTick(5), 5u);  // the first frame is new
  EXPECT_EQ(pad_.RunFrameTick(5), kSettledFrameRepeatMs);
  EXPECT_EQ(pad_.RunFrameTick(5), kSettledFrameRepeatMs);  // still sent, once a second
  EXPECT_FALSE(AskedForFrameTimer());

  Select(0);  // a new mode: the light wakes and the entry's timer comes back at once
  EXPECT_TRUE(AskedForFrameTimer());
  Step();
  EXPECT_EQ(pad_.RunFrameTick(5), 5u);
}

TEST_F(FramePacingTest, AnimatedLightKeepsTheNormalPeriodAndLightControlPacesToo) {
  OpenCable();
  Select(0);  // the wave changes every step
  for (int tick = 0; tick < 5; ++tick) {
    Step();
    EXPECT_EQ(pad_.RunFrameTick(5), 5u) << tick;
  }
  pad_.SetLightControl(false);  // another program drives the light: nothing is sent
  EXPECT_EQ(pad_.RunFrameTick(5), kSettledFrameRepeatMs);
  EXPECT_FALSE(AskedForFrameTimer());
  pad_.SetLightControl(true);  // taken back: frames resume at once
  EXPECT_TRUE(AskedForFrameTimer());
  Step();
  EXPECT_EQ(pad_.RunFrameTick(5), 5u);
}

TEST_F(FramePacingTest, AHiddenWindowSlowsOnlyTicksThatStreamNothing) {
  OpenCable();
  pad_.SetWindowHidden(true);
  Select(0);  // a streamed animation keeps its period while hidden
  for (int tick = 0; tick < 5; ++tick) {
    Step();
    EXPECT_EQ(pad_.RunFrameTick(5), 5u) << tick;
  }
  pad_.SetReceiverFlag(true);  // behind its receiver nothing is streamed: only the page is painted
  EXPECT_EQ(pad_.RunFrameTick(5), kSettledFrameRepeatMs);
  EXPECT_FALSE(AskedForFrameTimer());
  pad_.SetWindowHidden(false);  // shown again: the page is painted at the preview period
  EXPECT_TRUE(AskedForFrameTimer());
  EXPECT_EQ(pad_.RunFrameTick(5), kPreviewFrameMs);
}

// A tick that streams a frame keeps the entry's period; one that only paints the page (nothing
// is streamed behind the receiver) waits the preview period, never less than the entry's own.
TEST_F(FramePacingTest, TicksThatOnlyPaintThePageRunAtThePreviewPeriod) {
  OpenCable();
  Select(0);  // the wave changes every step
  struct Case {
    bool receiver;
    uint32_t normalMs, expectedMs;
  };
  const Case cases[] = {
      {.receiver = false, .normalMs = 5, .expectedMs = 5},
      {.receiver = true, .normalMs = 5, .expectedMs = kPreviewFrameMs},
      {.receiver = true, .normalMs = 500, .expectedMs = 500},
  };
  for (const Case& c : cases) {
    pad_.SetReceiverFlag(c.receiver);
    Step();
    EXPECT_EQ(pad_.RunFrameTick(c.normalMs), c.expectedMs) << c.receiver << " " << c.normalMs;
  }
}

}  // namespace
}  // namespace velmora::devices::testing
