// The whole mouse over the simulator: reading it, DPI stages and report rate into the parameter
// record, the stage rules on its page, reports, the receiver without link and bad records.
#include "devices/mouse/mouse_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "devices/device_family_registry.h"
#include "mouse_rig.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

using testing::MouseRig;

// Each of the kMouseStageCount stages takes nine bytes in the parameter record: byte 0 is the
// stage's enable flag and byte 2 its X position, as the checks below read them.
constexpr size_t kStageBytes = 9;

// The stage n bytes of the record of profile 0 in the mouse's memory.
std::vector<uint8_t> StageInMemory(const std::vector<uint8_t>& params, int n) {
  // Stage n starts n nine-byte blocks after the first stage byte, so stage 2 starts at
  // kMouseFirstStageByte + 18; the caller must pass a record long enough for all stages.
  const auto at = params.begin() + kMouseFirstStageByte + n * kStageBytes;
  return {at, at + kStageBytes};
}

// Both the cable family and the receiver family must build the same concrete mouse class, with 15
// LEDs and 11 keys.
TEST(MouseRegistry, TheMouseFamilyMakesMouseDevicesOnCableAndReceiver) {
  for (const Family family : {Family::Mouse, Family::MouseReceiver}) {
    const DeviceFamilyEntry* entry = FindDeviceFamily(family);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->makeDevice, nullptr);
    // makeDevice hands back the base class, so the dynamic_cast below is what proves the concrete
    // type.
    const std::unique_ptr<COrvaneUSBDevice> device = entry->makeDevice();
    EXPECT_NE(dynamic_cast<COrvaneMouseDevice*>(device.get()), nullptr);
    EXPECT_EQ(device->GetDeviceKind(), DeviceKind::Mouse);
    EXPECT_EQ(device->GetLedCount(), 15);
    EXPECT_EQ(device->GetKeyCount(), 11);
  }
}

using MouseDeviceTest = MouseRig;

// Initialise reads the sensor information, the button map and the profile, then fills the page
// from them.
TEST_F(MouseDeviceTest, InitialiseReadsTheSensorButtonsAndProfileOntoThePage) {
  OpenCable();
  mouse_.Initialise();
  EXPECT_EQ(mouse_.SensorInfo().sensorCode, kTwoStepSensorCode);
  EXPECT_EQ(mouse_.SensorInfo().highestPosition, 79);
  EXPECT_EQ(mouse_.ButtonMap().buttonOfFunction[0], 0) << "left click on button 0";
  EXPECT_EQ(mouse_.ButtonMap().buttonOfFunction[4], 3) << "back on button 3";
  for (int n = 0; n < kMouseStageCount; ++n) {
    // The sensor's highest position, 79, becomes the slider maximum, and the edit maximum is 100
    // times that.
    EXPECT_EQ(page_.Get("DPI_slider_", n).maximum, 79);
    EXPECT_EQ(page_.Get("DPI_edit_", n).maximum, 7900);
  }
  // The default document: stage 1 active, position 7 = 800 DPI, report rate choice 3.
  EXPECT_EQ(mouse_.GetActiveStage(), 1);
  // The active stage is checked in the select column and its enable check is greyed out.
  EXPECT_TRUE(page_.Get("DPI_select_check_", 1).checked);
  EXPECT_FALSE(page_.Get("DPI_enable_check_", 1).enabled) << "the active stage stays on";
  EXPECT_EQ(page_.Get("DPI_edit_", 1).text, "800");
  // Only the active stage's slider wears the active thumb image, and the others keep the plain
  // one.
  EXPECT_EQ(page_.Get("DPI_slider_", 1).attributes["thumbimage"], "common/slider_thumb_active.png");
  EXPECT_EQ(page_.Get("DPI_slider_", 0).attributes["thumbimage"], "common/slider_thumb.png");
  EXPECT_EQ(page_.Get("DPI_color_option_", 0).bkColor, 0xFFFF0000u);
  EXPECT_TRUE(page_.Get("polling_rate_option_", 3).checked);
  // The key list holds one row per button, 11 to match GetKeyCount, each row showing the assigned
  // name and the default name.
  EXPECT_EQ(page_.Get("device_setkeyinfo_list").rows.size(), 11u);
  EXPECT_EQ(page_.Get("device_setkeyinfo_list").rows[0],
            (std::vector<std::string>{"mouse_key_left", "mouse_key_left"}));
}

