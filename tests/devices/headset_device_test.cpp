// The headset device: its parameter record, power status, light modes and waves, and its light
// frames as they reach the simulated headset.
#include "devices/headset/headset_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "devices/device_family_registry.h"
#include "devices/headset/headset_light_reports.h"
#include "devices/light_tables.h"
#include "mousepad_rig.h"

namespace velmora::devices {
namespace {

using testing::HeadsetRig;
using testing::PadRecorder;
using testing::ParamsCommand;

// The first field of every ParamsCommand the rig records is one of these two bytes, so the
// expected command list below reads as two reads followed by one write.
constexpr uint8_t kRead = 0x05, kWrite = 0x06;

using HeadsetDeviceTest = HeadsetRig;

// The registry entry must carry a factory, and the device it makes must report the headset's class
// name, type, folder, family index, 13 LEDs and no keys.
TEST(HeadsetFamily, TheRegistryMakesAHeadsetOfItsIdentity) {
  const DeviceFamilyEntry* entry = FindDeviceFamily(Family::Headset);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->makeDevice, nullptr);
  const auto device = entry->makeDevice();
  EXPECT_EQ(device->GetClass(), "OrvaneHD7720Device");
  EXPECT_EQ(device->GetDeviceType(), 7);
  EXPECT_EQ(device->GetDeviceFolderName(), "HD");
  EXPECT_EQ(device->GetFamilyIndex(), 3);
  EXPECT_EQ(device->GetLedCount(), 13);
  EXPECT_EQ(device->GetKeyCount(), 0);
}

// The expected colours are taken from the same wheel and pulse tables the wave reads, so each case
// checks which table entry an LED lands on and the phase it leaves behind, not fixed colour
// values.
TEST(HeadsetWave, StepsAlongTheHeadsetsLeds) {
  struct Case {
    bool multiColour;
    uint8_t phaseBefore;  // direction 1: the step moves it on
    uint8_t phaseAfter;
    LedColor led0, led1;
  };
  // The multicolour case expects LED 0 on wheel entry 191 and LED 1 on entry 15.
  const Rgb wheel191 = ColourWheelAt(191), wheel15 = ColourWheelAt(15);
  const uint8_t level = BrightnessForLevel(4);
  const Case cases[] = {
      // Multicolour: one step; LED i at wheel entry phase + 1 + 16i.
      {true,
       189,
       190,
       {wheel191.red, wheel191.green, wheel191.blue, level},
       {wheel15.red, wheel15.green, wheel15.blue, level}},
      // One colour: three steps; LED i at pulse entry phase + 10i.
      {false,
       87,
       90,
       {10, 20, 30, static_cast<uint8_t>(level * kPulseCurve[90] / 256)},
       {10, 20, 30, static_cast<uint8_t>(level * kPulseCurve[4] / 256)}},
  };
  for (const Case& c : cases) {
    // A zeroed state leaves the phase as the only state the step starts from.
    BaseEffectState state{};
    state.phase = c.phaseBefore;
    const LightSettings light{.mode = 0,
                              .brightness = 4,
                              .speed = 2,
                              .direction = 1,
                              .multiColour = static_cast<uint8_t>(c.multiColour),
                              .red = 10,
                              .green = 20,
                              .blue = 30};
    // The LEDs start all zero, and only LEDs 0 and 1 are checked after the step.
    std::array<LedColor, kHeadsetLedCount> leds{};
    StepPadWave(state, light, leds, kHeadsetWave);
    EXPECT_EQ(state.phase, c.phaseAfter) << c.multiColour;
    EXPECT_EQ(leds[0], c.led0) << c.multiColour;
    EXPECT_EQ(leds[1], c.led1) << c.multiColour;
  }
}

TEST_F(HeadsetDeviceTest, AModeIndexOutsideTheListGoesBackAsItWasReadAndRunsTheCustomPlayer) {
  OpenCable();
  // 0x63 is no value of the light mode list: the mirror keeps it, the custom player runs it
  // every loop (as mode 5), and the record goes back to the headset unchanged.
  std::array<uint8_t, 21> record{};
  // The mode byte of the record loaded at parameter offset 50 holds 0x63, and every other byte
  // stays zero.
  record[kPadModeByte] = 0x63;
  LoadParameters(50, record);
  SelectDeviceProfile(2);
  pad_.LoadMacroConfig();
  ASSERT_EQ(pad_.ReadParameterRecord(), 2);
  EXPECT_EQ(pad_.ParameterCopy()[kPadModeByte], 0x63);
  struct Case {
    uint8_t mode;
    bool modeSteps;  // a step of its own within 30 loops, else the custom player
  };
  // A mode with its own step makes RunLightLoop return true at least once in 30 loops at speed 4;
  // modes 5, 9 and 0x63 run through the custom player, so their count stays 0.
  for (const Case c :
       {Case{3, true}, Case{8, true}, Case{5, false}, Case{9, false}, Case{0x63, false}}) {
    LightSettings light = pad_.GetLightState();
    light.mode = c.mode;
    light.speed = 4;
    pad_.SetLightState(light);
    int steps = 0;
    for (int loop = 0; loop < 30; ++loop) steps += pad_.RunLightLoop() ? 1 : 0;
    EXPECT_EQ(steps > 0, c.modeSteps) << int{c.mode};
  }
  LightSettings light = pad_.GetLightState();
  light.mode = 0x63;
  pad_.SetLightState(light);
  // Writing record 2 must put the untouched mode byte at parameter offset 128, so a value outside
  // the list is preserved through both the read and the write.
  ASSERT_EQ(pad_.WriteParameterRecord(2, 0), transport::CommandResult::Ok);
  EXPECT_EQ(Parameters()[128 + kPadModeByte], 0x63);
  // Exactly these three commands may reach the headset: nothing beyond the reads and the single
  // write.
  const std::vector<ParamsCommand> expected = {{kRead, 1, 0}, {kRead, 27, 50}, {kWrite, 21, 128}};
  EXPECT_EQ(ParamsCommands(), expected);
}

TEST_F(HeadsetDeviceTest, PowerStatusReachesTheIndicatorTheMainWindowAndTheBattery) {
  // On a closed channel the read shows nothing, and the battery level keeps -1.
  pad_.ReadPowerStatus();
  EXPECT_TRUE(recorder_.shown.empty()) << "nothing on a closed channel";
  EXPECT_EQ(pad_.GetBatteryReport().level, -1);

  OpenCable();
  ASSERT_TRUE(machine_.SetCharging(sim::ProductKind::Headset, false));
  pad_.ReadPowerStatus();
  // The status the device shows has six bytes: byte 0 is the battery level and byte 1 the power
  // state.
  ASSERT_EQ(recorder_.shown.size(), 6u);
  EXPECT_EQ(recorder_.shown[3], 0) << "byte 3: not through a receiver";
  EXPECT_EQ(recorder_.messages,
            (std::vector<PadRecorder::Message>{{kPadStatusMessage, recorder_.shown[4], 0}}));
  const COrvaneUSBDevice::BatteryReport battery = pad_.GetBatteryReport();
  EXPECT_EQ(battery.level, recorder_.shown[0]);
  // Byte 1 equal to 1 means charging, and any value other than 2 means external power is present.
  EXPECT_EQ(battery.charging, recorder_.shown[1] == 1);
  EXPECT_EQ(battery.externalPower, recorder_.shown[1] != 2);
}

TEST_F(HeadsetDeviceTest, ALightFrameReachesTheHeadsetAsTwelveOutputReports) {
  OpenCable();
  pad_.SetLightControl(true);
  std::array<LedColor, kHeadsetLedCount> leds{};
  for (int i = 0; i < kHeadsetLedCount; ++i) {
    leds[i] = LedColor{static_cast<uint8_t>(200 + i), static_cast<uint8_t>(10 * i),
                       static_cast<uint8_t>(255 - i), 128};
  }
  leds[0] = LedColor{255, 255, 255, 255};  // 254 limited to 247
  for (int i = 0; i < kHeadsetLedCount; ++i) pad_.SetLedColor(i, leds[i].Pack());
  // Clearing the log leaves only the frame's own reports to compare.
  machine_.Log().Clear();

  pad_.SendLightFrame();

  std::vector<std::vector<uint8_t>> sent;
  for (const sim::TrafficEntry& entry : machine_.Log().EntriesFor(sim::ProductKind::Headset)) {
    EXPECT_TRUE(entry.controlPipe) << "sent as output reports on the control pipe";
    sent.push_back(entry.bytes);
  }
  // The reports are built from the same LED array the device was given, so the test checks the
  // transfer, not the encoding.
  const HeadsetLightReports expected = BuildHeadsetLightReports(leds);
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t r = 0; r < sent.size(); ++r) {
    EXPECT_EQ(sent[r], std::vector<uint8_t>(expected[r].begin(), expected[r].end())) << r;
  }
  EXPECT_EQ(sent[0][4], 247);
  EXPECT_EQ(sent[1][10], sent[0][10]) << "byte 10 of a six-value report: LED 6 of the one before";
  const sim::HeadsetLightState& state = machine_.Product(sim::ProductKind::Headset).HeadsetLight();
  EXPECT_EQ(state.Led(0x44, 12), (sim::HeadsetLightState::Rgb{106, 60, 121}));
  EXPECT_EQ(state.MalformedReports(), 0u);
}

