// The frame timer's pacing: a settled light whose frame repeats goes out once a second, and a
// change of light brings the timer back at once. The frame thread that streams the frames
// instead.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "eventually.h"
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
  size_t FramesSent() {
    size_t n = 0;
    for (const uint8_t command : CommandsSent()) n += command == sim::kCommandStreamLightFrame;
    return n;
  }
  // The frame the pad's LEDs make, as it is streamed.
  std::vector<uint8_t> ExpectedFrame() {
    std::vector<uint8_t> frame;
    for (int i = 0; i < pad_.GetLedCount(); ++i) {
      const LedColor led = LedColor::Unpack(pad_.GetLedColor(i));
      for (const uint8_t channel : {led.red, led.green, led.blue})
        frame.push_back(ScaleByBrightness(channel, led.brightness));
    }
    return frame;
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

// The frame thread streams the LEDs on its own until it is stopped; only a device that has it
// switched on and an open channel start it.
TEST_F(FramePacingTest, TheFrameThreadStreamsTheLedsUntilItIsStopped) {
  EXPECT_FALSE(pad_.StartFrameThread(5));  // switched off
  pad_.SetFrameThreadEnabled(true);
  EXPECT_FALSE(pad_.StartFrameThread(5));  // no channel
  EXPECT_FALSE(pad_.IsFrameThreadStreaming());

  OpenCable();
  Select(0);
  Step();
  ASSERT_TRUE(pad_.StartFrameThread(5));
  EXPECT_TRUE(pad_.IsFrameThreadStreaming());
  ASSERT_TRUE(Eventually([&] { return FramesSent() >= 3; }));
  // The wave goes on (the light loop runs here, as the light thread would): the thread streams
  // each new picture of the LEDs.
  for (int step = 0; step < 3; ++step) {
    Step();
    pad_.SendLightFrame();  // only paints: the frames and their pacing are the thread's
    const size_t before = FramesSent();
    ASSERT_TRUE(Eventually([&] { return FramesSent() >= before + 2; })) << step;
    const std::vector<uint8_t> expected = ExpectedFrame();
    const std::vector<uint8_t> shown = Firmware().Snapshot(sim::MemoryArea::LightFrame);
    EXPECT_EQ(std::vector<uint8_t>(shown.begin(), shown.begin() + expected.size()), expected)
        << step;
  }

  pad_.StopFrameThread();
  EXPECT_FALSE(pad_.IsFrameThreadStreaming());
  const size_t stopped = FramesSent();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(FramesSent(), stopped);
}

}  // namespace
}  // namespace velmora::devices::testing
