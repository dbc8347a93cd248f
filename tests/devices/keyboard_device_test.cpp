/*
 * Drives the keyboard device against simulated firmware through KeyboardRig. Each test loads bytes
 * into a firmware memory area, calls the device, and then checks the command bytes logged by
 * CommandsSent() and the memory the device wrote back. The position maps that link layout
 * positions to key and LED indices come only from ReadKeyboard. So the key-map fixture reads the
 * keyboard first, and the colour-table helpers index through those maps. A separate fixture loads
 * the light mode list first, because the parameter-record tests depend on it.
 */
#include "devices/keyboard/keyboard_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <tuple>

#include "devices/keyboard/keyboard_colour_table.h"
#include "devices/keyboard/keyboard_layout.h"
#include "keyboard_rig.h"
#include "profiles/json_file.h"
#include "sim/command_packet.h"
#include "sim/factory_memory.h"

namespace velmora::devices {
namespace {

using sim::MemoryArea;
using testing::KeyboardRig;
using testing::StatusRecorder;

// Only counts and the first or last entry of the command log are compared against these bytes,
// never packet payloads.
constexpr uint8_t kBeginConfig = 0x01, kEndConfig = 0x02, kReadInfo = 0x03, kReadKeyMap = 0x07,
                  kWriteKeyMap = 0x09, kReadLedMap = 0x1B, kStreamFrame = 0x12;

// Multi-packet transfers show up once per packet. A transfer of N bytes sent 56 bytes at a time
// therefore counts as ceil(N / 56), for example (510 + 55) / 56 = 10.
size_t CountOf(const std::vector<uint8_t>& commands, uint8_t command) {
  return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
}

using KeyboardReadTest = KeyboardRig;

TEST_F(KeyboardReadTest, KeyCountTooLargeForTheKeyMapStopsAfterTheInformationBlock) {
  OpenCable();
  // This is one more than the 170 keys used throughout these tests.
  const uint8_t keys = 171;
  // Overwrites a single byte at the key-count offset of the information area, leaving the rest of
  // the factory block as it was.
  Firmware().Load(MemoryArea::Information, sim::kInfoKeyCountByte, std::span(&keys, 1));

  EXPECT_FALSE(keyboard_.ReadKeyboard());

  // The read must stop after the single information request, with neither map requested, yet still
  // close the configuration it opened.
  const std::vector<uint8_t> sent = CommandsSent();
  EXPECT_EQ(CountOf(sent, kReadInfo), 1u);
  EXPECT_EQ(CountOf(sent, kReadKeyMap), 0u);
  EXPECT_EQ(CountOf(sent, kReadLedMap), 0u);
  // The configuration that was begun is still ended.
  EXPECT_EQ(sent.front(), kBeginConfig);
  EXPECT_EQ(sent.back(), kEndConfig);
}

TEST_F(KeyboardReadTest, PositionMapsFollowTheDevicesKeyMapAndLedMap) {
  OpenCable();
  // Move Esc (position 0's factory code 20 00 29) to key index 40 and the F1 key (position 1,
  // 20 00 3A) nowhere; key 40 drives LED 99.
  std::vector<uint8_t> keyMap = Memory(MemoryArea::KeyMap);
  std::vector<uint8_t> ledMap = Memory(MemoryArea::LedMap);
  // The key map holds three bytes per key index (type, argument, code), so index i starts at byte
  // 3i.
  keyMap[0] = 0x20, keyMap[1] = 0x00, keyMap[2] = 0x04;  // index 0 now holds "A"
  keyMap[3] = 0x20, keyMap[4] = 0x00, keyMap[5] = 0x05;  // index 1 now holds "B"
  // Byte 120 is 40 × 3, so key index 40 now holds position 0's factory code.
  keyMap[120] = 0x20, keyMap[121] = 0x00, keyMap[122] = 0x29;
  // The LED map holds one byte per key index, so this makes key 40 drive LED 99.
  ledMap[40] = 99;
  Firmware().Load(MemoryArea::KeyMap, 0, keyMap);
  Firmware().Load(MemoryArea::LedMap, 0, ledMap);

  // The position maps are rebuilt from the memory loaded above, by matching each position's
  // factory code against the key map.
  ASSERT_TRUE(keyboard_.ReadKeyboard());

  const KeyPositionMaps& maps = keyboard_.PositionMaps();
  EXPECT_EQ(maps.keyIndex[0], 40);
  EXPECT_EQ(maps.ledIndex[0], 99);
  // F1's factory code no longer appears at any index, so position 1 gets the no-index marker in
  // both maps.
  EXPECT_EQ(maps.keyIndex[1], kNoMappedIndex);
  EXPECT_EQ(maps.ledIndex[1], kNoMappedIndex);
  // Every other position with a key of its own finds the key whose code is its factory code.
  for (size_t position = 2; position < kKeyboardPositionCount; ++position) {
    const uint8_t k = maps.keyIndex[position];
    // Skips positions that have no key of their own, and positions whose code matched no index.
    if (!IsKeyPositionUsed(position) || k == kNoMappedIndex) continue;
    const KeyFunctionCode& code = kKeyPositionDefaultCodes[position];
    EXPECT_EQ(keyMap[k * 3], code.type) << position;
    EXPECT_EQ(keyMap[k * 3 + 1], code.argument) << position;
    EXPECT_EQ(keyMap[k * 3 + 2], code.code) << position;
    // A position's LED is looked up through its key index, not its position number.
    EXPECT_EQ(maps.ledIndex[position], ledMap[k]) << position;
  }
  // KeyMapBlock keeps the raw bytes that were read; byte 122 is the code byte of index 40.
  EXPECT_EQ(keyboard_.KeyMapBlock()[120 + 2], 0x29);
}

TEST_F(KeyboardReadTest, ClosedChannelReadsNothing) {
  // The keyboard is plugged in but no channel is opened.
  machine_.Plug(sim::ProductKind::Keyboard);
  // With no open channel, every call here must fail or do nothing and send no command at all.
  EXPECT_FALSE(keyboard_.ReadKeyboard());
  EXPECT_EQ(keyboard_.ReadParameterRecord(), -1);
  keyboard_.HandleNotificationCode(0x1005);
  // Code 0x1005 selects profile 5 on an open channel (see ProfileChangeNotifications), but here
  // the active profile stays 0.
  EXPECT_EQ(keyboard_.GetActiveProfile(), 0);
  EXPECT_TRUE(CommandsSent().empty());
}

class KeyboardParameterTest : public KeyboardRig {
 protected:
  void SetUp() override {
    OpenCable();
    // ModeByteForIndex needs this list to turn mode indices into stored mode bytes.
    keyboard_.LoadMacroConfig();  // the light mode list
    ASSERT_FALSE(keyboard_.LightModeValues().empty());
  }