// Moving one stage rewrites that stage's bytes and also the active stage byte, kMouseByte59 and
// the rig's 2560 by 1440 monitor size.
TEST_F(MouseDeviceTest, AStageChangeGoesIntoTheRecordWithTheMonitorSize) {
  OpenCable();
  mouse_.Initialise();
  ASSERT_TRUE(mouse_.OnStagePositionChanged(2, 50));
  const std::vector<uint8_t> params = Parameters();
  EXPECT_EQ(StageInMemory(params, 2), (std::vector<uint8_t>{1, 0, 50, 0, 50, 0, 0, 0, 255}));
  EXPECT_EQ(params[kMouseActiveStageByte], 1);
  EXPECT_EQ(params[kMouseByte59], 1);
  // The width is stored little-endian over two bytes: 2560 is low byte 0x00 with high byte 0x0A.
  EXPECT_EQ(params[kMouseScreenWidthByte] | params[kMouseScreenWidthByte + 1] << 8, 2560);
  EXPECT_EQ(params[kMouseScreenHeightByte] | params[kMouseScreenHeightByte + 1] << 8, 1440);
  // On this two-step sensor position 50 shows as 5300, not the 5100 that a flat step of 100 would
  // give.
  EXPECT_EQ(page_.Get("DPI_edit_", 2).text, "5300");
  // Kept in the document too.
  const Json::Value stage =
      profiles::ReadJsonFile(ProfilePath())["Device"][0]["DPIStages"]["StageDPIs"][2];
  // The document stores the slider position (50), not the DPI figure shown on the page.
  EXPECT_EQ(stage["StageDPIX"].asInt(), 50);

  // A typed figure: 1234 DPI is position 11 (1200 DPI shown).
  page_.Get("DPI_edit_", 4).text = "1234";
  // A typed figure is mapped to a position and then written back rounded: 1234 becomes position
  // 11, the edit is reset to "1200" and the slider moves to 11.
  ASSERT_TRUE(mouse_.OnStageEditCommitted(4));
  EXPECT_EQ(Parameters()[kMouseFirstStageByte + 4 * kStageBytes + 2], 11);
  EXPECT_EQ(page_.Get("DPI_edit_", 4).text, "1200");
  EXPECT_EQ(page_.Get("DPI_slider_", 4).value, 11);
}

TEST_F(MouseDeviceTest, ReportRateAndActiveStageGoIntoTheRecord) {
  OpenCable();
  mouse_.Initialise();
  // Choices 0 to 4 are accepted. The calls with 5 and -1 below return false and leave the rate at
  // 4.
  ASSERT_TRUE(mouse_.OnReportRateChosen(4));
  EXPECT_EQ(Parameters()[kMouseReportRateByte], 4);
  EXPECT_TRUE(page_.Get("polling_rate_option_", 4).checked);
  EXPECT_FALSE(page_.Get("polling_rate_option_", 3).checked);
  EXPECT_FALSE(mouse_.OnReportRateChosen(5));
  EXPECT_FALSE(mouse_.OnReportRateChosen(-1));
  EXPECT_EQ(mouse_.GetReportRate(), 4);

  // Selecting a stage moves the check to it and swaps the locks: the old active stage 1 may now be
  // switched off, and the new one, 3, may not.
  ASSERT_TRUE(mouse_.OnStageSelected(3));
  EXPECT_EQ(Parameters()[kMouseActiveStageByte], 3);
  EXPECT_TRUE(page_.Get("DPI_select_check_", 3).checked);
  EXPECT_FALSE(page_.Get("DPI_select_check_", 1).checked);
  EXPECT_TRUE(page_.Get("DPI_enable_check_", 1).enabled);
  EXPECT_FALSE(page_.Get("DPI_enable_check_", 3).enabled);
}

