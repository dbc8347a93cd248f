// The keyboard device driving its light modes: the light thread's loop, key events, audio and
// frames, also from two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "devices/keyboard/keyboard_device.h"
#include "devices/keyboard/keyboard_layout.h"
#include "keyboard_rig.h"
#include "platform/clock.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

class KeyboardDeviceLightTest : public testing::KeyboardRig {
 protected:
  void SetUp() override {
    OpenCable();
    keyboard_.Initialise();
  }

  void SelectMode(uint32_t mode, uint32_t speed = 4) {
    profiles::LightInfoRecord r;
    r.selectItem = static_cast<uint8_t>(mode);
    r.light = 24;
    r.speed = static_cast<uint8_t>(speed);
    r.multiColor = 1;
    r.red = 255;
    keyboard_.SetLightSettings(r.Word1(), r.Word2(), r.Word3(), r.Half4());
  }

  std::vector<uint32_t> Leds() {
    std::vector<uint32_t> out;
    for (int i = 0; i < keyboard_.GetLedCount(); ++i) out.push_back(keyboard_.GetLedColor(i));
    return out;
  }
};

TEST_F(KeyboardDeviceLightTest, EveryModeRunsThroughTheDevicesLightLoop) {
  platform::ManualClock clock(1'000'000);
  platform::ScopedClockOverride guard(clock);
  keyboard_.StartLightPacing();
  for (uint32_t mode = 1; mode <= 30; ++mode) {
    SelectMode(mode);
    int steps = 0;
    for (int loop = 0; loop < 400; ++loop) {
      clock.Advance(2);
      if (keyboard_.RunLightLoop()) ++steps;
      if (loop % 50 == 0) keyboard_.OnKeyEvent(64, loop % 100 == 0 ? 1 : 2);
    }
    // Mode 19 has no step of its own: the custom effect player runs it on every loop.
    if (mode != 19) {
      EXPECT_GT(steps, 0) << "mode " << mode << " never stepped";
    }
  }
}

TEST_F(KeyboardDeviceLightTest, SpectrumModeMovesTheColours) {
  platform::ManualClock clock(1'000'000);
  platform::ScopedClockOverride guard(clock);
  keyboard_.StartLightPacing();
  SelectMode(4);
  clock.Advance(2);
  keyboard_.RunLightLoop();
  const std::vector<uint32_t> before = Leds();
  for (int loop = 0; loop < 20; ++loop) {
    clock.Advance(2);
    keyboard_.RunLightLoop();
  }
  EXPECT_NE(Leds(), before);
}

TEST_F(KeyboardDeviceLightTest, AudioSpectrumIsKeptAndCappedAt25Values) {
  std::vector<int32_t> values(600, 0);
  for (int i = 0; i < 600; ++i) values[i] = i + 1;
  keyboard_.FeedAudioSpectrum(values.data(), values.size());
  const auto kept = keyboard_.AudioInput();
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[24], 25);
  keyboard_.FeedAudioSpectrum(values.data(), 3);
  EXPECT_EQ(keyboard_.AudioInput()[3], 0) << "a short block leaves the rest zero";
  keyboard_.FeedAudioSpectrum(nullptr, 500);
}

TEST_F(KeyboardDeviceLightTest, AudioTotalIsKeptOnlyOnceItReachesThePulseLevel) {
  auto rippleStarted = [&] {
    platform::CriticalSectionLock lock(keyboard_.FrameLock());
    return !keyboard_.LightEngine().Buffers().wave.Empty();
  };
  const std::vector<int32_t> loud(500, 2000);        // every band at level 0: adds 25
  const std::vector<int32_t> overdriven(500, 6000);  // level -1200: adds 25 + 50 = 75
  const std::vector<int32_t> quiet(500, 0);          // level 600: adds 0
  // Any mode takes the audio pulse; mode 1 leaves the grid alone, so a ripple stays visible.
  SelectMode(1);
  // Blocks at the top of the range never add up: a total below 71 begins again each time.
  for (int i = 0; i < 10; ++i) keyboard_.FeedAudioSpectrum(loud.data(), loud.size());
  EXPECT_FALSE(rippleStarted());
  // Bands beyond 2000 are louder than the top: one such block reaches the pulse level.
  keyboard_.FeedAudioSpectrum(overdriven.data(), overdriven.size());
  EXPECT_TRUE(rippleStarted());
  // A total that reached the pulse level is kept, so even a quiet block pulses again.
  SelectMode(2);
  SelectMode(1);
  ASSERT_FALSE(rippleStarted());
  keyboard_.FeedAudioSpectrum(quiet.data(), quiet.size());
  EXPECT_TRUE(rippleStarted());
}