  std::vector<uint8_t> RecordInMemory(int profile) {
    const std::vector<uint8_t> params = Memory(MemoryArea::Parameters);
    // Records lie kParameterRecordStride apart, and only the first kParameterRecordSize bytes of
    // each are the record itself.
    const auto begin = params.begin() + profile * kParameterRecordStride;
    return std::vector<uint8_t>(begin, begin + kParameterRecordSize);
  }

  void SelectDeviceProfile(uint8_t profile) {
    // Byte 0 of the area is the first byte of record 0. ReadParameterRecord reports this byte as
    // the device's selected profile.
    Firmware().Load(MemoryArea::Parameters, 0, std::span(&profile, 1));
  }
};

TEST_F(KeyboardParameterTest, SoftwareDrivenModesAreStoredAs0xFE) {
  for (uint8_t mode : {29, 30}) {
    LightSettings light;
    light.mode = mode;
    keyboard_.SetLightSettings(light.mode, 0, 0, 0);
    // Byte 1 of each record holds the mode byte.
    ASSERT_EQ(keyboard_.WriteParameterRecord(1, 1), transport::CommandResult::Ok);
    EXPECT_EQ(RecordInMemory(1)[1], kSoftwareModeByte) << int{mode};
  }
  keyboard_.SetLightSettings(28, 0, 0, 0);
  ASSERT_EQ(keyboard_.WriteParameterRecord(1, 1), transport::CommandResult::Ok);
  // Mode 28 is stored as itself, so only modes 29 and 30 are replaced by the software-mode byte.
  EXPECT_EQ(RecordInMemory(1)[1], 28);
}

TEST_F(KeyboardParameterTest, RecordRoundTripsThroughTheDevice) {
  const profiles::LightInfoRecord written = [] {
    profiles::LightInfoRecord r;
    r.selectItem = 12;
    r.light = 17;
    r.speed = 3;
    r.fx = 1;
    r.multiColor = 1;
    r.red = 10, r.green = 20, r.blue = 30;
    r.zzccLedMode = 2;
    r.customGroup = 3;
    return r;
  }();
  keyboard_.SetLightSettings(written.Word1(), written.Word2(), written.Word3(), written.Half4());
  keyboard_.SetSystemSettings(KeyboardSystemSettings{5, 2, 1, 3, 1, 1});
  // The record is stored at profile 2's slot and begins with the profile number, as the checks
  // below show.
  ASSERT_EQ(keyboard_.WriteParameterRecord(2, 2), transport::CommandResult::Ok);

  const std::vector<uint8_t> stored = RecordInMemory(2);
  EXPECT_EQ(stored[0], 2);
  // Byte 1 is the mode and byte 2 the brightness.
  EXPECT_EQ(stored[1], 12);
  EXPECT_EQ(stored[2], 17);
  // Byte 3 holds 4 minus the speed, so speed 3 is stored as 1.
  EXPECT_EQ(stored[3], 4 - 3);
  EXPECT_EQ(stored[19], 2);
  EXPECT_EQ(stored[23], 3);
  EXPECT_EQ(stored[26], 3);

  // Something else is shown now; reading the device brings the record back.
  keyboard_.SetLightSettings(0, 0, 0, 0);
  keyboard_.SetSystemSettings(KeyboardSystemSettings{});
  SelectDeviceProfile(2);
  // The return value is the profile number taken from byte 0 of the parameter area.
  EXPECT_EQ(keyboard_.ReadParameterRecord(), 2);

  const LightSettings light = keyboard_.GetLightState();
  EXPECT_EQ(light, (LightSettings{12, 17, 3, 1, 1, 10, 20, 30, 2, 3}));
  const KeyboardSystemSettings system = keyboard_.GetSystemSettings();
  EXPECT_EQ(system.wFlag, 1);
  EXPECT_EQ(system.sixKey, 1);
  EXPECT_EQ(system.winLock, 1);
  // The zero from the default settings survives, because the read does not restore this field.
  EXPECT_EQ(system.pollingRate, 0) << "the polling rate is not read back";
  // And the document holds what was read.
  EXPECT_EQ(keyboard_.Profile().GetLightInfo().selectItem, 12);
}

TEST_F(KeyboardParameterTest, ModeByte0xFEKeepsTheCurrentMode) {
  keyboard_.SetLightSettings(30, 0, 0, 0);
  // A zeroed record has byte 0 equal to 0, so the read reports profile 0.
  ParameterRecord record{};
  record[1] = kSoftwareModeByte;
  record[2] = 9;
  Firmware().Load(MemoryArea::Parameters, 0, record);
  EXPECT_EQ(keyboard_.ReadParameterRecord(), 0);
  // Byte 1 equal to the software-mode byte leaves the running mode (30) unchanged, while byte 2
  // still sets the brightness.
  EXPECT_EQ(keyboard_.GetLightState().mode, 30);
  EXPECT_EQ(keyboard_.GetLightState().brightness, 9);
}

TEST_F(KeyboardParameterTest, ReadingTheRecordClearsTheLightPausedFlag) {
  keyboard_.Channel().SetLightPaused(true);
  // Only the flag is looked at, whatever the record read brings.
  std::ignore = keyboard_.ReadParameterRecord();
  EXPECT_FALSE(keyboard_.Channel().IsLightPaused());
}

TEST_F(KeyboardParameterTest, ProfileChangeNotifications) {
  struct Case {
    uint32_t code;
    int profile;
    int secondary;  // -1: byte 18 untouched
  };
  // For example, 0x1123 must give profile 3 and write 2 into the secondary byte, while 0x1005 must
  // give profile 5 and leave that byte as the previous case left it.
  const Case cases[] = {{0x1123, 3, 2}, {0x1005, 5, -1}, {0x10F7, 7, -1}, {0x11A1, 1, 10}};
  for (const Case c : cases) {
    // Taken before each call, because a case with no secondary value must leave the byte exactly
    // as it was.
    const uint8_t before = keyboard_.LastParameterRecord()[kSecondaryProfileByte];
    keyboard_.HandleNotificationCode(c.code);
    EXPECT_EQ(keyboard_.GetActiveProfile(), c.profile) << std::hex << c.code;
    const uint8_t after = keyboard_.LastParameterRecord()[kSecondaryProfileByte];
    EXPECT_EQ(after, c.secondary < 0 ? before : c.secondary) << std::hex << c.code;
  }
  // Codes of other kinds, and 0x402 and below, are not profile changes.
  for (uint32_t code : {0x0401u, 0x0402u, 0x1205u, 0x0F03u}) {
    // The last case left profile 1, so each ignored code must keep it at 1.
    keyboard_.HandleNotificationCode(code);
    EXPECT_EQ(keyboard_.GetActiveProfile(), 1) << std::hex << code;
  }
}

class KeyboardKeyMapTest : public KeyboardRig {
 protected:
  void SetUp() override {
    OpenCable();
    // Key assignments are refused until the key map has been read (see
    // KeyAssignmentsAreNotWrittenBeforeTheKeyMapWasRead), so every test here starts by reading the
    // keyboard.
    ASSERT_TRUE(keyboard_.ReadKeyboard());
  }