// The page's stage rules, each row a sequence of enable changes from all five stages on with
// stage 0 active.
TEST_F(MouseDeviceTest, TheActiveStageAndTheLastEnabledStageCannotBeSwitchedOff) {
  OpenCable();
  mouse_.Initialise();
  ASSERT_TRUE(mouse_.OnStageSelected(0));
  // taken is the expected return of OnStageEnabledChanged for that change.
  struct Step {
    int stage;
    bool on;
    bool taken;
  };
  // Only stages 0 and 2 left: then the switch-off of 2 is taken (0 is active and stays on).
  ASSERT_TRUE(mouse_.OnStageEnabledChanged(1, false));
  ASSERT_TRUE(mouse_.OnStageEnabledChanged(3, false));
  ASSERT_TRUE(mouse_.OnStageEnabledChanged(4, false));
  // A switched-off stage greys its whole layout, not only its check.
  EXPECT_FALSE(page_.Get("DPI_layout_", 4).enabled);
  // Stage 2 can still be switched off here because stage 0 stays on.
  EXPECT_TRUE(page_.Get("DPI_enable_check_", 2).enabled);
  const Step steps[] = {
      {0, false, false},  // active
      {2, false, true},   // stage 0 stays on
      {0, false, false},  // active and now the last enabled stage
      {1, true, true},    // a second stage is on again
  };
  // The rows run in order on shared state, so each row's result depends on the rows before it.
  for (const Step s : steps) {
    EXPECT_EQ(mouse_.OnStageEnabledChanged(s.stage, s.on), s.taken) << s.stage << s.on;
  }
  // Stage 1 enabled again releases nothing for stage 0 (active) but stage 1 itself can go.
  EXPECT_TRUE(page_.Get("DPI_enable_check_", 1).enabled);
  EXPECT_TRUE(page_.Get("DPI_enable_check_", 0).checked);
  EXPECT_FALSE(page_.Get("DPI_enable_check_", 0).enabled);
  // Switched off stages cannot become active.
  EXPECT_FALSE(mouse_.OnStageSelected(3));

  // With only stage 2 enabled and active elsewhere impossible, stage 2's check is locked: make
  // stage 2 the only one on.
  ASSERT_TRUE(mouse_.OnStageEnabledChanged(2, true));
  ASSERT_TRUE(mouse_.OnStageSelected(2));
  ASSERT_TRUE(mouse_.OnStageEnabledChanged(0, false));
  ASSERT_TRUE(mouse_.OnStageEnabledChanged(1, false));
  EXPECT_FALSE(page_.Get("DPI_enable_check_", 2).enabled);
  ASSERT_TRUE(mouse_.OnStageEnabledChanged(4, true));
  ASSERT_TRUE(mouse_.OnStageSelected(4));
  EXPECT_TRUE(page_.Get("DPI_enable_check_", 2).enabled) << "released by a second stage";
  // The record says which stages are on.
  const std::vector<uint8_t> params = Parameters();
  std::vector<uint8_t> enabled;
  // Byte 0 of each stage block is read as its enable flag: at this point only stages 2 and 4 are
  // on.
  for (int n = 0; n < kMouseStageCount; ++n) enabled.push_back(StageInMemory(params, n)[0]);
  EXPECT_EQ(enabled, (std::vector<uint8_t>{0, 0, 1, 0, 1}));
}

// No device is opened here, because ShowReportRate only touches the page. Any choice outside 0 to
// 4 checks option 0.
TEST_F(MouseDeviceTest, ReportRateChoiceOutOfRangeShowsTheFirstOption) {
  for (const int choice : {7, -1, 5}) {
    mouse_.ShowReportRate(choice);
    EXPECT_TRUE(page_.Get("polling_rate_option_", 0).checked) << choice;
    EXPECT_FALSE(page_.Get("polling_rate_option_", 4).checked) << choice;
  }
}