TEST_F(KeyboardDeviceLightTest, AudioStyleWithoutLevelsTakesNoPulseInTheAudioMode) {
  Json::Value document = profiles::ReadJsonFile(keyboard_.DefaultProfilePath());
  document["Device"][0]["AudioLightInfo"]["AudioMode"] = 2;
  ASSERT_EQ(profiles::WriteJsonFile(UserFolder() + "profile_under_test.Json", document),
            profiles::WriteResult::Ok);
  ASSERT_TRUE(keyboard_.ReloadProfile());
  const std::vector<int32_t> overdriven(500, 6000);
  for (uint32_t mode : {29u, 8u}) {
    SelectMode(mode);
    keyboard_.FeedAudioSpectrum(overdriven.data(), overdriven.size());
    platform::CriticalSectionLock lock(keyboard_.FrameLock());
    EXPECT_EQ(keyboard_.LightEngine().Buffers().wave.Empty(), mode == 29) << "mode " << mode;
  }
}

// The keyboard's own breathing and static effects replace the base ones for every caller of
// the slot (synchronised lighting calls them through the base).
TEST_F(KeyboardDeviceLightTest, BreathingAndStaticSlotsRunTheKeyboardsOwnEffects) {
  SelectMode(28);  // the light thread's mode does not matter to a direct call
  COrvaneUSBDevice& device = keyboard_;
  auto colourAt = [&](size_t position) {
    const LedColor led = LedColor::Unpack(keyboard_.GetLedColor(static_cast<int>(position)));
    return Rgb{led.red, led.green, led.blue};
  };
  device.EffectStatic();  // multicolour: the key groups in their wheel colours
  EXPECT_EQ(colourAt(GridKeyAt(0, 0)), ColourWheelAt(138));  // group 0
  EXPECT_EQ(colourAt(GridKeyAt(0, 2)), ColourWheelAt(126));  // group 1
  EXPECT_EQ(colourAt(GridKeyAt(5, 22)), ColourWheelAt(6));   // group 11
  device.EffectBreathing();  // multicolour: column c breathes in wheel colour 7c
  EXPECT_EQ(colourAt(GridKeyAt(0, 0)), ColourWheelAt(0));
  EXPECT_EQ(colourAt(GridKeyAt(3, 5)), ColourWheelAt(35));
  EXPECT_EQ(colourAt(GridKeyAt(1, 13)), ColourWheelAt(91));
}

// The light thread steps and composes while the UI changes modes, colours and sends frames.
TEST_F(KeyboardDeviceLightTest, LightThreadAndUiShareTheLightStateSafely) {
  std::atomic<bool> stop{false};
  keyboard_.StartLightPacing();
  std::thread light([&] {
    while (!stop.load()) {
      keyboard_.RunLightLoop();
      platform::SleepMs(1);
    }
  });
  std::vector<int32_t> spectrum(500, 700);
  for (int round = 0; round < 60; ++round) {
    SelectMode(static_cast<uint32_t>(round % 31));
    keyboard_.SetLedColor(round % 170, LedColor{1, 2, 3, 4}.Pack());
    keyboard_.OnKeyEvent(round % 170, 1 + round % 2);
    keyboard_.FeedAudioSpectrum(spectrum.data(), spectrum.size());
    keyboard_.SendLightFrame();
    keyboard_.SetLightList(std::vector<profiles::LightListEntry>(170));
    (void)keyboard_.GetLedColor(round % 170);
  }
  stop = true;
  light.join();
  // Data races and lock misuse show under the sanitizers; the state is the UI's last word.
  EXPECT_EQ(keyboard_.GetLightState().mode, 59 % 31);
  EXPECT_EQ(keyboard_.AudioInput()[0], 700);
}

// ----- Light modes found on the keyboard -----

class KeyboardModeStartTest : public testing::KeyboardRig {
 protected:
  // The normal case: the settings document holds the mode the keyboard reports.
  void SetModeOnKeyboardAndInDocument(uint8_t mode) {
    Firmware().Load(sim::MemoryArea::Parameters, 1, std::span(&mode, 1));
    Json::Value document = profiles::ReadJsonFile(keyboard_.DefaultProfilePath());
    document["Device"][0]["LightInfo"]["SelectItem"] = mode;
    ASSERT_EQ(profiles::WriteJsonFile(UserFolder() + "profile_under_test.Json", document),
              profiles::WriteResult::Ok);
  }
};