  void WriteMacroConfig(int macros) {
    Json::Value config;
    for (int i = 0; i < macros; ++i) {
      // The position of each entry in MacroInfo is what a macro reference's argument byte points
      // at.
      config["MacroInfo"][i]["MacroName"] = "macro " + std::to_string(i);
      config["MacroInfo"][i]["Guid"] = "2026_01_01_00_00_00_00" + std::to_string(i);
    }
    ASSERT_EQ(profiles::WriteJsonFile(UserFolder() + "macro.config", config),
              profiles::WriteResult::Ok);
  }

  static profiles::KeyAssignEntry Assign(uint16_t position, uint8_t type, uint8_t first,
                                         uint8_t second) {
    profiles::KeyAssignment code{position, type, first, second};
    // Both halves of the entry get the same assignment.
    return profiles::KeyAssignEntry{code, code};
  }

  // Custom group 1 of the document: position p gets (p, 2p, 255 - p).
  void StoreRampInCustomGroup1() {
    keyboard_.OpenProfileFiles();
    std::vector<profiles::CustomLightColor> colours(170);
    for (size_t p = 0; p < colours.size(); ++p) {
      // Each value is truncated to a byte, so the green of p = 130 is 260 mod 256 = 4.
      colours[p] = {static_cast<uint8_t>(p), static_cast<uint8_t>(2 * p),
                    static_cast<uint8_t>(255 - p), 255};
    }
    keyboard_.Profile().SetCustomLightColors(colours, 1);
  }

