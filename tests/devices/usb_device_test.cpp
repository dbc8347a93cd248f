/*
 * Exercises COrvaneUSBDevice together with its free helpers: binding the page's buttons, the
 * bounds of the LED and fade arrays, and the flash and breathing effects. It also covers the key
 * fade ladder, the function-switch pages, family codes, the power indicator, identity and folders.
 * The fixture builds a fake control tree rooted at "page" and holds the clock at 100000 ms.
 * Binding needs SetPage and a non-empty layout path first, then BindPageControls followed by
 * app::BindDeviceButtons. The effect cases step the device by hand and move the clock with
 * Advance.
 */
#include "devices/usb_device.h"

#include <gtest/gtest.h>

#include <string>

#include "app/key_button_binding.h"
#include "devices/function_switch.h"
#include "devices/key_fade.h"
#include "fake_page.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace velmora::devices {
namespace {

using testing::FakeControl;

class UsbDeviceTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the clock override is in place before device_
  // exists.
  UsbDeviceTest() : root_("page", "OrvaneUSBDevice"), clock_(100000), clockGuard_(clock_) {
    device_.SetPage(&root_);
    device_.SetLayoutPath("XML/DeviceXml/test.xml");
  }

  // Buttons go under an unnamed SelectPanel inside "key_panel", which is where binding looks for
  // them.
  FakeControl& AddKeyPanel() {
    return root_.Add("key_panel", "VerticalLayout").Add("", "SelectPanel");
  }

  FakeControl root_;
  platform::ManualClock clock_;
  platform::ScopedClockOverride clockGuard_;
  COrvaneUSBDevice device_;
};

// With 170 keys and LEDs, only buttons whose type and number are valid and within the counts are
// bound. key_5 and light_7 bind. key_200 is out of range, key_6 is a Label and key_6x has a bad
// number, so none of these bind. light_7 gets a 0xFFFFFFFF background, and binding paints nothing.
// Sending the unused controls to the failure message keeps their variables in use.
TEST_F(UsbDeviceTest, BindsKeyAndLightButtonsWithinTheCounts) {
  device_.SetKeyCount(170);
  device_.SetLedCount(170);
  FakeControl& panel = AddKeyPanel();
  FakeControl& key5 = panel.Add("key_5", "DeviceKeyButton");
  FakeControl& key200 = panel.Add("key_200", "DeviceKeyButton");
  FakeControl& light7 = panel.Add("light_7", "DeviceKeyButton");
  FakeControl& light170 = panel.Add("light_170", "DeviceKeyButton");
  FakeControl& notAButton = panel.Add("key_6", "Label");
  FakeControl& badNumber = panel.Add("key_6x", "DeviceKeyButton");

  device_.BindPageControls();

  app::BindDeviceButtons(device_);

  EXPECT_EQ(device_.GetKeyButton(5), &key5);
  EXPECT_EQ(device_.GetKeyButton(6), nullptr) << &notAButton << &badNumber;
  EXPECT_EQ(device_.GetKeyButton(200), nullptr) << &key200;
  EXPECT_EQ(device_.GetLightButton(7), &light7);
  EXPECT_EQ(light7.bkColor, 0xFFFFFFFFu);
  EXPECT_EQ(light170.paintCount, 0);
  EXPECT_EQ(key5.paintCount, 0);
}

// An empty layout path makes binding zero both counts, so no button is bound.
TEST_F(UsbDeviceTest, EmptyLayoutPathBindsNothingAndZeroesTheCounts) {
  device_.SetKeyCount(10);
  device_.SetLedCount(10);
  AddKeyPanel().Add("key_1", "DeviceKeyButton");
  device_.SetLayoutPath("");

  device_.BindPageControls();

  app::BindDeviceButtons(device_);

  EXPECT_EQ(device_.GetKeyCount(), 0);
  EXPECT_EQ(device_.GetLedCount(), 0);
  EXPECT_EQ(device_.GetKeyButton(1), nullptr);
}