// The effect buffers of a keyboard that had mode started as a new mode.
const KeyboardEffectBuffers& StartedBuffers(COrvaneKeyboardDevice& fresh, uint8_t mode) {
  fresh.SetLightSettings(mode, 0, 0, 0);
  return fresh.LightEngine().Buffers();
}

void ExpectSameBuffers(const KeyboardEffectBuffers& actual, const KeyboardEffectBuffers& expected) {
  EXPECT_EQ(actual.colourIndex, expected.colourIndex);
  EXPECT_EQ(actual.keyPhase, expected.keyPhase);
  EXPECT_EQ(actual.fade, expected.fade);
  for (size_t column = 0; column < kGridColumns; ++column) {
    EXPECT_EQ(actual.wave.Covered(column), expected.wave.Covered(column)) << "column " << column;
  }
}

enum class ModeSource { kInitialise, kResynchronise, kWriteParameterRecord };

TEST_F(KeyboardModeStartTest, AModeTakenFromTheKeyboardOrDocumentIsStarted) {
  OpenCable();
  for (ModeSource source :
       {ModeSource::kInitialise, ModeSource::kResynchronise, ModeSource::kWriteParameterRecord}) {
    for (uint8_t mode : {11, 13, 15, 16, 22}) {
      SCOPED_TRACE(::testing::Message() << "source " << int(source) << " mode " << int(mode));
      COrvaneKeyboardDevice device;
      device.SetSettingsName("profile_under_test");
      device.SetLightThreadEnabled(false);
      ASSERT_EQ(device.Channel().OpenInterface(
                    transport::kConnectionCable,
                    machine_.Product(sim::ProductKind::Keyboard).CommandPath()),
                transport::HidResult::Done);
      if (source != ModeSource::kInitialise) {
        SetModeOnKeyboardAndInDocument(5);
        device.Initialise();
      }
      SetModeOnKeyboardAndInDocument(mode);
      switch (source) {
        case ModeSource::kInitialise:
          device.Initialise();
          break;
        case ModeSource::kResynchronise:
          ProfileListChangedFlag() = true;
          device.Resynchronise();
          break;
        case ModeSource::kWriteParameterRecord:
          ASSERT_TRUE(device.ReloadProfile());
          ASSERT_EQ(device.WriteParameterRecord(0, 0), transport::CommandResult::Ok);
          break;
      }
      ASSERT_EQ(device.GetLightState().mode, mode);
      COrvaneKeyboardDevice fresh;
      platform::CriticalSectionLock lock(device.FrameLock());
      ExpectSameBuffers(device.LightEngine().Buffers(), StartedBuffers(fresh, mode));
    }
  }
}

TEST_F(KeyboardModeStartTest, Mode11FoundAtStartUpColoursTheColumnsApart) {
  platform::ManualClock clock(1'000'000);
  platform::ScopedClockOverride guard(clock);
  SetModeOnKeyboardAndInDocument(11);
  OpenCable();
  keyboard_.Initialise();
  for (int loop = 0; loop < 10; ++loop) {
    clock.Advance(2);
    keyboard_.RunLightLoop();
  }
  EXPECT_NE(keyboard_.GetLedColor(GridKeyAt(2, 0)), keyboard_.GetLedColor(GridKeyAt(2, 12)));
}

TEST_F(KeyboardModeStartTest, RestoringTheDefaultsStartsTheDefaultMode) {
  SetModeOnKeyboardAndInDocument(11);
  OpenCable();
  keyboard_.Initialise();
  keyboard_.LoadProfile();
  const uint8_t defaultMode = keyboard_.Profile().GetLightInfo().selectItem;
  ASSERT_NE(defaultMode, 11);
  EXPECT_EQ(keyboard_.GetLightState().mode, defaultMode);
  COrvaneKeyboardDevice fresh;
  platform::CriticalSectionLock lock(keyboard_.FrameLock());
  ExpectSameBuffers(keyboard_.LightEngine().Buffers(), StartedBuffers(fresh, defaultMode));
}

}  // namespace
}  // namespace velmora::devices
