// The mouse pad's parameter record, settings document, status and notifications.
#include "devices/mousepad/mousepad_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>
#include <tuple>

#include "devices/device_family_registry.h"
#include "mousepad_rig.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

using testing::MousePadRig;
using testing::PadRecorder;
using testing::ParamsCommand;

// Parameter read and write command codes, as they appear in logged commands.
constexpr uint8_t kRead = 0x05, kWrite = 0x06;

// Light settings with multicolour on and colour 10, 20, 30; the test varies mode, level, speed and
// fx.
profiles::LightInfoRecord Light(uint8_t mode, uint8_t level, uint8_t speed, uint8_t fx) {
  profiles::LightInfoRecord r;
  r.selectItem = mode;
  r.light = level;
  r.speed = speed;
  r.fx = fx;
  r.multiColor = 1;
  r.red = 10, r.green = 20, r.blue = 30;
  return r;
}

// Hands the settings to the pad in the packed form the lighting panel uses.
void SetLight(COrvaneMousePadDevice& pad, const profiles::LightInfoRecord& r) {
  pad.SetLightSettings(r.Word1(), r.Word2(), r.Word3(), r.Half4());
}

// In the copy, the mode byte is an index into the values list and speed is a level from 0 to 4.
// The pad stores the listed value and the inverse 4 − speed, so index 2 with speed 1 is stored as
// 12 and 3.
TEST(MousePadRecord, ModeIndexAndSpeedLevelTurnIntoTheStoredValuesAndBack) {
  const std::vector<int32_t> values = {10, 11, 12, 20, 21};
  struct Case {
    uint8_t modeIndex, speed;  // in the copy
    uint8_t modeByte, stored;  // in the pad's record
  };
  const Case cases[] = {{0, 0, 10, 4},
                        {2, 1, 12, 3},
                        {4, 4, 21, 0},
                        {3, 2, 20, 2},
                        // A mode index outside the list is stored as it is, and read back so.
                        {7, 3, 7, 1}};
  for (const Case c : cases) {
    MousePadRecord copy{};
    // Filling the other bytes with 100, 101, … shows that every byte from the direction byte on
    // passes through unchanged.
    std::iota(copy.begin(), copy.end(), uint8_t{100});
    copy[kPadModeByte] = c.modeIndex;
    copy[kPadSpeedByte] = c.speed;
    const MousePadRecord stored = MousePadRecordForDevice(copy, values);
    EXPECT_EQ(stored[kPadModeByte], c.modeByte) << int{c.modeIndex};
    EXPECT_EQ(stored[kPadSpeedByte], c.stored) << int{c.speed};
    EXPECT_TRUE(std::equal(stored.begin() + kPadDirectionByte, stored.end(),
                           copy.begin() + kPadDirectionByte));
    // Converting back with the copy's profile byte gives the original copy exactly, including an
    // index of 7 that is not in the list.
    EXPECT_EQ(MousePadCopyFromDevice(copy[kPadProfileByte], stored, values), copy);
  }
  // A stored inverse above 4 reads as the slowest level rather than wrapping round.
  MousePadRecord odd{};
  odd[kPadSpeedByte] = 9;
  EXPECT_EQ(MousePadCopyFromDevice(0, odd, values)[kPadSpeedByte], 0);
}

using MousePadParameterTest = MousePadRig;

// The profile number is read first as 1 byte at offset 0. Profile 2's record is read as 27 bytes
// at 50, but written as 21 bytes at 128.
TEST_F(MousePadParameterTest, Profile2IsWrittenAt128AndReadAt50) {
  OpenCable();
  std::array<uint8_t, 27> atFifty{};
  std::iota(atFifty.begin(), atFifty.end(), uint8_t{1});
  atFifty[kPadModeByte] = 7;
  atFifty[kPadSpeedByte] = 1;
  LoadParameters(50, atFifty);
  SelectDeviceProfile(2);

  EXPECT_EQ(pad_.ReadParameterRecord(), 2);
  ASSERT_EQ(pad_.WriteParameterRecord(2, 0), transport::CommandResult::Ok);

  const std::vector<ParamsCommand> expected = {{kRead, 1, 0}, {kRead, 27, 50}, {kWrite, 21, 128}};
  EXPECT_EQ(ParamsCommands(), expected);
  MousePadRecord kept{};
  std::copy_n(atFifty.begin(), kept.size(), kept.begin());
  kept[kPadProfileByte] = 2;
  // The stored inverse of 1 becomes speed 4 − 1 = 3 in the copy, and the copy's profile byte takes
  // the profile read.
  kept[kPadSpeedByte] = 3;  // 4 - 1
  EXPECT_EQ(pad_.ParameterCopy(), kept);
  const std::vector<uint8_t> params = Parameters();
  EXPECT_TRUE(std::equal(params.begin() + 128 + 1, params.begin() + 128 + 21, atFifty.begin() + 1))
      << "the record read is written back, with the stored mode value and inverse speed";
  EXPECT_EQ(params[128 + 21], 0) << "only 21 bytes are written";
  EXPECT_EQ(pad_.GetLightState().mode, 7) << "the running lighting follows the record";
}

