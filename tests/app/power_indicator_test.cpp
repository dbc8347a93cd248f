// The power indicator beside the device selector: what a status block shows for each family
// (level text, bar, wireless logo, charge picture, the phone on a mouse pad's charger), and an
// indicator whose layout lacks a control showing nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>

#include "../toolkit/skin_fixture.h"
#include "../toolkit/test_window.h"
#include "app/selector/mp_device_power_ui.h"
#include "platform/source_tree.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

// Holds every control the indicator looks up by name; the logo starts hidden, the status picture
// starts as powered.png and the bar starts full, so a case that leaves one alone finds these
// defaults.
constexpr const char* kFullIndicator = R"(<MpDevicePower name="power">
    <HorizontalLayout name="device_power_Layout">
      <Control name="device_wuxian_logo" visible="false"/>
      <Control name="device_power_status" bkimage="file='power/powered.png'"/>
      <Progress name="device_Power_progress" min="0" max="100" value="100"/>
      <Label name="device_power_value"/>
      <Control name="device_phone_type"/>
    </HorizontalLayout></MpDevicePower>)";

class PowerIndicatorTest : public ::testing::Test {
 protected:
  // Builds a new window on each call, so every case starts from the layout's defaults; the creator
  // makes the indicator only for kPowerIndicatorClass and answers null for every other type, and
  // the family is set before any block is shown.
  CMpDevicePowerUI& Open(const std::string& body, int family) {
    window_ = std::make_unique<toolkit::testing::TestWindow>("<Window>" + body + "</Window>");
    window_->creator = [](const std::string& type) -> toolkit::CControlUI* {
      return type == kPowerIndicatorClass ? CreateMpDevicePowerControl() : nullptr;
    };
    EXPECT_TRUE(window_->Open(host_, 300, 40));
    auto* indicator = window_->FindAs<CMpDevicePowerUI>("power", kPowerIndicatorClass);
    EXPECT_NE(indicator, nullptr);
    indicator->SetIndicatorFamily(family, 0);
    return *indicator;
  }
  toolkit::CControlUI* Find(const char* name) { return window_->Find(name); }

  toolkit::testing::SkinFolder skin_;
  toolkit::HeadlessHost host_;
  std::unique_ptr<toolkit::testing::TestWindow> window_;
};