// With 4 LEDs, writes to -1, 4 and 1000 are dropped and reads of them return 0, while entries 0 to
// 3 stay 0 until written.
TEST_F(UsbDeviceTest, LedColorOutsideTheArrayIsIgnoredAndReadsZero) {
  device_.SetLedCount(4);
  const uint32_t colour = LedColor{1, 2, 3, 4}.Pack();
  for (int index : {-1, 4, 1000}) {
    device_.SetLedColor(index, colour);
    EXPECT_EQ(device_.GetLedColor(index), 0u) << index;
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(device_.GetLedColor(i), 0u);
  device_.SetLedColor(3, colour);
  EXPECT_EQ(device_.GetLedColor(3), colour);
}

// SetLedCount clears every entry even when the count stays the same. It caps 400 at kMaxLedCount,
// and a negative key count becomes 0.
TEST_F(UsbDeviceTest, SetLedCountClearsEveryEntryAndCapsAt170) {
  device_.SetLedCount(3);
  device_.SetLedColor(1, 0xFFFFFFFF);
  device_.SetLedCount(3);
  EXPECT_EQ(device_.GetLedColor(1), 0u);
  device_.SetLedCount(400);
  EXPECT_EQ(device_.GetLedCount(), kMaxLedCount);
  device_.SetKeyCount(-5);
  EXPECT_EQ(device_.GetKeyCount(), 0);
}

// Speeds 4, 0 and 2 toggle every 1400, 5600 and 3600 ms. Each case builds a fresh device, so its
// first step turns the LEDs on: red 10 at brightness 255. The LEDs are still on 1 ms before a
// period ends, dark at exactly one period and lit again one period later.
TEST_F(UsbDeviceTest, FlashTogglesOnceEveryBlinkPeriod) {
  struct Case {
    uint8_t speed;
    uint64_t periodMs;
  };
  for (const Case c : {Case{4, 1400}, Case{0, 5600}, Case{2, 3600}}) {
    COrvaneUSBDevice flashing;
    flashing.SetLedCount(2);
    LightSettings light;
    light.speed = c.speed;
    light.brightness = 24;
    light.red = 10;
    flashing.SetLightState(light);

    flashing.EffectFlash();  // the first step toggles on
    ASSERT_EQ(LedColor::Unpack(flashing.GetLedColor(0)), (LedColor{10, 0, 0, 255}));
    clock_.Advance(c.periodMs - 1);
    flashing.EffectFlash();
    EXPECT_NE(flashing.GetLedColor(1), 0u) << "speed " << int{c.speed} << " toggled early";
    clock_.Advance(1);
    flashing.EffectFlash();
    EXPECT_EQ(flashing.GetLedColor(1), 0u) << "speed " << int{c.speed} << " did not toggle";
    clock_.Advance(c.periodMs);
    flashing.EffectFlash();
    EXPECT_NE(flashing.GetLedColor(1), 0u) << "speed " << int{c.speed};
  }
}

// Each breath takes kBreathingCurveSize steps and ends at brightness 0 with the wheel 16 entries
// further on. Breath 11 lands on 192 mod 192 = 0, and breath 12 on 208 mod 192 = 16, so the 13
// breaths also check the wrap.
TEST_F(UsbDeviceTest, BreathingInMulticolourMovesSixteenWheelStepsPerBreath) {
  device_.SetLedCount(1);
  LightSettings light;
  light.multiColour = 1;
  light.direction = 1;
  light.brightness = 24;
  device_.SetLightState(light);
  uint32_t last = 0;
  for (int breath = 0; breath < 13; ++breath) {
    for (size_t step = 0; step < kBreathingCurveSize; ++step) device_.EffectBreathing();
    last = device_.GetLedColor(0);
    const LedColor led = LedColor::Unpack(last);
    // Every breath ends on phase 0 with the next colour (the wheel restarts after 192).
    const Rgb expected = kColourWheel[(16 * (breath + 1)) % kColourWheelSize];
    EXPECT_EQ((Rgb{led.red, led.green, led.blue}), expected) << "breath " << breath;
    EXPECT_EQ(led.brightness, 0);
  }
}

TEST(KeyFade, ModeZeroFollowsItsLadder) {
  struct Case {
    uint8_t before, after;
  };
  // The pairs mark the band edges: 128 and above lose 40, 64 to 127 lose 30, 32 to 63 lose 15, 17
  // to 31 lose 8 and 1 to 16 lose 1. Zero stays 0.
  const Case cases[] = {
      {255, 215}, {128, 88}, {127, 97}, {64, 34}, {63, 48}, {32, 17},
      {31, 23},   {17, 9},   {16, 15},  {1, 0},   {0, 0},
  };
  for (const Case c : cases) EXPECT_EQ(FadeStep(c.before, 0), c.after) << int{c.before};
}

// Every listed mode must fall strictly on each step and reach 0. The 400-step cap only stops the
// loop if a mode stalls.
TEST(KeyFade, EveryModeFadesFromFullToZeroWithoutWrapping) {
  for (int mode : {0, 7, 10, 13, 16, 21, 29, 30}) {
    uint8_t entry = 255;
    int steps = 0;
    while (entry != 0 && steps < 400) {
      const uint8_t next = FadeStep(entry, mode);
      ASSERT_LT(next, entry) << "mode " << mode << " entry " << int{entry};
      entry = next;
      ++steps;
    }
    EXPECT_EQ(entry, 0) << "mode " << mode;
  }
}

// Index 170 is still inside the fade array: mode 0 takes 200 to 160 and stores it. Indexes 171 and
// -1 return 0.
TEST_F(UsbDeviceTest, FadeKeyStoresTheStepAndIgnoresKeysOutsideTheArray) {
  device_.SetFadeEntry(170, 200);
  EXPECT_EQ(device_.FadeKey(170, 0), 160);
  EXPECT_EQ(device_.GetFadeEntry(170), 160);
  EXPECT_EQ(device_.FadeKey(171, 0), 0);
  EXPECT_EQ(device_.FadeKey(-1, 0), 0);
}

TEST(FunctionSwitch, StatesSelectTheirPages) {
  struct Case {
    int state, deviceType;
    FunctionSwitchPages pages;
  };
  // State 4 gives {3, -1} for keyboards and mice (types 1, 2, 9 and 6) and {0, 2} for types 3, 7
  // and 0. Unknown states such as 42 give {0, 0}.
  const Case cases[] = {
      {3, 1, {1, -1}},
      {8, 2, {1, -1}},
      {5, 3, {2, -1}},
      {4, 1, {3, -1}},
      {4, 2, {3, -1}},
      {4, 3, {0, 2}},
      {2, 1, {0, 1}},
      {6, 7, {0, 1}},
      {7, 1, {0, 2}},
      {1, 1, {0, 0}},
      {0, 2, {0, 0}},
      {42, 1, {0, 0}},
      // Keyboards and mice through their receivers are keyboards and mice.
      {4, 9, {3, -1}},
      {4, 6, {3, -1}},
      {4, 7, {0, 2}},
      {4, 0, {0, 2}},
  };
  for (const Case c : cases) {
    EXPECT_EQ(FunctionSwitchPagesFor(c.state, c.deviceType), c.pages)
        << "state " << c.state << " type " << c.deviceType;
  }
}

// Codes 1 and 9 name a keyboard, 2 and 6 a mouse, 3 the mouse pad and 7 the headset. Every other
// code shown, including -1, is Unknown.
TEST(DeviceKind, FamilyCodesOnTheCableAndThroughTheReceiverNameOneKind) {
  const struct {
    int code;
    DeviceKind kind;
  } cases[] = {
      {1, DeviceKind::Keyboard}, {9, DeviceKind::Keyboard}, {2, DeviceKind::Mouse},
      {6, DeviceKind::Mouse},    {3, DeviceKind::MousePad}, {7, DeviceKind::Headset},
      {0, DeviceKind::Unknown},  {4, DeviceKind::Unknown},  {5, DeviceKind::Unknown},
      {8, DeviceKind::Unknown},  {-1, DeviceKind::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceKindOf(c.code), c.kind) << "code " << c.code;
}

// The tabs are found by name, even when nested under "tabs". State 7 gives pages {0, 2}. State 5
// gives {2, -1}, which moves only the function tab, so a -1 leaves the key tab on 2.
TEST_F(UsbDeviceTest, SetFunctionSwitchSelectsTabsThroughThePage) {
  FakeControl& functionSwitch = root_.Add("device_function_switch", "TabLayout");
  FakeControl& keySwitch =
      root_.Add("tabs", "VerticalLayout").Add("device_key_function_switch", "TabLayout");
  device_.SetFunctionSwitch(7);
  EXPECT_EQ(device_.GetFunctionSwitch(), 7);
  EXPECT_EQ(functionSwitch.selectedTab, 0);
  EXPECT_EQ(keySwitch.selectedTab, 2);
  device_.SetFunctionSwitch(5);
  EXPECT_EQ(functionSwitch.selectedTab, 2);
  EXPECT_EQ(keySwitch.selectedTab, 2);
}

TEST_F(UsbDeviceTest, ClearKeyEffectsZeroesTheFadeEntries) {
  device_.SetFadeEntry(3, 9);
  device_.ClearKeyEffects();
  EXPECT_EQ(device_.GetFadeEntry(3), 0);
}

// Suppression takes effect only while the indicator is shown, so the first request reads false.
// The layout's visibility follows the shown flag at the time SetPowerIndicator is called, which is
// why the flag is set before attaching again.
TEST_F(UsbDeviceTest, PowerIndicatorLayoutFollowsTheShownFlag) {
  FakeControl indicator("power", "HorizontalLayout");
  FakeControl& layout = indicator.Add("device_power_Layout", "HorizontalLayout");
  device_.SetStatusReadSuppressed(true);
  EXPECT_FALSE(device_.IsStatusReadSuppressed()) << "only while the indicator is shown";
  device_.SetPowerIndicator(&indicator, nullptr);
  EXPECT_FALSE(layout.visible);
  device_.SetPowerIndicatorShown(true);
  device_.SetPowerIndicator(&indicator, nullptr);
  EXPECT_TRUE(layout.visible);
  device_.SetStatusReadSuppressed(true);
  EXPECT_TRUE(device_.IsStatusReadSuppressed());
}

// A KeyboardReceiver family gives device type 9, and the slot's path is kept as the identity.
TEST_F(UsbDeviceTest, IdentitySetsDeviceTypeAndKind) {
  InterfaceSlot slot;
  slot.entry.family = Family::KeyboardReceiver;
  slot.entry.kind = InterfaceKind::Notification;
  slot.devicePath = "virtual:1#vid_320f&pid_5088&mi_02";
  device_.SetIdentity(slot);
  EXPECT_EQ(device_.GetDeviceType(), 9);
  EXPECT_EQ(device_.GetIdentity().devicePath, slot.devicePath);
}

// The user folder is XDG_DATA_HOME, then "/VELMORA Q7 PRO/", then the device folder name and a
// trailing slash, and MakeDirectories can create it. The default profile path ends in
// DefaultData/keyboard.Json.
TEST_F(UsbDeviceTest, FoldersLiveUnderTheDataHomeAndTheProgramData) {
  const std::string home = ::testing::TempDir() + "usb_device_folders";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  device_.SetDeviceFolderName("keyboard");
  const std::string folder = device_.UserDataFolder();
  EXPECT_EQ(folder, home + "/VELMORA Q7 PRO/keyboard/");
  EXPECT_TRUE(platform::MakeDirectories(folder));
  EXPECT_TRUE(device_.DefaultProfilePath().ends_with("/DefaultData/keyboard.Json"));
}

}  // namespace
}  // namespace velmora::devices