TEST_F(MouseDeviceTest, ReadsTheRecordOfTheDeviceProfile) {
  OpenCable();
  mouse_.Initialise();
  // The record is the first 13 bytes of a profile's parameters. It is loaded at 2 * 128 = 256, the
  // offset of profile 2.
  std::array<uint8_t, 13> record{};
  record[kMouseModeByte] = 5;
  record[kMouseBrightnessByte] = 3;
  record[kMouseSpeedByte] = 1;
  record[kMouseMultiColourByte] = 0;
  record[kMouseRedByte] = 7;
  // Out-of-range bytes are clamped rather than rejected. The speed byte is not passed through as
  // it stands either: 1 in the record reads back as 3.
  record[kMouseActiveStageByte] = 9;  // out of range: the nearest stage, 4
  LoadParameters(2 * 128, record);
  const uint8_t profile = 2;
  // Byte 0 of the parameter area names the device profile, here 2, so the next read picks the
  // record at 256.
  LoadParameters(0, std::span(&profile, 1));
  ASSERT_TRUE(mouse_.ReadParameterRecord());
  EXPECT_EQ(mouse_.GetDeviceProfile(), 2);
  EXPECT_EQ(mouse_.GetActiveStage(), 4);
  const LightSettings light = mouse_.GetLightState();
  EXPECT_EQ(light.mode, 5);
  EXPECT_EQ(light.brightness, 3);
  EXPECT_EQ(light.speed, 3);
  EXPECT_EQ(light.red, 7);
  EXPECT_EQ(profiles::ReadJsonFile(ProfilePath())["Device"][0]["LightInfo"]["SelectItem"].asInt(),
            5);
  // The read runs in three steps: 1 byte at 0 for the profile number, 56 bytes at 256 for that
  // profile's record, then 15 more at 256 + 56 = 312.
  const std::vector<testing::MouseParamsCommand> expected = {{sim::kCommandReadParams, 1, 0},
                                                             {sim::kCommandReadParams, 56, 256},
                                                             {sim::kCommandReadParams, 15, 312}};
  std::vector<testing::MouseParamsCommand> reads = ParamsCommands();
  // Only read commands are compared, so any writes made by Initialise do not upset the expected
  // list.
  reads.erase(std::remove_if(reads.begin(), reads.end(),
                             [](const auto& c) { return c.command != sim::kCommandReadParams; }),
              reads.end());
  EXPECT_EQ(reads, expected);
}

// With the receiver unlinked, reads fail and writes are not done. Page changes still return true
// and are kept in the profile document.
TEST_F(MouseDeviceTest, AnUnlinkedReceiverChangesNothingAndTheProfileKeepsTheChange) {
  OpenReceiver(false);
  mouse_.Initialise();
  EXPECT_FALSE(mouse_.ReadDeviceInfo());
  EXPECT_FALSE(mouse_.ReadParameterRecord());
  EXPECT_TRUE(mouse_.OnStagePositionChanged(0, 20));
  EXPECT_TRUE(mouse_.OnReportRateChosen(1));
  EXPECT_EQ(mouse_.WriteParameterRecord(0, 0), transport::CommandResult::NotDone);
  EXPECT_EQ(ParameterWrites(), 0u);
  // Command 0x01 never reaches the firmware while the link is down.
  EXPECT_EQ(Firmware().CommandCount(0x01), 0u) << "not even a begin";
  const Json::Value entry = profiles::ReadJsonFile(ProfilePath())["Device"][0];
  EXPECT_EQ(entry["DPIStages"]["StageDPIs"][0]["StageDPIX"].asInt(), 20);
  EXPECT_EQ(entry["ReportStages"]["StageActive"].asInt(), 1);

  // Linked again: the next write sends what the profile kept.
  ASSERT_TRUE(machine_.SetReceiverLinked(sim::ProductKind::MouseReceiver, true));
  ASSERT_TRUE(mouse_.OnStageSelected(0));
  const std::vector<uint8_t> params = Parameters();
  EXPECT_EQ(StageInMemory(params, 0)[2], 20);
  EXPECT_EQ(params[kMouseReportRateByte], 1);
  EXPECT_EQ(params[kMouseActiveStageByte], 0);
}

