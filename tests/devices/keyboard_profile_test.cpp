// The keyboard's settings document and what ShowProfile puts on the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/key_button_binding.h"
#include "devices/keyboard/keyboard_device.h"
#include "fake_page.h"
#include "keyboard_rig.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

using testing::FakeControl;

// Keeps what the keyboard hands the lighting panel so the tests can compare it afterwards.
struct FakeLightingPanel : LightingPanelLink {
  void ShowLightInfo(uint32_t w0, uint32_t w1, uint32_t w2) override { words = {w0, w1, w2}; }
  void SetCustomMode(int index) override { customMode = index; }
  void SetColour(uint8_t r, uint8_t g, uint8_t b) override { colour = {r, g, b}; }
  bool GetColour(uint8_t& r, uint8_t& g, uint8_t& b) const override {
    r = colour[0], g = colour[1], b = colour[2];
    return true;
  }
  // Only the number of mode names and the two maxima are kept; the per-mode flags are dropped.
  void InitLightModes(const std::vector<std::string>& names, const std::vector<bool>&, int maxB,
                      int maxS) override {
    modeCount = names.size();
    maxBrightness = maxB;
    maxSpeed = maxS;
  }
  void ShowAudioLight(const profiles::AudioLightRecord& record) override { audio = record; }
  profiles::AudioLightRecord audio{};
  std::array<uint32_t, 3> words{};
  int customMode = -1;
  std::array<uint8_t, 3> colour{};
  size_t modeCount = 0;
  int maxBrightness = 0, maxSpeed = 0;
};

// Wraps each language key in brackets, so an expected text such as "[Repeat_Delay_Time]750ms"
// shows which key was looked up.
struct BracketTexts : LanguageTexts {
  std::string Text(const std::string& key) const override { return "[" + key + "]"; }
};

// Builds a fake keyboard page with key buttons and system-settings options. It then binds the
// rig's keyboard to it.
class KeyboardProfileTest : public testing::KeyboardRig {
 protected:
  KeyboardProfileTest() : page_("page", "OrvaneKeyboardDevice") {
    FakeControl& picture = page_.Add("keyboard_device_key_light", "Container");
    // Seventeen buttons, key_0, key_10 up to key_160, so keys_[n] is the button of key 10n.
    for (int i = 0; i < 170; i += 10) {
      keys_.push_back(&picture.Add("key_" + std::to_string(i), "DeviceKeyButton"));
    }
    // Held apart from keys_ so the function-switch test can read its enabled flag.
    functionLockKey_ = &picture.Add("key_110", "DeviceKeyButton");
    FakeControl& settings = page_.Add("system_settings", "VerticalLayout");
    for (const char* name :
         {"winlockflag_option", "wflag_option", "6flag_option", "repeat_rate_slider",
          "repeat_input_richedit", "repeat_delay_time_label1"}) {
      settings.Add(name, "Option");
    }
    for (int i = 0; i < 4; ++i) {
      settings.Add("repeat_delay_check_" + std::to_string(i), "Option");
      settings.Add("polling_rate_option_" + std::to_string(i), "Option");
    }
    // The page, layout path, lighting panel and texts are all set before BindPageControls and
    // BindDeviceButtons run against the page.
    keyboard_.SetPage(&page_);
    keyboard_.SetLayoutPath("XML/DeviceXml/keyboarddevice.xml");
    keyboard_.SetLightingPanel(&lighting_);
    keyboard_.SetLanguageTexts(&texts_);
    keyboard_.BindPageControls();
    app::BindDeviceButtons(keyboard_);
  }

  // Finds a control anywhere under the page by name, and reports the name when it is not there.
  FakeControl& Control(const std::string& name) {
    auto* c = static_cast<FakeControl*>(FindChildByName(page_, name));
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }

  // The file the rig's settings name points at, inside the user folder.
  std::string ProfilePath() { return UserFolder() + "profile_under_test.Json"; }