TEST_F(MousePadParameterTest, LightSettingsRoundTripThroughTheRecord) {
  OpenCable();
  // Expected stored bytes: mode 7, level 3, inverse 4 − 1 = 3, then direction, multicolour and
  // colour. Changing the light afterwards and reading again brings back 7, 3, 1, 1 from the pad.
  SetLight(pad_, Light(7, 3, 1, 1));
  ASSERT_EQ(pad_.WriteParameterRecord(0, 0), transport::CommandResult::Ok);
  const std::vector<uint8_t> params = Parameters();
  EXPECT_EQ(std::vector<uint8_t>(params.begin() + 1, params.begin() + 9),
            (std::vector<uint8_t>{7, 3, 4 - 1, 1, 1, 10, 20, 30}))
      << "mode value, level, inverse speed, direction, multicolour, colour";

  SetLight(pad_, Light(2, 0, 4, 0));
  EXPECT_EQ(pad_.ReadParameterRecord(), 0);
  const LightSettings light = pad_.GetLightState();
  EXPECT_EQ(light.mode, 7);
  EXPECT_EQ(light.brightness, 3);
  EXPECT_EQ(light.speed, 1);
  EXPECT_EQ(light.direction, 1);
}

TEST_F(MousePadParameterTest, ClosedChannelSendsNothingAndFailedReadsKeepTheCopy) {
  // With no channel open, reads return 0, the write reports NotDone, and no commands go out.
  pad_.Initialise();  // the document's lighting only
  SetLight(pad_, Light(3, 2, 2, 0));
  const MousePadRecord before = pad_.ParameterCopy();
  EXPECT_EQ(pad_.ReadParameterRecord(), 0);
  EXPECT_EQ(pad_.WriteParameterRecord(0, 0), transport::CommandResult::NotDone);
  pad_.ReadPowerStatus();
  EXPECT_TRUE(CommandsSent().empty());
  EXPECT_TRUE(recorder_.shown.empty());

  OpenCable();
  // The pad names a profile whose record lies beyond its memory: the second read fails.
  SelectDeviceProfile(200);
  EXPECT_EQ(pad_.ReadParameterRecord(), 0);
  // The pad refuses the read of its profile number.
  SelectDeviceProfile(1);
  // An error status on every read command makes the pad refuse the read of the profile number.
  machine_.Product(sim::ProductKind::MousePad)
      .Faults()
      .Inject(sim::Fault::ErrorStatus(0xFF).OnCommand(kRead));
  EXPECT_EQ(pad_.ReadParameterRecord(), 0);
  // After the failed reads, the copy and the running light mode 3 are unchanged.
  EXPECT_EQ(pad_.ParameterCopy(), before);
  EXPECT_EQ(pad_.GetLightState().mode, 3);
}