TEST_F(MouseDeviceTest, ReportsOfKind16And17MoveThePageToTheDeviceProfileAndStage) {
  // The panel stub records each profile number the device reports switching to.
  struct SwitchedPanel : ProfilePanelLink {
    void ReloadProfileList() override {}
    void DeviceSwitchedProfile(int number) override { numbers.push_back(number); }
    std::vector<int> numbers;
  } panel;
  mouse_.SetProfilePanel(&panel);
  OpenCable();
  mouse_.Initialise();
  struct Case {
    uint32_t code;
    int profile, stage;
  };
  // 0x1131: kind 17, profile 1, stage 3; 0x1005: kind 16, profile 5, stage unchanged; kind 18
  // and the resynchronise code leave both.
  const Case cases[] = {{0x1131, 1, 3}, {0x1005, 5, 3}, {0x1222, 5, 3}, {0x401, 5, 3}};
  // Each case starts from the state the previous one left, which is why the stage stays 3 after
  // the first row.
  for (const Case c : cases) {
    mouse_.OnNotificationCode(c.code);
    // The page update for a report is posted, not done inline, so it must be run before the
    // checks.
    recorder_.RunPosted();
    EXPECT_EQ(mouse_.GetDeviceProfile(), c.profile) << std::hex << c.code;
    EXPECT_EQ(mouse_.GetActiveStage(), c.stage) << std::hex << c.code;
  }
  EXPECT_TRUE(page_.Get("DPI_select_check_", 3).checked);
  // Four reports start only this one timer.
  EXPECT_EQ(recorder_.timers, (std::vector<std::pair<int, uint32_t>>{{1002, 50}}));
  // The profile panel follows each switch made on the mouse.
  EXPECT_EQ(panel.numbers, (std::vector<int>{1, 5}));
  // The stub is unhooked before the closed-channel report below, so nothing can reach it after
  // this point.
  mouse_.SetProfilePanel(nullptr);

  // A report while the channel is closed is ignored.
  mouse_.Channel().CloseInterface();
  // With the interface closed the report is dropped, and the profile stays 5.
  mouse_.OnDeviceReport(17, 0x42);
  EXPECT_EQ(mouse_.GetDeviceProfile(), 5);
}