  FakeControl page_;
  std::vector<FakeControl*> keys_;
  FakeControl* functionLockKey_ = nullptr;
  FakeLightingPanel lighting_;
  BracketTexts texts_;
};

TEST_F(KeyboardProfileTest, ShowProfileSetsTheSystemSettingsControls) {
  struct Case {
    uint16_t delay, polling;
    int delayOption, pollingOption;
    const char* label;
  };
  // Each case gives the stored delay and polling values with the option expected to be checked.
  // Delay 7 and polling 9 fall back to option 0. The label grows 250 ms per option: option 0 reads
  // 250, option 2 reads 750 and option 3 reads 1000.
  const Case cases[] = {{2, 3, 2, 3, "[Repeat_Delay_Time]750ms"},
                        {7, 9, 0, 0, "[Repeat_Delay_Time]250ms"},
                        {0, 1, 0, 1, "[Repeat_Delay_Time]250ms"},
                        {3, 0, 3, 0, "[Repeat_Delay_Time]1000ms"}};
  for (const Case c : cases) {
    // The first field comes back as the repeat slider's value 12. The fixed fields leave winlock
    // and 6flag checked and wflag clear.
    keyboard_.SetSystemSettings(KeyboardSystemSettings{12, c.delay, 1, c.polling, 0, 1});
    keyboard_.ShowProfile();
    EXPECT_EQ(Control("repeat_delay_time_label1").text, c.label);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Control("repeat_delay_check_" + std::to_string(i)).checked, i == c.delayOption)
          << "delay " << c.delay << " option " << i;
      EXPECT_EQ(Control("polling_rate_option_" + std::to_string(i)).checked, i == c.pollingOption)
          << "polling " << c.polling << " option " << i;
    }
  }
  EXPECT_TRUE(Control("winlockflag_option").checked);
  EXPECT_FALSE(Control("wflag_option").checked);
  EXPECT_TRUE(Control("6flag_option").checked);
  EXPECT_EQ(Control("repeat_rate_slider").value, 12);
  // The tooltip is the bracketed language key and carries no value.
  EXPECT_EQ(Control("repeat_input_richedit").toolTip, "[Repeat_input_text]");
}