  // The colour custom table 1 on the keyboard gives a position.
  std::array<uint8_t, 3> TableColour(size_t position) {
    const std::vector<uint8_t> tables = Memory(MemoryArea::ColorTables);
    // Custom table 1 starts at byte 512 with three bytes per LED, so LED 10 starts at byte 542.
    const size_t at = 512 + size_t{keyboard_.PositionMaps().ledIndex[position]} * 3;
    return {tables[at], tables[at + 1], tables[at + 2]};
  }

  // The key function the device now holds for a position.
  std::array<uint8_t, 3> DeviceKeyAt(size_t position) {
    const std::vector<uint8_t> map = Memory(MemoryArea::KeyMap);
    // Goes through the key index, because the device key map is ordered by key, not by position.
    const size_t k = keyboard_.PositionMaps().keyIndex[position];
    return {map[k * 3], map[k * 3 + 1], map[k * 3 + 2]};
  }
};

TEST_F(KeyboardKeyMapTest, MacroReferencesAreRenumberedInFirstUseOrder) {
  WriteMacroConfig(4);
  std::vector<profiles::KeyAssignEntry> list;
  for (uint16_t p = 0; p < 8; ++p) {
    const KeyFunctionCode& code = kKeyPositionDefaultCodes[p];
    list.push_back(Assign(p, code.type, code.argument, code.code));
  }
  list[2] = Assign(2, 0x70, 3, 0);  // first macro used: macro 3 -> place 0
  list[3] = Assign(3, 0x71, 1, 5);  // macro 1 -> place 1
  list[4] = Assign(4, 0x70, 3, 2);  // macro 3 again -> place 0
  list[5] = Assign(5, 0x70, 9, 0);  // not in the macro list: written as it is
  list[6] = Assign(6, 0x20, 0x02, 0x04);

  ASSERT_TRUE(keyboard_.WriteKeyAssignments(list));

  using Bytes = std::array<uint8_t, 3>;
  // Macro 3 is the first macro referenced, so its argument byte becomes 0 while the third byte
  // stays as written.
  EXPECT_EQ(DeviceKeyAt(2), (Bytes{0x70, 0, 0}));
  EXPECT_EQ(DeviceKeyAt(3), (Bytes{0x71, 1, 5}));
  EXPECT_EQ(DeviceKeyAt(4), (Bytes{0x70, 0, 2}));
  EXPECT_EQ(DeviceKeyAt(5), (Bytes{0x70, 9, 0}));
  EXPECT_EQ(DeviceKeyAt(6), (Bytes{0x20, 0x02, 0x04}));
  // Positions in the list that keep their factory code are still written back unchanged.
  EXPECT_EQ(DeviceKeyAt(0), (Bytes{0x20, 0x00, 0x29}));
  // Keys past the list keep what the device had.
  EXPECT_EQ(DeviceKeyAt(43), (Bytes{0x20, 0x00, 0x14}));
  const std::vector<uint8_t> sent = CommandsSent();
  // The whole 510-byte key map is resent in 10 packets, not just the changed keys.
  EXPECT_EQ(CountOf(sent, kWriteKeyMap), (170 * 3 + 55) / 56);
}

TEST_F(KeyboardReadTest, KeyAssignmentsAreNotWrittenBeforeTheKeyMapWasRead) {
  OpenCable();
  // No ReadKeyboard here, so the device has no key map of its own yet.
  const std::vector<uint8_t> before = Memory(MemoryArea::KeyMap);
  std::vector<profiles::KeyAssignEntry> list(2);
  list[0].current = {0, 0x20, 0x00, 0x04};
  EXPECT_FALSE(keyboard_.WriteKeyAssignments(list));
  EXPECT_EQ(CountOf(CommandsSent(), kWriteKeyMap), 0u);
  // Nothing may change on the device when the write is refused.
  EXPECT_EQ(Memory(MemoryArea::KeyMap), before);
}

TEST_F(KeyboardKeyMapTest, ProfileKeyAssignmentsWriteTheCurrentList) {
  WriteMacroConfig(1);
  std::vector<profiles::KeyAssignEntry> list(3);
  list[0] = Assign(0, 0x70, 0, 0);
  list[1] = Assign(1, 0x20, 0, 0x3A);
  list[2] = Assign(2, 0x20, 0, 0x3B);
  keyboard_.SetKeyAssignments(list);
  // Position 0 is the only entry assigned a macro type (0x70).
  EXPECT_EQ(keyboard_.ListMacroKeys(), std::vector<int>{0});
  // The list set above is the one written, macro renumbering included.
  ASSERT_TRUE(keyboard_.WriteProfileKeyAssignments(0));
  EXPECT_EQ(DeviceKeyAt(0), (std::array<uint8_t, 3>{0x70, 0, 0}));
}

TEST_F(KeyboardKeyMapTest, CustomColourTableOfMode20) {
  StoreRampInCustomGroup1();
  profiles::LightInfoRecord light;
  light.selectItem = 20;
  light.light = 13;  // brightness 133
  light.customGroup = 1;
  keyboard_.SetLightSettings(light.Word1(), light.Word2(), light.Word3(), light.Half4());

  const std::vector<uint8_t> tables = Memory(MemoryArea::ColorTables);
  const KeyPositionMaps& maps = keyboard_.PositionMaps();
  // LEDs that no position maps to stay zero.
  std::vector<uint8_t> expected(512, 0);
  for (size_t p = 0; p < kColourTablePositions; ++p) {
    const uint8_t led = maps.ledIndex[p];
    if (led == kNoMappedIndex) continue;
    // Each colour is scaled by brightness as (value × 133) >> 8, so the red of p = 100 becomes 51.
    expected[led * 3] = static_cast<uint8_t>(p * 133 >> 8);
    expected[led * 3 + 1] = static_cast<uint8_t>(2 * p * 133 >> 8);
    expected[led * 3 + 2] = static_cast<uint8_t>((255 - p) * 133 >> 8);
  }
  ASSERT_GE(tables.size(), 1024u);
  // Table 1 starts at byte 512, and only its first 510 bytes are compared.
  EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 170 * 3, tables.begin() + 512));
  // Only K x 3 bytes were sent; table 0 is untouched.
  EXPECT_TRUE(std::all_of(tables.begin(), tables.begin() + 512, [](uint8_t b) { return b == 0; }));

