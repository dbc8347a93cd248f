// The frame timer's pacing: a settled light whose frame repeats goes out once a second, and a
// change of light brings the timer back at once. The frame thread that streams the frames
// instead, sending each new picture of the LEDs at the next tick of its period.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "eventually.h"
#include "mousepad_rig.h"

namespace velmora::devices::testing {
namespace {

class FramePacingTest : public MousePadRig {
 protected:
  static constexpr uint8_t kSlowestSpeed = 0;
  // Two frames of a 5 ms period, allowing for the millisecond clock the thread counts in.
  static constexpr std::chrono::milliseconds kLeastSpacing{4};

  void Select(uint8_t mode, uint8_t speed = 4) {
    profiles::LightInfoRecord r;
    r.selectItem = mode;
    r.light = 24;
    r.speed = speed;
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
  // One frame as the pad received it: its stream reports, from one at offset 0 to the next.
  struct StreamedFrame {
    std::chrono::steady_clock::time_point at;
    std::vector<uint8_t> bytes;
  };
  std::vector<StreamedFrame> FramesStreamed() {
    std::vector<StreamedFrame> frames;
    for (const sim::TrafficEntry& entry : machine_.Log().EntriesFor(sim::ProductKind::MousePad)) {
      if (!entry.IsCommand() || entry.Command() != sim::kCommandStreamLightFrame) continue;
      if (frames.empty() || sim::ChunkOffset(sim::ToPacket(entry.bytes)) == 0) {
        frames.push_back({entry.arrived, {}});
      }
      frames.back().bytes.insert(frames.back().bytes.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return frames;
  }
  // The frame the pad shows, as long as the LEDs' frame.
  std::vector<uint8_t> ShownFrame() {
    std::vector<uint8_t> shown = Firmware().Snapshot(sim::MemoryArea::LightFrame);
    shown.resize(std::min(shown.size(), static_cast<size_t>(pad_.GetLedCount()) * 3));
    return shown;
  }
  // How often the frame thread gave up its CPU to wait, as the kernel counts it: each of its
  // wake-ups is one. -1 while there is no frame thread.
  static long FrameThreadWaits() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
      std::ifstream comm(task.path() / "comm");
      std::string line;
      if (!std::getline(comm, line) || line != "vq-frame") continue;
      std::ifstream status(task.path() / "status");
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
      }
    }
    return -1;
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

// The frame thread streams each new picture of the LEDs on its own until it is stopped; only a
// device that has it switched on and an open channel start it. A frame that would repeat the
// last one is not sent. The light thread sends its steps itself while the frame thread waits:
// the frame thread is not woken for each of them.
TEST_F(FramePacingTest, TheFrameThreadStreamsEachNewPictureOfTheLedsUntilItIsStopped) {
  EXPECT_FALSE(pad_.StartFrameThread(5));  // switched off
  pad_.SetFrameThreadEnabled(true);
  EXPECT_FALSE(pad_.StartFrameThread(5));  // no channel
  EXPECT_FALSE(pad_.IsFrameThreadStreaming());

  OpenCable();
  Select(0, kSlowestSpeed);  // the wave, a step every 56 ms
  pad_.SetLightThreadEnabled(true);
  pad_.StartLightThread();
  ASSERT_TRUE(pad_.StartFrameThread(5));
  EXPECT_TRUE(pad_.IsFrameThreadStreaming());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const long waitsBefore = FrameThreadWaits();
  const size_t framesBefore = FramesStreamed().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const long waits = FrameThreadWaits() - waitsBefore;
  const size_t steps = FramesStreamed().size() - framesBefore;
  pad_.StopLightThread();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));

  // About one frame a step (eleven), not one every 5 ms (120); each one new and at least a
  // period after the one before.
  const std::vector<StreamedFrame> frames = FramesStreamed();
  EXPECT_GE(frames.size(), 4u);
  EXPECT_LE(frames.size(), 30u);
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_NE(frames[i].bytes, frames[i - 1].bytes) << i;
    EXPECT_GE(frames[i].at - frames[i - 1].at, kLeastSpacing) << i;
  }
  EXPECT_EQ(ShownFrame(), ExpectedFrame());  // the last step is on the device
  ASSERT_GE(waitsBefore, 0);
  EXPECT_GE(steps, 4u);
  EXPECT_LE(waits, 3) << "the frame thread woke for " << steps << " steps";

  // The light stopped: the device shows the last frame, and nothing is sent until the repeat a
  // second later.
  const size_t still = FramesSent();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(FramesSent(), still);

  pad_.StopFrameThread();
  EXPECT_FALSE(pad_.IsFrameThreadStreaming());
  const size_t stopped = FramesSent();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(FramesSent(), stopped);
}

// LEDs written from outside the light thread (synchronised lighting, the API) while the frame
// thread waits for a change are streamed at once, not with the repeat a second later; changes
// that come faster than the period go out at the period.
TEST_F(FramePacingTest, LedsSetFromOutsideAreStreamedAtTheNextTickOfThePeriod) {
  OpenCable();
  Select(0);  // an effect that is not settled; the tests step it, so its LEDs stay as set
  Step();
  pad_.SetFrameThreadEnabled(true);
  ASSERT_TRUE(pad_.StartFrameThread(5));
  ASSERT_TRUE(Eventually([&] { return FramesSent() >= 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // waiting for a change now

  const auto set = std::chrono::steady_clock::now();
  pad_.SetAllLedColors(LedColor{200, 10, 20, 255}.Pack());
  ASSERT_TRUE(Eventually([&] { return ShownFrame() == ExpectedFrame(); }));
  EXPECT_LT(std::chrono::steady_clock::now() - set, std::chrono::milliseconds(500));

  const size_t before = FramesStreamed().size();
  for (int change = 0; change < 100; ++change) {
    pad_.SetLedColor(change % pad_.GetLedCount(),
                     LedColor{10, 20, static_cast<uint8_t>(change), 255}.Pack());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(Eventually([&] { return ShownFrame() == ExpectedFrame(); }));
  const std::vector<StreamedFrame> frames = FramesStreamed();
  ASSERT_GE(frames.size(), before + 3);
  EXPECT_LE(frames.size() - before, 30u);  // 100 ms and more of changes, at most one a period
  for (size_t i = before; i < frames.size(); ++i) {
    EXPECT_GE(frames[i].at - frames[i - 1].at, kLeastSpacing) << i;
  }
  pad_.StopFrameThread();
}

}  // namespace
}  // namespace velmora::devices::testing