TEST_F(PowerIndicatorTest, AStatusBlockShowsWhatItsFamilyShows) {
  // English is loaded so the phone's tooltip can be checked as text in the user's language rather
  // than its key.
  ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage(platform::SourceTreeDir() +
                                                                    "/skin/lang/en.xml"));
  struct Case {
    const char* what;
    int family;
    // Going by the cases below, byte 0 is the level, byte 1 the charge state, byte 3 the wireless
    // flag and byte 5, on a pad, the phone kind.
    std::array<uint8_t, 6> block;
    const char* text;
    // The bar holds 100 minus the level: 85 gives 15, 40 gives 60 and 100 gives 0.
    int bar;
    // False only in the two cases that are charging with the wireless flag set.
    bool barShown;
    bool logoShown;  // the logo starts hidden
    const char* picture;
    std::optional<const char*> phone;  // picture; nullopt: not touched
  };
  // A charge state of 0 shows powered.png, 1 shows powering.png or, with the wireless flag,
  // wuxian_powering.png, 2 shows power.png, and 9 leaves the picture as it was; on a pad, phone
  // bytes 1, 2 and 3 pick the iPhone, Samsung and other pictures, and 7 picks the no-device one.
  const Case cases[] = {
      {"mouse charging behind its receiver",
       2,
       {85, 1, 0, 1, 0, 0},
       "85%",
       15,
       false,
       true,
       "file='power/wuxian_powering.png'",
       std::nullopt},
      {"mouse charging on its cable",
       2,
       {40, 1, 0, 0, 0, 0},
       "40%",
       60,
       true,
       false,
       "file='power/powering.png'",
       std::nullopt},
      {"mouse on battery",
       2,
       {40, 0, 0, 1, 0, 0},
       "40%",
       60,
       true,
       true,
       "file='power/powered.png'",
       std::nullopt},
      {"mouse charged",
       2,
       {100, 2, 0, 0, 0, 0},
       "100%",
       0,
       true,
       false,
       "file='power/power.png'",
       std::nullopt},
      {"unknown charge state keeps the picture",
       2,
       {30, 9, 0, 0, 0, 0},
       "30%",
       70,
       true,
       false,
       "file='power/powered.png'",
       std::nullopt},
      {"keyboard: the flag leaves the logo",
       1,
       {50, 1, 0, 1, 0, 0},
       "50%",
       50,
       false,
       false,
       "file='power/wuxian_powering.png'",
       std::nullopt},
      {"pad with an iPhone",
       3,
       {90, 0, 0, 0, 0, 1},
       "90%",
       10,
       true,
       false,
       "file='power/powered.png'",
       "file='power/Phone_type_iphone.png'"},
      {"pad with a Samsung",
       3,
       {90, 0, 0, 0, 0, 2},
       "90%",
       10,
       true,
       false,
       "file='power/powered.png'",
       "file='power/Phone_type_samsung.png'"},
      {"pad with another phone",
       3,
       {90, 0, 0, 0, 0, 3},
       "90%",
       10,
       true,
       false,
       "file='power/powered.png'",
       "file='power/Phone_type_other.png'"},
      {"pad with no phone",
       3,
       {90, 0, 0, 0, 0, 7},
       "90%",
       10,
       true,
       false,
       "file='power/powered.png'",
       "file='power/Phone_type_no_device.png'"},
  };
  // Opening again for each case gives it its own window, so no case sees what an earlier one
  // changed.
  for (const Case& c : cases) {
    CMpDevicePowerUI& indicator = Open(kFullIndicator, c.family);
    indicator.ShowPowerStatus(c.block.data(), c.block.size());
    auto* bar =
        static_cast<toolkit::CProgressUI*>(Find("device_Power_progress")->GetInterface("Progress"));
    EXPECT_EQ(Find("device_power_value")->GetText(), c.text) << c.what;
    EXPECT_EQ(bar->GetValue(), c.bar) << c.what;
    EXPECT_EQ(bar->IsVisible(), c.barShown) << c.what;
    EXPECT_EQ(Find("device_wuxian_logo")->IsVisible(), c.logoShown) << c.what;
    EXPECT_EQ(Find("device_power_status")->GetBkImage(), c.picture) << c.what;
    toolkit::CControlUI* phone = Find("device_phone_type");
    // Cases that never touch the phone expect an empty background, which value_or supplies.
    EXPECT_EQ(phone->GetBkImage(), c.phone.value_or("")) << c.what;
    // The tip names the phone in the user's language, never the bare key.
    if (c.phone) {
      EXPECT_FALSE(phone->GetToolTip().empty()) << c.what;
      EXPECT_EQ(phone->GetToolTip().find("Phone_type"), std::string::npos) << c.what;
    }
  }
}

TEST_F(PowerIndicatorTest, ALongBlockIsCutAndAShortOneEndsInZeros) {
  CMpDevicePowerUI& indicator = Open(kFullIndicator, 2);
  std::array<uint8_t, 100> longBlock{};
  // Every byte after the level is 1, and the level still reads 70%.
  longBlock.fill(1);
  longBlock[0] = 70;
  indicator.ShowPowerStatus(longBlock.data(), longBlock.size());
  EXPECT_EQ(Find("device_power_value")->GetText(), "70%");
  const uint8_t shortBlock[] = {12};
  // With only one byte, the charge state reads as 0, which picks powered.png as for a mouse on
  // battery.
  indicator.ShowPowerStatus(shortBlock, 1);
  EXPECT_EQ(Find("device_power_value")->GetText(), "12%");
  EXPECT_EQ(Find("device_power_status")->GetBkImage(), "file='power/powered.png'")
      << "the missing charge byte reads 0";
}

// This layout has no device_phone_type control, so the indicator keeps everything as the layout
// set it: the text stays -, the picture stays powered.png, and the logo stays hidden even though
// the block has the wireless flag.
TEST_F(PowerIndicatorTest, WithoutThePhonePictureNothingIsShown) {
  CMpDevicePowerUI& indicator = Open(R"(<MpDevicePower name="power">
      <Control name="device_wuxian_logo" visible="false"/>
      <Control name="device_power_status" bkimage="file='power/powered.png'"/>
      <Progress name="device_Power_progress" min="0" max="100" value="100"/>
      <Label name="device_power_value" text="-"/></MpDevicePower>)",
                                     2);
  const uint8_t block[] = {85, 1, 0, 1, 0, 0};
  indicator.ShowPowerStatus(block, sizeof block);
  EXPECT_EQ(Find("device_power_value")->GetText(), "-");
  EXPECT_EQ(Find("device_power_status")->GetBkImage(), "file='power/powered.png'");
  EXPECT_FALSE(Find("device_wuxian_logo")->IsVisible());
}

}  // namespace
}  // namespace velmora::app