TEST_F(KeyboardProfileTest, ShowProfileHandsTheLightSettingsToTheLightingPanel) {
  profiles::LightInfoRecord record;
  record.selectItem = 6;
  record.light = 20;
  record.speed = 1;
  record.red = 9;
  record.zzccLedMode = 3;
  record.customGroup = 2;
  // The record is packed into three words and a half word. The panel must get the three words back
  // unchanged.
  keyboard_.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  keyboard_.SetLightColor(1, 2, 3);
  keyboard_.ShowProfile();
  EXPECT_EQ(lighting_.words,
            (std::array<uint32_t, 3>{record.Word1(), record.Word2(), record.Word3()}));
  // Custom group 2 becomes the panel's custom mode. The maxima 24 and 4 come from the keyboard's
  // mode table, not from the record.
  EXPECT_EQ(lighting_.customMode, 2);
  EXPECT_EQ(lighting_.colour, (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(lighting_.maxBrightness, 24);
  EXPECT_EQ(lighting_.maxSpeed, 4);
  EXPECT_EQ(lighting_.modeCount, 31u) << "the keyboard's modes of default_light.json";
}

// Only state 1 enables the function-lock key; state 2 disables it and state 5 leaves it as it was.
TEST_F(KeyboardProfileTest, FunctionSwitchEnablesTheFunctionLockKey) {
  keyboard_.SetFunctionSwitch(2);
  EXPECT_FALSE(functionLockKey_->enabled);
  keyboard_.SetFunctionSwitch(5);
  EXPECT_FALSE(functionLockKey_->enabled) << "other states leave it";
  keyboard_.SetFunctionSwitch(1);
  EXPECT_TRUE(functionLockKey_->enabled);
}

TEST_F(KeyboardProfileTest, ProfileDocumentIsAppliedAndSaved) {
  // A user profile that moves position 1 to "B" and picks a blue colour.
  Json::Value document = profiles::ReadJsonFile(keyboard_.DefaultProfilePath());
  ASSERT_TRUE(document.isObject());
  // Entry 1's assignment keeps 0x20 above its low byte 0x05, and after loading that low byte shows
  // up as current.second.
  document["Device"][0]["KeyList"][1]["Assignment"] = 0x200005;
  document["Device"][0]["LightInfo"]["Red"] = 0;
  document["Device"][0]["LightInfo"]["Blue"] = 200;
  document["Device"][0]["LightInfo"]["SelectItem"] = 5;
  // Its music lighting: style 3, foreground (0, 0, 200) in seven colours being edited.
  Json::Value& audio = document["Device"][0]["AudioLightInfo"];
  audio["AudioMode"] = 3;
  audio["FgColorR"] = 0;
  audio["FgColorG"] = 0;
  audio["FgColorB"] = 200;
  audio["7ColorFlags"] = true;
  audio["ColorTypeFlags"] = true;
  ASSERT_EQ(profiles::WriteJsonFile(ProfilePath(), document), profiles::WriteResult::Ok);

  // ReloadProfile reads the written document, which yields one assignment entry for each of the
  // 170 positions.
  ASSERT_TRUE(keyboard_.ReloadProfile());
  ASSERT_EQ(keyboard_.KeyAssignments().size(), 170u);
  EXPECT_EQ(keyboard_.KeyAssignments()[1].current.second, 0x05);
  // The key list and the colour are taken; the light mode comes with the keyboard's record.
  EXPECT_EQ(keyboard_.GetLightState().mode, 0);
  keyboard_.ShowProfile();
  EXPECT_EQ(lighting_.colour, (std::array<uint8_t, 3>{0, 0, 200}));
  // The music area shows the document's record, which its edits then start from.
  const profiles::AudioLightRecord shownAudio{
      .audioMode = 3, .fgBlue = 200, .sevenColor = 1, .colorType = 1};
  // The audio fields left unnamed stay zero, matching FgColorR and FgColorG of 0. The two true
  // flags read back as 1.
  EXPECT_EQ(lighting_.audio, shownAudio);
  EXPECT_EQ(keyboard_.GetAudioLightRecord(), shownAudio);

  keyboard_.SetLightColor(7, 8, 9);
  // Saving writes the colour set after loading and keeps the document's moved key.
  keyboard_.SaveProfile();
  const Json::Value saved = profiles::ReadJsonFile(ProfilePath());
  EXPECT_EQ(saved["Device"][0]["LightInfo"]["Red"].asInt(), 7);
  EXPECT_EQ(saved["Device"][0]["LightInfo"]["Blue"].asInt(), 9);
  EXPECT_EQ(saved["Device"][0]["KeyList"][1]["Assignment"].asInt(), 0x200005);

  // Restoring the defaults writes the factory entry into the same document.
  keyboard_.LoadProfile();
  // The factory assignment has low byte 0x3A, stored in the document with the same 0x20 above it.
  EXPECT_EQ(keyboard_.KeyAssignments()[1].current.second, 0x3A);
  const Json::Value restored = profiles::ReadJsonFile(ProfilePath());
  EXPECT_EQ(restored["Device"][0]["KeyList"][1]["Assignment"].asInt(), 0x20003A);
  // The factory light record's red is 255, replacing the user's 0.
  EXPECT_EQ(restored["Device"][0]["LightInfo"]["Red"].asInt(), 255);
}

TEST_F(KeyboardProfileTest, FirstStartCopiesTheDefaultConfigurationAndKeepsTheUsers) {
  // Reads a whole file byte for byte so copies can be compared exactly.
  auto text = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string mine = "{\"MacroInfo\": [{\"MacroName\": \"mine\"}]}";
  // The user's own macro list exists before first start, so the copy must leave it alone.
  std::ofstream(UserFolder() + "macro.config", std::ios::binary) << mine;
  // Before the reload the user folder has no light configuration, so ReloadProfile has to copy the
  // shipped one.
  ASSERT_FALSE(std::filesystem::exists(UserFolder() + "kivra_light.config"));
  ASSERT_TRUE(keyboard_.ReloadProfile());
  const std::string shipped = text(keyboard_.DefaultDataFolder() + "kivra_light.config");
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(text(UserFolder() + "kivra_light.config"), shipped);
  EXPECT_EQ(text(UserFolder() + "macro.config"), mine);
  keyboard_.LoadMacroConfig();
  EXPECT_EQ(keyboard_.MacroNames(), std::vector<std::string>{"mine"});
  // Without a macro list of the user's, the shipped empty one is copied.
  std::filesystem::remove(UserFolder() + "macro.config");
  // OpenProfileFiles copies a shipped file again once the user's copy is gone.
  keyboard_.OpenProfileFiles();
  EXPECT_EQ(text(UserFolder() + "macro.config"),
            text(keyboard_.DefaultDataFolder() + "macro.config"));
}

TEST_F(KeyboardProfileTest, SettingsNameThatIsNotAPlainFileNameIsRefused) {
  // A name that climbs out of the user folder leaves the profile with no path. Saving then writes
  // nothing.
  keyboard_.SetSettingsName("../../escape");
  keyboard_.OpenProfileFiles();
  EXPECT_EQ(keyboard_.Profile().GetProfilePath(), "");
  keyboard_.SaveProfile();
  EXPECT_FALSE(std::filesystem::exists(dataHome_ / "escape.Json"));
}

// With the cable open, Initialise reads the light state and the position maps from the simulated
// keyboard. It keeps them in the profile it saves.
TEST_F(KeyboardProfileTest, InitialiseReadsTheKeyboardAndKeepsItsSettings) {
  OpenCable();
  keyboard_.Initialise();
  // The simulated keyboard's factory record: mode 1, brightness 24, speed 2, multicolour, red;
  // its last byte (the custom table) is where profile 1's record begins, its mode 1.
  EXPECT_EQ(keyboard_.GetLightState(), (LightSettings{1, 24, 2, 0, 1, 255, 0, 0, 0, 1}));
  EXPECT_NE(keyboard_.PositionMaps().keyIndex[0], kNoMappedIndex);
  keyboard_.SaveProfile();
  const Json::Value saved = profiles::ReadJsonFile(ProfilePath());
  EXPECT_EQ(saved["Device"][0]["LightInfo"]["SelectItem"].asInt(), 1);
  EXPECT_EQ(saved["Device"][0]["LightInfo"]["Light"].asInt(), 24);
  // The lighting panel also got the read record, its first word's low byte being mode 1.
  EXPECT_EQ(lighting_.words[0] & 0xFF, 1u);
}

// ProfileListChangedFlag is shared state. Resynchronise reloads the panel's list only while it is
// set, and clears it.
TEST_F(KeyboardProfileTest, ResynchroniseReloadsTheListOnlyAfterAListChange) {
  struct CountingPanel : ProfilePanelLink {
    void ReloadProfileList() override { ++reloads; }
    void DeviceSwitchedProfile(int) override {}
    int reloads = 0;
  } panel;
  keyboard_.SetProfilePanel(&panel);
  OpenCable();
  ProfileListChangedFlag() = false;
  keyboard_.Resynchronise();
  EXPECT_EQ(panel.reloads, 0);
  ProfileListChangedFlag() = true;
  keyboard_.Resynchronise();
  EXPECT_EQ(panel.reloads, 1);
  EXPECT_FALSE(ProfileListChangedFlag());
}

// The labels give close_text for type 0, a Ctrl pair when first is 0x01, and one key otherwise.
// The bracketed texts are joined with "+".
TEST_F(KeyboardProfileTest, KeyButtonsShowTheirAssignmentsNames) {
  struct Labels : KeyLabelSource {
    std::vector<std::string> TextKeys(uint8_t type, uint8_t first, uint8_t second) const override {
      if (type == 0) return {"close_text"};
      if (first == 0x01) return {"keyboard_key_LCtrl", "keyboard_key_" + std::to_string(second)};
      return {"keyboard_key_" + std::to_string(second)};
    }
  } labels;
  keyboard_.SetKeyLabelSource(&labels);
  std::vector<profiles::KeyAssignEntry> list(21);
  // Entries 0, 10 and 20 land on key_0, key_10 and key_20, that is keys_[0], keys_[1] and
  // keys_[2]. Their second byte 0x29 shows as 41.
  list[0].current = {0, 0x20, 0x00, 0x29};
  list[10].current = {10, 0x20, 0x01, 0x06};
  list[20].current = {20, 0x00, 0x00, 0x00};
  keyboard_.SetKeyAssignments(list);
  keyboard_.ShowProfile();
  EXPECT_EQ(keys_[0]->text, "[keyboard_key_41]");
  EXPECT_EQ(keys_[1]->text, "[keyboard_key_LCtrl]+[keyboard_key_6]");
  EXPECT_EQ(keys_[2]->text, "[close_text]");
}

// SelectKey shows the key panel every time but loads an assignment only for a key in the list. Key
// 99 leaves the last bytes in place.
TEST_F(KeyboardProfileTest, SelectKeyHandsTheAssignmentToTheKeyPanel) {
  struct Panel : KeyAssignPanelLink {
    void ShowPanel() override { ++shown; }
    void SetMacroNames(const std::vector<std::string>&) override {}
    void ShowCaptureNotice(const std::string&) override {}
    void LoadKey(const profiles::KeyAssignment& current, const profiles::KeyAssignment&) override {
      bytes = {current.type, current.first, current.second};
    }
    int shown = 0;
    std::array<uint8_t, 3> bytes{};
  } panel;
  keyboard_.SetKeyAssignPanel(&panel);
  std::vector<profiles::KeyAssignEntry> list(3);
  list[2].current = {2, 0x70, 4, 1};
  keyboard_.SetKeyAssignments(list);
  keyboard_.SelectKey(2);
  EXPECT_EQ(panel.shown, 1);
  EXPECT_EQ(panel.bytes, (std::array<uint8_t, 3>{0x70, 4, 1}));
  keyboard_.SelectKey(99);
  EXPECT_EQ(panel.shown, 2);
  EXPECT_EQ(panel.bytes, (std::array<uint8_t, 3>{0x70, 4, 1})) << "no assignment for key 99";
}

// SetCustomKeyColor paints an LED with the light colour only while mode 20 is selected. It ignores
// indices outside the 170 LEDs, including -1.
TEST_F(KeyboardProfileTest, CustomKeyColourOnlyWhileMode20IsSelected) {
  keyboard_.OpenProfileFiles();
  keyboard_.SetLightColor(9, 8, 7);
  keyboard_.SetLightSettings(5, 0, 0, 0);
  keyboard_.SetCustomKeyColor(3);
  // In mode 5 the call leaves LED 3 without the user's red 9.
  EXPECT_NE(LedColor::Unpack(keyboard_.GetLedColor(3)).red, 9);
  keyboard_.SetLightSettings(20, 0, 0, 0);
  keyboard_.SetCustomKeyColor(3);
  EXPECT_EQ(LedColor::Unpack(keyboard_.GetLedColor(3)).red, 9);
  keyboard_.SetCustomKeyColor(170);  // beyond the LEDs: nothing changes, nothing breaks
  keyboard_.SetCustomKeyColor(-1);
  // The colour also lands in the profile's custom colour table, at entry 3.
  EXPECT_EQ(keyboard_.Profile().GetCustomLightColors(0, 170)[3].red, 9);
}

}  // namespace
}  // namespace velmora::devices
