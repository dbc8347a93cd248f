/*
 * Tests the keyboard profile's system stages and custom light mode through ProfileFixture. The
 * system stages read as three 32-bit words, each packing two members, the first in the low half
 * and the second in the high half; writing splits the words back the same way. Custom colour
 * groups are read with a requested count: a missing group is created with that many zero colours,
 * and a short group keeps its stored colours and fills the rest. A huge group index is not grown
 * into the document.
 */
#include "profiles/keyboard_profiledata.h"

#include <gtest/gtest.h>

#include "profile_fixture.h"

namespace velmora::profiles {
namespace {

using KeyboardProfiledataTest = testing::ProfileFixture<CKeyboardProfiledata>;

TEST_F(KeyboardProfiledataTest, SystemStagesTravelAsPairsOfHalfWords) {
  LoadEntry(R"({"SystemStages": {"Repeat": 20, "RepeatDelay": 2, "Key6Flag": 1,
                                 "PollingRate": 3, "WFlag": 0, "WinFlag": 70000}})");
  // Repeat 20 and RepeatDelay 2 give 20 | 2 << 16 = 131092, and WinFlag 70000 keeps only its low
  // 16 bits, 70000 & 0xFFFF = 4464.
  EXPECT_EQ(profile_.GetSystemStages(),
            (StageWords{20 | 2u << 16, 1 | 3u << 16, 0 | (70000u & 0xFFFF) << 16}));

  // 0x00030005 splits into Repeat 5 and RepeatDelay 3, and 0x00010000 into WFlag 0 and WinFlag 1.
  profile_.SetSystemStages(0x00030005, 0x00020001, 0x00010000);
  const Json::Value stages = Saved()["SystemStages"];
  EXPECT_EQ(stages["Repeat"].asInt(), 5);
  EXPECT_EQ(stages["RepeatDelay"].asInt(), 3);
  EXPECT_EQ(stages["Key6Flag"].asInt(), 1);
  EXPECT_EQ(stages["PollingRate"].asInt(), 2);
  EXPECT_EQ(stages["WFlag"].asInt(), 0);
  EXPECT_EQ(stages["WinFlag"].asInt(), 1);
}

TEST_F(KeyboardProfiledataTest, MissingCustomGroupIsCreatedWithZeroColours) {
  LoadEntry(R"({"CustomLightMode": {"LightColorInfo": [[{"Red": 1, "Green": 2, "Blue": 3,
                                                           "Alpha": 4}]]}})");
  // Asks for group 2 with eight colours while only group 0 exists.
  const std::vector<CustomLightColor> colors = profile_.GetCustomLightColors(2, 8);
  EXPECT_EQ(colors, std::vector<CustomLightColor>(8));

  const Json::Value groups = Saved()["CustomLightMode"]["LightColorInfo"];
  // The group array grows to three elements; group 1 is left null, and only group 2 is filled.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_TRUE(groups[1].isNull());
  ASSERT_EQ(groups[2].size(), 8u);
  for (const Json::Value& color : groups[2]) {
    EXPECT_EQ(color["Red"].asInt() + color["Green"].asInt() + color["Blue"].asInt() +
                  color["Alpha"].asInt(),
              0);
    // Each created colour has exactly four members, the four channels summed above.
    EXPECT_EQ(color.size(), 4u);
  }
  EXPECT_EQ(groups[0][0]["Blue"].asInt(), 3) << "other groups untouched";
}

TEST_F(KeyboardProfiledataTest, ShortCustomGroupKeepsStoredColoursAndFillsTheRest) {
  LoadEntry(R"({"CustomLightMode": {"LightColorInfo": [[{"Red": 1, "Green": 2, "Blue": 3,
                                                           "Alpha": 4}, "junk"]]}})");
  // Group 0 holds one colour followed by a string, and three colours are requested.
  const std::vector<CustomLightColor> colors = profile_.GetCustomLightColors(0, 3);
  ASSERT_EQ(colors.size(), 3u);
  EXPECT_EQ(colors[0], (CustomLightColor{1, 2, 3, 4}));
  // The string reads as a zero colour.
  EXPECT_EQ(colors[1], CustomLightColor{});
  const Json::Value group = Saved()["CustomLightMode"]["LightColorInfo"][0];
  ASSERT_EQ(group.size(), 3u);
  EXPECT_EQ(group[1]["Red"].asInt(), 0);
  // The string is replaced by an object, and a third colour is appended to fill the count.
  EXPECT_TRUE(group[2].isObject());
}

TEST_F(KeyboardProfiledataTest, CustomColoursAndGroupRoundTrip) {
  LoadEntry("{}");
  // An entry with no CustomLightMode reads as group 0.
  EXPECT_EQ(profile_.GetCustomLightGroup(), 0u);
  profile_.SetCustomLightColors({{255, 0, 0, 255}, {0, 128, 0, 255}}, 1);
  profile_.SetCustomLightGroup(1);
  const Json::Value mode = Saved()["CustomLightMode"];
  EXPECT_EQ(mode["CustomLightModeGroupIndex"].asInt(), 1);

  CKeyboardProfiledata reread;
  reread.ReadEntry(path());
  EXPECT_EQ(reread.GetCustomLightGroup(), 1u);
  // The new object reads path(), so the colours and group came from the saved file.
  EXPECT_EQ(reread.GetCustomLightColors(1, 2),
            (std::vector<CustomLightColor>{{255, 0, 0, 255}, {0, 128, 0, 255}}));
}

TEST_F(KeyboardProfiledataTest, HugeGroupIndexIsNotGrownIntoTheDocument) {
  LoadEntry("{}");
  // Reading at index 4000000000 still returns the two requested colours.
  EXPECT_EQ(profile_.GetCustomLightColors(4000000000u, 2).size(), 2u);
  profile_.SetCustomLightColors({{1, 2, 3, 4}}, 4000000000u);
  // Neither the read nor the write grows LightColorInfo out to the index; the array stays at one
  // element or fewer.
  EXPECT_LE(Saved()["CustomLightMode"]["LightColorInfo"].size(), 1u);
}

}  // namespace
}  // namespace velmora::profiles