TEST_F(MouseDeviceTest, ReportsReachTheNotificationThread) {
  OpenCable();
  mouse_.Initialise();
  // Reports now arrive on the notification thread, not through direct calls.
  mouse_.AttachNotification(machine_.Product(sim::ProductKind::Mouse).NotificationPath(),
                            COrvaneUSBDevice::kNotifyWired);
  ASSERT_TRUE(machine_.Product(sim::ProductKind::Mouse).SendProfileReport(0x11, 0x31));
  // The report is handled on another thread, so this polls for at most 200 times 5 ms, one second,
  // until stage 3 shows.
  for (int i = 0; i < 200 && mouse_.GetActiveStage() != 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(mouse_.GetDeviceProfile(), 1);
  EXPECT_EQ(mouse_.GetActiveStage(), 3);
  // The thread is detached before the posted page work runs, so that work runs here on the test
  // thread.
  mouse_.DetachNotification(COrvaneUSBDevice::kNotifyWired);
  recorder_.RunPosted();
  EXPECT_TRUE(page_.Get("DPI_select_check_", 3).checked);
}

// Out-of-range information records: nothing divides by zero or reads past a table, and the
// page shows the nearest valid values.
TEST_F(MouseDeviceTest, BrokenInformationRecordsGiveTheNearestValidScale) {
  // Each case breaks one field of the information area: the button count or the DPI scale.
  struct Case {
    const char* what;
    uint8_t buttons, step;
    uint16_t highest;
    int sliderMax;
    const char* shownAtPosition1;
  };
  const Case cases[] = {
      {"zero buttons", 0, 100, 79, 79, "200"},
      {"highest position 0", 11, 100, 0, 1, "200"},
      {"DPI step 0", 11, 0, 79, 79, "101"},
      {"more buttons than the key map holds", 255, 100, 79, 79, "200"},
  };
  OpenCable();
  for (const Case& c : cases) {
    const std::array<uint8_t, 1> buttons{c.buttons};
    // The button count sits at information offset 5. The scale at offset 11 is the step byte
    // followed by the highest position, little-endian.
    LoadInformation(5, buttons);
    const std::array<uint8_t, 3> scale{c.step, static_cast<uint8_t>(c.highest & 0xFF),
                                       static_cast<uint8_t>(c.highest >> 8)};
    LoadInformation(11, scale);
    ASSERT_TRUE(mouse_.ReadDeviceInfo()) << c.what;
    // A highest position of 0 gives a slider maximum of 1, not 0.
    EXPECT_EQ(page_.Get("DPI_slider_", 0).maximum, c.sliderMax) << c.what;
    // Position 1 is set each time, to read the figure the page derives from the broken scale.
    ASSERT_TRUE(mouse_.OnStagePositionChanged(0, 1)) << c.what;
    EXPECT_EQ(page_.Get("DPI_edit_", 0).text, c.shownAtPosition1) << c.what;
  }
}

// A hand-edited stage list is cut to five stages, and every position is clamped to the sensor's
// range of 0 to 79.
TEST_F(MouseDeviceTest, ADocumentWith200StagesAndNegativePositionsReadsAsFiveClampedStages) {
  OpenCable();
  mouse_.Initialise();
  Json::Value document = profiles::ReadJsonFile(ProfilePath());
  Json::Value& section = document["Device"][0]["DPIStages"];
  Json::Value list(Json::arrayValue);
  for (int i = 0; i < 200; ++i) {
    Json::Value stage;
    stage["StageActive"] = 1;
    // Stage 1 goes below the range and stage 2 far above it. The other stages keep their index as
    // position, so stage 4 stays 4.
    stage["StageDPIX"] = i == 1 ? -40 : (i == 2 ? 100000 : i);
    stage["StageDPIY"] = -1;
    list.append(stage);
  }
  section["StageDPIs"] = list;
  section["StageActive"] = -3;
  ASSERT_EQ(profiles::WriteJsonFile(ProfilePath(), document), profiles::WriteResult::Ok);
  // ReloadProfile reads the edited file and ShowProfile pushes it to the page. Both are needed
  // before the page check at the end.
  ASSERT_TRUE(mouse_.ReloadProfile());
  mouse_.ShowProfile();
  const std::vector<profiles::DPIStageRecord> stages = mouse_.GetStageList();
  ASSERT_EQ(stages.size(), 5u);
  // Both -40 and the Y value of -1 clamp to 0, and 100000 clamps to 79, which shows as "11100".
  // The active stage of -3 falls to 0.
  EXPECT_EQ(stages[1].dpiX, 0);
  EXPECT_EQ(stages[1].dpiY, 0);
  EXPECT_EQ(stages[2].dpiX, 79);
  EXPECT_EQ(stages[4].dpiX, 4);
  EXPECT_EQ(mouse_.GetActiveStage(), 0);
  EXPECT_EQ(page_.Get("DPI_edit_", 2).text, "11100");
}

TEST_F(MouseDeviceTest, MacroAssignmentsBeyondTheMacroListGoBackToTheirDefaults) {
  OpenCable();
  Json::Value macros;
  for (const char* name : {"a", "b", "c"})
    macros["MacroInfo"].append(Json::Value())["MacroName"] = name;
  // The macro file is written before Initialise, so the three names are read with the document.
  ASSERT_EQ(profiles::WriteJsonFile(mouse_.UserDataFolder() + "macro.config", macros),
            profiles::WriteResult::Ok);
  mouse_.Initialise();
  ASSERT_EQ(mouse_.MacroNames().size(), 3u);
  std::vector<profiles::KeyAssignEntry> keys = mouse_.GetKeys();
  // Key 4 points at macro 4, past the three macros, and goes back to its factory entry. Key 5
  // points at macro 2, which exists, and keeps its entry.
  keys[4].current = {.position = 4, .type = profiles::kMacroAssignType, .first = 4, .second = 0};
  keys[5].current = {.position = 5, .type = profiles::kMacroAssignTypeRepeat, .first = 2};
  mouse_.SetKeys(keys);
  mouse_.PruneMacroAssignments();
  EXPECT_EQ(mouse_.GetKeys()[4].current, keys[4].factory);
  EXPECT_EQ(mouse_.GetKeys()[5].current, keys[5].current) << "macro 2 exists";
  // Only macros still assigned are listed: here macro 2.
  EXPECT_EQ(mouse_.ListMacroKeys(), std::vector<int>{2});
}

TEST_F(MouseDeviceTest, TheOnlyLeftButtonIsNotPicked) {
  // Without a read document no button can be picked.
  EXPECT_EQ(mouse_.PickButton(0), KeyPick::NoDocument) << "before the document is read";
  OpenCable();
  mouse_.Initialise();
  // Button 0 holds the only left click, so it is refused and no panel is shown.
  EXPECT_EQ(mouse_.PickButton(0), KeyPick::KeepsLeftClick);
  EXPECT_EQ(recorder_.panelShown, 0);
  EXPECT_EQ(mouse_.PickButton(1), KeyPick::Selected);
  // Picking button 1 records its three-byte assignment.
  EXPECT_EQ(recorder_.assignment, (std::array<uint8_t, 3>{0x10, 0x02, 0x00}));
  // A second button with left click: either may be picked.
  std::vector<profiles::KeyAssignEntry> keys = mouse_.GetKeys();
  // Once key 6 also carries left click, button 0 is no longer the only one and may be picked.
  keys[6].current = keys[0].current;
  mouse_.SetKeys(keys);
  EXPECT_EQ(mouse_.PickButton(0), KeyPick::Selected);
}

TEST_F(MouseDeviceTest, PowerStatusGivesTheBatteryThroughTheReceiver) {
  OpenReceiver(true);
  mouse_.ReadPowerStatus();
  const MouseBattery battery = mouse_.GetBattery();
  EXPECT_TRUE(battery.known);
  EXPECT_EQ(battery.percent, 70);
  EXPECT_EQ(battery.chargeState, 2);
  // The status shows as six values, and index 3 is the link byte, 1 when reported through the
  // receiver.
  ASSERT_EQ(recorder_.shown.size(), 6u);
  EXPECT_EQ(recorder_.shown[3], 1) << "link byte: through the receiver";

  ASSERT_TRUE(machine_.SetReceiverLinked(sim::ProductKind::MouseReceiver, false));
  const std::array<uint8_t, 2> charging{40, 1};
  // New status bytes are loaded while the link is down. The read below must ignore them and keep
  // the last known 70 percent.
  ASSERT_TRUE(Firmware().Load(sim::MemoryArea::Status, 0, charging));
  mouse_.ReadPowerStatus();
  EXPECT_EQ(mouse_.GetBattery().percent, 70) << "no link: the last status stays";
}

TEST_F(MouseDeviceTest, TheTabsAndTheFunctionSwitch) {
  mouse_.ShowMouseTab(1);
  EXPECT_EQ(page_.Get("mouse_device_seting_layout").selectedTab, 1);
  EXPECT_TRUE(page_.Get("mouse_device_seting_option_1").checked);
  EXPECT_FALSE(page_.Get("mouse_device_seting_option_0").checked);
  // A tab number out of range falls back to tab 0 and its option.
  mouse_.ShowMouseTab(5);
  EXPECT_EQ(page_.Get("mouse_device_seting_layout").selectedTab, 0);
  EXPECT_TRUE(page_.Get("mouse_device_seting_option_0").checked);
  // Function switch 2 hides the device_tishi_info element.
  mouse_.SetFunctionSwitch(2);
  EXPECT_FALSE(page_.Get("device_tishi_info").visible);
}

}  // namespace
}  // namespace velmora::devices