// The light thread paints while the UI thread changes the light and sends frames.
TEST_F(HeadsetDeviceTest, TheLightThreadRunsWhileTheUiChangesTheLightAndSendsFrames) {
  OpenCable();
  pad_.SetLightControl(true);
  pad_.SetLightThreadEnabled(true);
  pad_.Initialise();  // starts the light thread
  profiles::LightInfoRecord record;
  record.selectItem = 3;  // static
  record.light = 4;
  record.speed = 4;
  record.red = 10, record.green = 20, record.blue = 30;
  bool lit = false;
  // Bounded, so a fault fails instead of hanging.
  for (int i = 0; i < 10000 && !lit; ++i) {
    pad_.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
    pad_.SendLightFrame();
    lit = LedColor::Unpack(pad_.GetLedColor(12)) == LedColor{10, 20, 30, BrightnessForLevel(4)};
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(lit);
  // One more frame after LED 12 is lit makes sure the simulated headset holds the lit colours,
  // scaled by that brightness.
  pad_.SendLightFrame();
  const uint8_t level = BrightnessForLevel(4);
  EXPECT_EQ(machine_.Product(sim::ProductKind::Headset).HeadsetLight().Led(0x22, 12),
            (sim::HeadsetLightState::Rgb{ScaleByBrightness(10, level), ScaleByBrightness(20, level),
                                         ScaleByBrightness(30, level)}));
}

// With light control off, SendLightFrame writes nothing for the headset to the cleared log.
TEST_F(HeadsetDeviceTest, WithoutLightControlNoFrameGoesOut) {
  OpenCable();
  pad_.SetLightControl(false);
  machine_.Log().Clear();
  pad_.SendLightFrame();
  EXPECT_TRUE(machine_.Log().EntriesFor(sim::ProductKind::Headset).empty());
}

}  // namespace
}  // namespace velmora::devices