  // A key given the user colour is sent raw and kept in the document.
  keyboard_.SetLightColor(200, 100, 50);
  // Mode 20 is active, so position 0 takes the user colour unscaled.
  keyboard_.SetCustomKeyColor(0);
  const std::vector<uint8_t> after = Memory(MemoryArea::ColorTables);
  const size_t led0 = maps.ledIndex[0];
  EXPECT_EQ(after[512 + led0 * 3], 200);
  EXPECT_EQ(after[512 + led0 * 3 + 1], 100);
  EXPECT_EQ(after[512 + led0 * 3 + 2], 50);
  const size_t led5 = maps.ledIndex[5];
  // Position 5 now reads 5 instead of its scaled 2 (5 × 133 >> 8), so after a custom key change
  // the table goes out with unscaled colours.
  EXPECT_EQ(after[512 + led5 * 3], 5) << "other keys keep their raw colour";
  // The document's custom group 1 is updated too, not just the table.
  EXPECT_EQ(keyboard_.Profile().GetCustomLightColors(1, 170)[0].red, 200);
}

// A custom key colour stores what the user chose, never what the running effect shows.
TEST_F(KeyboardKeyMapTest, CustomKeyColourStoresOnlyTheUsersColour) {
  StoreRampInCustomGroup1();
  profiles::LightInfoRecord light;
  light.selectItem = 6;  // static, multicolour: the LEDs show the key groups' wheel colours
  light.light = 24;
  light.multiColor = 1;
  light.customGroup = 1;
  keyboard_.SetLightSettings(light.Word1(), light.Word2(), light.Word3(), light.Half4());
  keyboard_.EffectStatic();
  keyboard_.SetLightColor(200, 100, 50);
  auto storedRed = [&](size_t position) {
    return keyboard_.Profile().GetCustomLightColors(1, 170)[position].red;
  };

  keyboard_.SetCustomKeyColor(7);  // outside mode 20: nothing the user set changes
  for (size_t p : {0u, 7u, 64u, 125u}) {
    // The ramp stored red = p, so red still equals the position.
    EXPECT_EQ(storedRed(p), p) << p;
    EXPECT_EQ(TableColour(p),
              (std::array<uint8_t, 3>{uint8_t(p), uint8_t(2 * p), uint8_t(255 - p)}))
        << p;
  }

  light.selectItem = 20;
  keyboard_.SetLightSettings(light.Word1(), light.Word2(), light.Word3(), light.Half4());
  keyboard_.EffectStatic();  // whatever else paints the LEDs meanwhile is not stored
  keyboard_.SetCustomKeyColor(7);
  // Only position 7 takes the user colour, in both the document and the table.
  EXPECT_EQ(storedRed(7), 200);
  EXPECT_EQ(TableColour(7), (std::array<uint8_t, 3>{200, 100, 50}));
  for (size_t p : {0u, 64u, 125u}) {
    EXPECT_EQ(storedRed(p), p) << p;
    EXPECT_EQ(TableColour(p),
              (std::array<uint8_t, 3>{uint8_t(p), uint8_t(2 * p), uint8_t(255 - p)}))
        << p;
  }
}

