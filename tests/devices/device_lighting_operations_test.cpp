// The lighting operations of the keyboard and the mouse pad against the simulated products:
// a changed lighting record goes into the running light and the document, and the exact
// parameter record reaches the device.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "keyboard_rig.h"
#include "mousepad_rig.h"
#include "sim/command_packet.h"

namespace velmora::devices {
namespace {

using sim::MemoryArea;

// Command codes that open and close the configuration around the parameter write in the
// sent-command sequence.
constexpr uint8_t kBeginConfig = 0x01, kEndConfig = 0x02;

// The record every test changes to: mode 12, brightness 24, speed 3, direction 1, one colour,
// secondary mode 2, custom table 1 and saved mode 7.
profiles::LightInfoRecord ChangedRecord() {
  profiles::LightInfoRecord record;
  // Every field differs from what the devices start with, so a stale field in the sent bytes or
  // the read-back record would show.
  record.selectItem = 12;
  record.light = 24;
  record.speed = 3;
  record.fx = 1;
  record.multiColor = 0;
  // Distinct bytes per channel make the colour positions in the write easy to check.
  record.red = 0x11, record.green = 0x22, record.blue = 0x33;
  record.zzccLedMode = 2;
  record.customGroup = 1;
  record.oldLedMode = 7;
  return record;
}

// The data bytes of the parameter writes among packets (the write command's bytes 8 on).
struct ParamsWrite {
  // The offset is read from the chunk header; data holds only the chunk's payload.
  uint16_t offset;
  std::vector<uint8_t> data;
};
// Only write-parameter commands are kept; the payload starts at byte 8 of the raw packet and runs
// for the chunk length the packet states.
std::vector<ParamsWrite> ParamsWrites(const std::vector<std::vector<uint8_t>>& packets) {
  std::vector<ParamsWrite> writes;
  for (const auto& bytes : packets) {
    const sim::Packet packet = sim::ToPacket(bytes);
    if (sim::CommandOf(packet) != sim::kCommandWriteParams) continue;
    const auto data = bytes.begin() + 8;
    writes.push_back(
        {sim::ChunkOffset(packet), std::vector<uint8_t>(data, data + sim::ChunkLength(packet))});
  }
  return writes;
}

class KeyboardLightingTest : public testing::KeyboardRig {
 protected:
  // The macro config is loaded for the light mode list, and byte 0 of the parameters area is set
  // to 1 so ReadParameterRecord reports profile 1; clearing the log afterwards leaves only the
  // packets the test itself causes.
  void SetUp() override {
    OpenCable();
    keyboard_.LoadMacroConfig();  // the light mode list
    // The keyboard runs profile 1.
    const uint8_t profile = 1;
    ASSERT_TRUE(Firmware().Load(MemoryArea::Parameters, 0, std::span(&profile, 1)));
    ASSERT_EQ(keyboard_.ReadParameterRecord(), 1);
    machine_.Log().Clear();
  }
};

// Storing, refreshing and sending puts the record in three places (light document, running light,
// active profile) and sends exactly one write, bracketed by begin and end config.
TEST_F(KeyboardLightingTest, RecordChangeReachesLightDocumentAndTheActiveProfilesRecord) {
  keyboard_.StoreLightRecord(ChangedRecord());
  keyboard_.RefreshLightOutput();
  ASSERT_EQ(keyboard_.SendLightSettings(), transport::CommandResult::Ok);

  EXPECT_EQ(keyboard_.ReadLightRecord(), ChangedRecord());
  EXPECT_EQ(keyboard_.GetLightState().mode, 12);
  EXPECT_EQ(keyboard_.Profile().GetLightInfo(), ChangedRecord());

  EXPECT_EQ(CommandsSent(),
            (std::vector<uint8_t>{kBeginConfig, sim::kCommandWriteParams, kEndConfig}));
  const std::vector<ParamsWrite> writes =
      ParamsWrites(machine_.Log().CommandPackets(sim::ProductKind::Keyboard));
  ASSERT_EQ(writes.size(), 1u);
  // Profile 1's record starts one stride into the parameters area.
  EXPECT_EQ(writes[0].offset, kParameterRecordStride);
  // The first byte is the profile number, and speed is sent inverted as 4 minus speed, so 3
  // becomes 1. Secondary mode 2 sits at byte 19 and custom table 1 at byte 26, 27 bytes in all;
  // saved mode 7 is not part of the write.
  const std::vector<uint8_t> expected = {
      1, 12, 24, 4 - 3, 1, 0, 0x11, 0x22, 0x33,     // profile, mode, brightness, 4-speed, ...
      0, 0,  0,  0,     0, 0, 0,    0,    0,    0,  // bytes 9-18
      2,                                            // secondary mode
      0, 0,  0,  0,     0, 0,                       // flags, polling rate, 24-25
      1};                                           // custom table
  EXPECT_EQ(writes[0].data, expected) << sim::HexBytes(writes[0].data);
}

// Mode 29 stays 29 in the running light, but the device is sent kSoftwareModeByte as the mode
// byte.
TEST_F(KeyboardLightingTest, SoftwareDrivenModeIsStoredAsItsMarkAndRunsOnTheHost) {
  profiles::LightInfoRecord record = ChangedRecord();
  record.selectItem = 29;
  keyboard_.StoreLightRecord(record);
  keyboard_.RefreshLightOutput();
  ASSERT_EQ(keyboard_.SendLightSettings(), transport::CommandResult::Ok);

  EXPECT_EQ(keyboard_.GetLightState().mode, 29);
  const std::vector<ParamsWrite> writes =
      ParamsWrites(machine_.Log().CommandPackets(sim::ProductKind::Keyboard));
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data[1], kSoftwareModeByte);
}

// StoreLightRecord changes only the stored record; the running light takes the new mode on
// RefreshLightOutput, and neither call talks to the device.
TEST_F(KeyboardLightingTest, StoringAloneLeavesTheRunningLightUntilRefreshed) {
  const uint8_t before = keyboard_.GetLightState().mode;
  ASSERT_NE(before, 12);
  keyboard_.StoreLightRecord(ChangedRecord());
  EXPECT_EQ(keyboard_.GetLightState().mode, before);
  keyboard_.RefreshLightOutput();
  EXPECT_EQ(keyboard_.GetLightState().mode, 12);
  EXPECT_TRUE(CommandsSent().empty()) << "storing and refreshing send nothing";
}

// With the interface closed, sending reports NotDone and no command at all goes out.
TEST_F(KeyboardLightingTest, ClosedChannelSendsNothing) {
  keyboard_.Channel().CloseInterface();
  EXPECT_EQ(keyboard_.SendLightSettings(), transport::CommandResult::NotDone);
  EXPECT_TRUE(CommandsSent().empty());
}

class PadLightingTest : public testing::MousePadRig {
 protected:
  // The pad is switched to profile 2 on the device before its parameter record is read.
  void SetUp() override {
    OpenCable();
    pad_.LoadMacroConfig();
    SelectDeviceProfile(2);
    ASSERT_EQ(pad_.ReadParameterRecord(), 2);
    machine_.Log().Clear();
  }
};

// The pad takes mode 3 and brightness 4 in place of the keyboard values.
TEST_F(PadLightingTest, RecordChangeReachesLightDocumentAndTheRunningProfilesRecord) {
  profiles::LightInfoRecord record = ChangedRecord();
  record.selectItem = 3;
  record.light = 4;
  // A snapshot of the parameters before the send, from which the bytes the pad keeps are taken.
  const std::vector<uint8_t> before = Parameters();

  pad_.StoreLightRecord(record);
  pad_.RefreshLightOutput();
  ASSERT_EQ(pad_.SendLightSettings(), transport::CommandResult::Ok);

  EXPECT_EQ(pad_.GetLightState().mode, 3);
  EXPECT_EQ(pad_.Profile().GetLightInfo(), record);
  // The saved mode stays in the light document even though it is not among the bytes the pad
  // writes.
  EXPECT_EQ(pad_.ReadLightRecord().oldLedMode, 7);
  EXPECT_EQ(CommandsSent(),
            (std::vector<uint8_t>{kBeginConfig, sim::kCommandWriteParams, kEndConfig}));
  const std::vector<ParamsWrite> writes =
      ParamsWrites(machine_.Log().CommandPackets(sim::ProductKind::MousePad));
  ASSERT_EQ(writes.size(), 1u);
  // Writes use kMousePadWriteStride per profile, while reads use kMousePadReadStride, so the
  // offsets differ.
  EXPECT_EQ(writes[0].offset, 2 * kMousePadWriteStride);
  // The first nine bytes follow the keyboard's layout: profile 2, mode 3, brightness 4, inverted
  // speed 1, direction, colour flag and RGB.
  std::vector<uint8_t> expected = {2, 3, 4, 4 - 3, 1, 0, 0x11, 0x22, 0x33};
  // Bytes 9-20 go back as the pad's record held them.
  const auto kept = before.begin() + 2 * kMousePadReadStride + 9;
  // The 12 kept bytes are copied from byte 9 of profile 2's read record, so the write is 21 bytes
  // long.
  expected.insert(expected.end(), kept, kept + 12);
  EXPECT_EQ(writes[0].data, expected) << sim::HexBytes(writes[0].data);
}

}  // namespace
}  // namespace velmora::devices
