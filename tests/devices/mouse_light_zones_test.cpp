// The mouse's light zones: LEDs chosen on its picture wear the panel's colour over the running
// effect, on the LED frame, in the streamed frames and in the profile document.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

#include "devices/light_tables.h"
#include "mouse_rig.h"
#include "profiles/json_file.h"

namespace velmora::devices {
namespace {

constexpr uint8_t kBrightnessLevel = 3;
constexpr profiles::CustomLightColor kBrush{10, 20, 30, 0xFF};
constexpr profiles::CustomLightColor kNone{};

class MouseLightZonesTest : public testing::MouseRig {
 protected:
  void SetUp() override {
    OpenCable();
    mouse_.Initialise();
    mouse_.SetLightColor(kBrush.red, kBrush.green, kBrush.blue);
  }
  void Select(uint8_t mode) {
    profiles::LightInfoRecord record;
    record.selectItem = mode;
    record.light = kBrightnessLevel;
    record.speed = 4;
    record.red = 200;
    mouse_.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
  }
  // Runs the light loop for a while: every mode takes several steps (one per 14 ms at speed
  // 4; the custom effect player one per loop).
  void RunLoops() {
    for (int i = 0; i < 60; ++i) {
      std::ignore = mouse_.RunLightLoop();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  Json::Value& EntryOf(Json::Value& document) { return document["Device"][0]; }
};

TEST_F(MouseLightZonesTest, ChosenLedsWearTheColourOverEveryEffectButOff) {
  ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{0, 14}));
  const LedColor worn{kBrush.red, kBrush.green, kBrush.blue, BrightnessForLevel(kBrightnessLevel)};
  struct Case {
    uint8_t mode;
    bool zoneShown;
  };
  // Wave, static, marquee, the custom effect player (10) and off.
  const Case cases[] = {{0, true}, {3, true}, {5, true}, {10, true}, {9, false}};
  for (const Case& c : cases) {
    Select(c.mode);
    RunLoops();
    const std::vector<LedColor> frame = mouse_.LedFrame();
    ASSERT_EQ(frame.size(), kMouseLedCount);
    for (const size_t led : {size_t{0}, size_t{14}}) {
      EXPECT_EQ(frame[led] == worn, c.zoneShown) << int{c.mode} << " LED " << led;
    }
    // The other LEDs follow the effect: static paints them in the user's colour.
    if (c.mode == 3) {
      EXPECT_EQ(frame[1].red, 200);
    }
  }
}

TEST_F(MouseLightZonesTest, TheStreamedFrameCarriesTheZoneColours) {
  Select(3);
  RunLoops();
  ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{2}));
  RunLoops();
  mouse_.SendLightFrame();
  const std::vector<uint8_t> frame = Firmware().Snapshot(sim::MemoryArea::LightFrame);
  const uint8_t level = BrightnessForLevel(kBrightnessLevel);
  ASSERT_GE(frame.size(), 3u * kMouseLedCount);
  EXPECT_EQ(frame[6], ScaleByBrightness(kBrush.red, level));
  EXPECT_EQ(frame[7], ScaleByBrightness(kBrush.green, level));
  EXPECT_EQ(frame[8], ScaleByBrightness(kBrush.blue, level));
  EXPECT_EQ(frame[3], ScaleByBrightness(200, level));  // LED 1 stays static
}

TEST_F(MouseLightZonesTest, ChoosingAgainInTheSameColourGivesTheLedsBackToTheEffect) {
  ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{3, 4}));
  // One of the two wears another colour: both take the brush.
  mouse_.SetLightColor(1, 2, 3);
  ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{4}));
  mouse_.SetLightColor(kBrush.red, kBrush.green, kBrush.blue);
  ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{3, 4}));
  EXPECT_EQ(mouse_.ZoneColors()[3], kBrush);
  EXPECT_EQ(mouse_.ZoneColors()[4], kBrush);
  // Both wear it now: choosing them again gives them back.
  ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{3, 4}));
  EXPECT_EQ(mouse_.ZoneColors(), std::vector<profiles::CustomLightColor>(kMouseLedCount, kNone));
}

TEST_F(MouseLightZonesTest, AChoiceWithoutAnLedOfTheMouseChangesNothing) {
  const std::string before = profiles::ReadJsonFile(ProfilePath()).toStyledString();
  for (const std::vector<int>& leds : {std::vector<int>{}, std::vector<int>{-1, 15, 200}}) {
    EXPECT_FALSE(mouse_.PaintZone(leds)) << leds.size();
  }
  EXPECT_EQ(profiles::ReadJsonFile(ProfilePath()).toStyledString(), before);
  EXPECT_EQ(mouse_.ZoneColors(), std::vector<profiles::CustomLightColor>(kMouseLedCount, kNone));
}

TEST_F(MouseLightZonesTest, TheZonesAreSavedAndReadBackWithTheProfile) {
  ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{7, 100}));
  const Json::Value saved = profiles::ReadJsonFile(ProfilePath());
  ASSERT_TRUE(saved["Device"][0]["ZoneColors"].isArray());
  EXPECT_EQ(saved["Device"][0]["ZoneColors"].size(), kMouseLedCount);

  COrvaneMouseDevice reloaded;
  reloaded.SetLightThreadEnabled(false);
  reloaded.SetSettingsName("profile_under_test");
  ASSERT_TRUE(reloaded.ReloadProfile());
  std::vector<profiles::CustomLightColor> expected(kMouseLedCount, kNone);
  expected[7] = kBrush;
  EXPECT_EQ(reloaded.ZoneColors(), expected);
}

// Documents written before the zones existed, and hand-edited ones, read as no zones (or as
// the entries that are whole); they stay readable in every other field.
TEST_F(MouseLightZonesTest, ADocumentWithoutOrWithABrokenZoneListReadsAsNoZones) {
  Json::Value colour(Json::objectValue);
  colour["Red"] = 1;
  colour["Green"] = 2;
  colour["Blue"] = 3;
  colour["Alpha"] = 255;
  Json::Value mixed(Json::arrayValue);
  mixed.append(Json::Value("red"));
  mixed.append(colour);
  struct Case {
    const char* what;
    Json::Value zones;  // null: the field is left out
    profiles::CustomLightColor led1;
  };
  const Case cases[] = {
      {"no field", Json::Value(), kNone},
      {"not a list", Json::Value(5), kNone},
      {"a string, then a colour", mixed, profiles::CustomLightColor{1, 2, 3, 255}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(mouse_.PaintZone(std::vector<int>{0}));
    Json::Value document = profiles::ReadJsonFile(ProfilePath());
    if (c.zones.isNull()) {
      EntryOf(document).removeMember("ZoneColors");
    } else {
      EntryOf(document)["ZoneColors"] = c.zones;
    }
    ASSERT_EQ(profiles::WriteJsonFile(ProfilePath(), document), profiles::WriteResult::Ok);
    ASSERT_TRUE(mouse_.ReloadProfile()) << c.what;
    const std::vector<profiles::CustomLightColor> zones = mouse_.ZoneColors();
    ASSERT_EQ(zones.size(), kMouseLedCount) << c.what;
    EXPECT_EQ(zones[0], kNone) << c.what;
    EXPECT_EQ(zones[1], c.led1) << c.what;
    EXPECT_EQ(mouse_.GetStageList().size(), 5u) << c.what;
  }
}

}  // namespace
}  // namespace velmora::devices