// Keys painted together on the picture take the brush's colour in one save and one table:
// bright gives the user colour, off makes them dark; other modes and positions without an LED
// change nothing.
TEST_F(KeyboardKeyMapTest, PaintedKeysTakeTheBrushColourInOneTable) {
  StoreRampInCustomGroup1();
  profiles::LightInfoRecord light;
  light.selectItem = 6;
  light.light = 24;
  light.customGroup = 1;
  keyboard_.SetLightSettings(light.Word1(), light.Word2(), light.Word3(), light.Half4());
  keyboard_.SetLightColor(200, 100, 50);
  auto stored = [&](size_t position) {
    const profiles::CustomLightColor c = keyboard_.Profile().GetCustomLightColors(1, 170)[position];
    return std::array<uint8_t, 3>{c.red, c.green, c.blue};
  };
  const std::vector<int> keys = {3, 64};

  EXPECT_FALSE(keyboard_.PaintCustomKeys(keys)) << "static mode paints no custom key";
  // The ramp value for position 3 is untouched.
  EXPECT_EQ(stored(3), (std::array<uint8_t, 3>{3, 6, 252}));

  light.selectItem = 20;
  keyboard_.SetLightSettings(light.Word1(), light.Word2(), light.Word3(), light.Half4());
  // Both values fall outside positions 0 to 169, so no LED is found and nothing is painted.
  const std::array<int, 2> noLed = {-1, 170};
  EXPECT_FALSE(keyboard_.PaintCustomKeys(noLed));

  // Counts colour-table write packets, so the size of one paint can be measured.
  auto tablePackets = [&] { return CountOf(CommandsSent(), sim::kCommandWriteColorTable); };
  size_t before = tablePackets();
  ASSERT_TRUE(keyboard_.PaintCustomKeys(keys));
  // The number of packets one table write takes.
  const size_t twoKeyPackets = tablePackets() - before;
  for (int p : keys) {
    EXPECT_EQ(stored(p), (std::array<uint8_t, 3>{200, 100, 50})) << p;
    EXPECT_EQ(TableColour(p), (std::array<uint8_t, 3>{200, 100, 50})) << p;
  }

  // The Off brush paints black instead of the user colour.
  keyboard_.SetCustomKeyBrush(devices::COrvaneKeyboardDevice::CustomKeyBrush::Off);
  before = tablePackets();
  ASSERT_TRUE(keyboard_.PaintCustomKeys(std::array<int, 1>{64}));
  EXPECT_GT(twoKeyPackets, 0u);
  // One key costs as many packets as two, because each paint sends the whole table once.
  EXPECT_EQ(tablePackets() - before, twoKeyPackets) << "one table however many keys";
  EXPECT_EQ(stored(64), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(TableColour(64), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(TableColour(3), (std::array<uint8_t, 3>{200, 100, 50}))
      << "keys not painted keep theirs";
  // An unpainted position keeps its ramp colour (5, 10, 250).
  EXPECT_EQ(TableColour(5), (std::array<uint8_t, 3>{5, 10, 250}));
}

struct ModeByteCase {
  int modeIndex;
  uint8_t stored;
};

// The software-driven modes are known by their mode index, in the record as in the frames,
// whatever values the light mode list gives them.
TEST(KeyboardParameterRecordTest, SoftwareDrivenModesAreKnownByTheirModeIndex) {
  // The list starts as the identity and then has values 12 and 29 swapped.
  std::vector<int32_t> values(31);
  for (int i = 0; i < 31; ++i) values[i] = i;
  values[12] = 29;  // a hardware mode whose list value happens to be 29
  values[29] = 12;
  values[30] = 40;
  const ModeByteCase cases[] = {
      {29, kSoftwareModeByte}, {30, kSoftwareModeByte}, {12, 29}, {5, 5}, {31, 31}};
  for (const ModeByteCase& c : cases) {
    EXPECT_EQ(ModeByteForIndex(c.modeIndex, values), c.stored) << c.modeIndex;
    // Whether a mode is software-driven depends only on its index, never on the list value.
    EXPECT_EQ(IsSoftwareDrivenMode(c.modeIndex), c.stored == kSoftwareModeByte) << c.modeIndex;
  }
}

// Frames go to the keyboard in modes 29 and 30, and in every mode while synchronised lighting
// computes them.
TEST_F(KeyboardKeyMapTest, SoftwareFramesInModes29And30AndWhileSynchronised) {
  // A frame is 510 bytes, which takes 10 packets.
  constexpr size_t kFramePackets = (170u * 3 + 55) / 56;
  for (const bool synchronised : {false, true}) {
    for (int mode = 0; mode <= 30; ++mode) {
      // Puts the mode in the low byte of the first word and 24 in the next byte.
      keyboard_.SetLightSettings(static_cast<uint32_t>(mode) | 24u << 8, 0, 0, 0);
      keyboard_.SetSynchronised(synchronised);
      // Clears the log so that only this frame's packets are counted.
      machine_.Log().Clear();
      keyboard_.SetLedColor(0, LedColor{255, 128, 0, 255}.Pack());
      keyboard_.SendLightFrame();
      const size_t frames = CountOf(CommandsSent(), kStreamFrame);
      const bool streams = synchronised || mode == 29 || mode == 30;
      EXPECT_EQ(frames, streams ? kFramePackets : 0u) << "mode " << mode << " " << synchronised;
    }
  }
  // The frame puts position 0's colour at its LED.
  const std::vector<uint8_t> frame = Memory(MemoryArea::LightFrame);
  // The frame is indexed three bytes per LED, and its contents come from the last iteration (mode
  // 30, synchronised).
  const size_t led = keyboard_.PositionMaps().ledIndex[0];
  EXPECT_EQ(frame[led * 3], 254);
  EXPECT_EQ(frame[led * 3 + 1], 127);
}

using KeyboardReceiverTest = KeyboardRig;

TEST_F(KeyboardReceiverTest, NoFramesThroughTheReceiver) {
  OpenReceiver();
  keyboard_.SetLightSettings(30, 0, 0, 0);
  machine_.Log().Clear();
  keyboard_.SendLightFrame();
  // Even in mode 30, neither the receiver nor the keyboard behind it gets a frame packet.
  EXPECT_EQ(CountOf(CommandsSent(sim::ProductKind::KeyboardReceiver), kStreamFrame), 0u);
  EXPECT_EQ(CountOf(CommandsSent(sim::ProductKind::Keyboard), kStreamFrame), 0u);
}

TEST_F(KeyboardReceiverTest, StatusThroughTheReceiverReportsLinkByte1) {
  OpenReceiver();
  StatusRecorder recorder;
  keyboard_.SetPowerIndicator(nullptr, &recorder);
  keyboard_.SetMainWindow(&recorder);
  // Byte 4 of the status (9) becomes the message value.
  std::array<uint8_t, 6> status = {87, 2, 0, 0, 9, 1};
  Firmware().Load(MemoryArea::Status, 0, status);

  EXPECT_TRUE(keyboard_.IsReceiverLinked());
  keyboard_.ReadPowerStatus();

  ASSERT_EQ(recorder.shown.size(), 6u);
  EXPECT_EQ(recorder.shown[0], 87);
  // The fourth value shown is 1 through the receiver, whatever status byte 3 holds.
  EXPECT_EQ(recorder.shown[3], 1);
  ASSERT_EQ(recorder.messages.size(), 1u);
  // Exactly one power-status message is sent, carrying status byte 4.
  EXPECT_EQ(recorder.messages[0], (std::pair<uint32_t, uint64_t>{kPowerStatusMessage, 9}));

  // Unlinking the receiver must stop ReadPowerStatus from sending any request or showing anything.
  machine_.Product(sim::ProductKind::KeyboardReceiver).SetLinked(false);
  EXPECT_FALSE(keyboard_.IsReceiverLinked());
  recorder.shown.clear();
  keyboard_.ReadPowerStatus();
  EXPECT_TRUE(recorder.shown.empty()) << "an unlinked keyboard is not asked";
}

TEST_F(KeyboardReceiverTest, StatusOnTheCableReportsLinkByte0) {
  OpenCable();
  StatusRecorder recorder;
  keyboard_.SetPowerIndicator(nullptr, &recorder);
  std::array<uint8_t, 6> status = {50, 0, 0, 1, 0, 0};
  Firmware().Load(MemoryArea::Status, 0, status);
  EXPECT_FALSE(keyboard_.IsReceiverLinked())
      << "on its cable the keyboard is not behind a receiver";
  keyboard_.ReadPowerStatus();
  ASSERT_EQ(recorder.shown.size(), 6u);
  // On the cable the fourth value shown is 0, even though status byte 3 is 1.
  EXPECT_EQ(recorder.shown[3], 0);
}

}  // namespace
}  // namespace velmora::devices