TEST_F(MousePadParameterTest, WriteToAProfileWhoseOffsetDoesNotFitSendsNothing) {
  OpenCable();
  // Profile numbers 1024 and −1 are refused before anything is sent.
  EXPECT_EQ(pad_.WriteParameterRecord(1024, 0), transport::CommandResult::NotDone);
  EXPECT_EQ(pad_.WriteParameterRecord(-1, 0), transport::CommandResult::NotDone);
  EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(MousePadParameterTest, InitialiseKeepsThePadsOwnBytesWhenTheRecordIsWrittenBack) {
  OpenCable();
  std::array<uint8_t, 21> record{};
  record[kPadModeByte] = 4;
  // Bytes 9 to 20 are marked so the test can show they survive Initialise and the write back,
  // while the lighting bytes come from the document.
  for (size_t i = 9; i < record.size(); ++i) record[i] = static_cast<uint8_t>(0xA0 + i);
  LoadParameters(0, record);

  pad_.Initialise();
  ASSERT_EQ(pad_.WriteParameterRecord(0, 0), transport::CommandResult::Ok);

  const std::vector<uint8_t> params = Parameters();
  EXPECT_TRUE(std::equal(record.begin() + 9, record.end(), params.begin() + 9));
  EXPECT_EQ(params[kPadModeByte], 0) << "the document's lighting (the default wave) is written";
  EXPECT_EQ(recorder_.modeCount, 9u) << "the pad's modes of default_light.json";
  // The recorder saw 9 modes and the range pair 4, 4.
  EXPECT_EQ(recorder_.ranges, (std::pair<int, int>{4, 4}));
}

TEST_F(MousePadParameterTest, ResynchroniseAndStatusReachTheMainWindow) {
  OpenCable();
  SelectDeviceProfile(1);
  pad_.Resynchronise();
  pad_.ReadPowerStatus();
  // The profile notice comes before the status notice, each with wParam 1, in the order the calls
  // were made.
  const std::vector<PadRecorder::Message> expected = {{kPadProfileMessage, 1, 0},
                                                      {kPadStatusMessage, 1, 0}};
  EXPECT_EQ(recorder_.messages, expected);
  EXPECT_EQ(recorder_.shown, (std::vector<uint8_t>{0, 0, 0, 0, 1, 1}));
}

TEST_F(MousePadParameterTest, Notification0x401StartsTheResynchroniseTimer) {
  // Codes 0x402, 0x403, 0x1005 and 0x400 start no timer.
  for (uint32_t code : {0x402u, 0x403u, 0x1005u, 0x400u}) pad_.HandleNotificationCode(code);
  EXPECT_TRUE(recorder_.timers.empty());
  pad_.HandleNotificationCode(0x401);
  // Only 0x401 starts timer 1002 with a 500 ms interval.
  EXPECT_EQ(recorder_.timers, (std::vector<std::pair<int, uint32_t>>{{1002, 500}}));
}

TEST_F(MousePadParameterTest, LoadProfileRestoresTheDefaultsAndSavesThem) {
  // The profile file must exist before the saved SelectItem can be checked; a saved value of 3
  // shows the later reset really changes the file.
  ASSERT_TRUE(pad_.ReloadProfile());
  SetLight(pad_, Light(3, 1, 4, 1));
  pad_.SaveProfile();
  ASSERT_EQ(profiles::ReadJsonFile(ProfilePath())["Device"][0]["LightInfo"]["SelectItem"], 3);

  // Loading the profile replaces the saved lighting with the shipped default document's and saves
  // it. The running light, the parameter copy's colour and the lighting panel all take the
  // defaults.
  pad_.LoadProfile();

  const Json::Value saved = profiles::ReadJsonFile(ProfilePath())["Device"][0]["LightInfo"];
  const Json::Value shipped =
      profiles::ReadJsonFile(pad_.DefaultProfilePath())["Device"][0]["LightInfo"];
  EXPECT_EQ(saved, shipped);
  const LightSettings light = pad_.GetLightState();
  EXPECT_EQ(light.mode, shipped["SelectItem"].asInt());
  EXPECT_EQ(light.speed, shipped["Speed"].asInt());
  EXPECT_EQ(pad_.ParameterCopy()[kPadRedByte], shipped["Red"].asInt());
  const profiles::LightInfoRecord record = pad_.Profile().GetLightInfo();
  EXPECT_EQ(recorder_.lightWords,
            (std::array<uint32_t, 3>{record.Word1(), record.Word2(), record.Word3()}))
      << "the lighting panel shows the defaults";
}

TEST_F(MousePadParameterTest, TheLightThreadRunsThePadsModesWhileTheUiChangesThem) {
  OpenCable();
  pad_.SetLightThreadEnabled(true);
  pad_.Initialise();  // starts the light thread
  bool lit = false;
  // The UI keeps selecting static light (a step every 7 loops) while the thread draws it;
  // bounded, so a fault fails instead of hanging.
  for (int i = 0; i < 10000 && !lit; ++i) {
    SetLight(pad_, Light(3, 24, 4, 0));
    lit = LedColor::Unpack(pad_.GetLedColor(0)) == LedColor{10, 20, 30, 255};
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(lit);
}

TEST(MousePadFamily, TheRegistryMakesAPadOfItsIdentity) {
  const DeviceFamilyEntry* entry = FindDeviceFamily(Family::MousePad);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->makeDevice, nullptr);
  // The registry's factory builds the pad. Its class name, type code, folder name and family index
  // must match the registry entry, with 15 LEDs and no keys.
  const auto device = entry->makeDevice();
  EXPECT_EQ(device->GetClass(), "OrvaneMousePadDevice");
  EXPECT_EQ(device->GetDeviceType(), FamilyCode(Family::MousePad));
  EXPECT_EQ(device->GetDeviceFolderName(), entry->identity.folderName);
  EXPECT_EQ(device->GetFamilyIndex(), entry->identity.familyIndex);
  EXPECT_EQ(device->GetLedCount(), 15);
  EXPECT_EQ(device->GetKeyCount(), 0);
}

}  // namespace
}  // namespace velmora::devices
