// The device base's own traffic: light frames and the light-control announcement.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/key_button_binding.h"
#include "devices/usb_device.h"
#include "fake_page.h"
#include "keyboard_rig.h"

namespace velmora::devices {
namespace {

using testing::FakeControl;

constexpr uint8_t kStreamFrame = 0x12, kAnnounce = 0x1C;

class UsbDeviceTrafficTest : public testing::KeyboardRig {
 protected:
  UsbDeviceTrafficTest() : page_("page", "OrvaneUSBDevice") {
    device_.SetPage(&page_);
    device_.SetLayoutPath("XML/DeviceXml/test.xml");
    device_.SetLedCount(3);
    panel_ = &page_.Add("panel", "SelectPanel");
    for (int i = 0; i < 3; ++i)
      lights_.push_back(&panel_->Add("light_" + std::to_string(i), "DeviceKeyButton"));
    device_.BindPageControls();
    app::BindDeviceButtons(device_);
    device_.SetLedColor(0, LedColor{255, 128, 2, 255}.Pack());
    device_.SetLedColor(1, LedColor{200, 100, 50, 128}.Pack());
  }

  size_t Sent(uint8_t command, sim::ProductKind kind) {
    const std::vector<uint8_t> commands = CommandsSent(kind);
    return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
  }

  FakeControl page_;
  FakeControl* panel_ = nullptr;
  std::vector<FakeControl*> lights_;
  COrvaneUSBDevice device_;
};

TEST_F(UsbDeviceTrafficTest, FrameOnTheCableCarriesColoursScaledByBrightness) {
  OpenCable(device_);
  lights_[2]->visible = false;
  lights_[2]->paintCount = 0;

  device_.SendLightFrame();

  ASSERT_EQ(Sent(kStreamFrame, sim::ProductKind::Keyboard), 1u);
  const std::vector<uint8_t> frame = Memory(sim::MemoryArea::LightFrame);
  const std::vector<uint8_t> expected = {254, 127, 1, 100, 50, 25, 0, 0, 0};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), frame.begin()));
  EXPECT_EQ(lights_[0]->bkColor, MakeArgb(255, 255, 128, 2));
  EXPECT_EQ(lights_[1]->bkColor, MakeArgb(128, 200, 100, 50));
  EXPECT_EQ(lights_[2]->paintCount, 0) << "hidden buttons are not painted";
}

TEST_F(UsbDeviceTrafficTest, OnlyLightButtonsWhoseColourChangedArePaintedAgain) {
  lights_[2]->visible = false;
  for (FakeControl* light : lights_) light->paintCount = 0;
  device_.SendLightFrame();
  device_.SendLightFrame();  // nothing changed
  EXPECT_EQ(lights_[0]->paintCount, 1);
  EXPECT_EQ(lights_[1]->paintCount, 1);

  device_.SetLedColor(1, LedColor{1, 2, 3, 255}.Pack());
  lights_[2]->visible = true;  // shown again: it has not been painted its colour yet
  device_.SendLightFrame();
  EXPECT_EQ(lights_[0]->paintCount, 1);
  EXPECT_EQ(lights_[1]->paintCount, 2);
  EXPECT_EQ(lights_[1]->bkColor, MakeArgb(255, 1, 2, 3));
  EXPECT_EQ(lights_[2]->paintCount, 1);
  EXPECT_EQ(lights_[2]->bkColor, MakeArgb(0, 0, 0, 0));

  // Buttons bound again start from the binding's white and are painted afresh.
  app::BindDeviceButtons(device_);
  device_.SendLightFrame();
  EXPECT_EQ(lights_[0]->bkColor, MakeArgb(255, 255, 128, 2));
}

// An unseen picture is not painted, while the frames still reach the keyboard; shown again,
// the buttons whose colour changed meanwhile are painted once, the others not at all. The
// picture is unseen in a hidden window, or when another device's page is shown (the picture
// is hidden with its page, and a device streaming every 5 ms would look at each button).
enum class Unseen { WindowHidden, PictureHidden };

class UnseenPictureTest : public UsbDeviceTrafficTest,
                          public ::testing::WithParamInterface<Unseen> {
 protected:
  void Hide(bool hidden) {
    if (GetParam() == Unseen::WindowHidden) {
      device_.SetWindowHidden(hidden);
    } else {
      panel_->visible = !hidden;
    }
  }
};

TEST_P(UnseenPictureTest, PaintsNothingAndShowingPaintsOnlyWhatChanged) {
  OpenCable(device_);
  device_.SendLightFrame();
  for (FakeControl* light : lights_) light->paintCount = 0;
  Hide(true);
  for (uint8_t step = 1; step <= 3; ++step) {
    device_.SetLedColor(1, LedColor{step, 2, 3, 255}.Pack());
    device_.SendLightFrame();
  }
  EXPECT_EQ(Sent(kStreamFrame, sim::ProductKind::Keyboard), 4u);
  for (FakeControl* light : lights_) EXPECT_EQ(light->paintCount, 0) << light->GetName();

  Hide(false);
  device_.SendLightFrame();
  EXPECT_EQ(lights_[0]->paintCount, 0);
  EXPECT_EQ(lights_[1]->paintCount, 1);
  EXPECT_EQ(lights_[1]->bkColor, MakeArgb(255, 3, 2, 3));
  EXPECT_EQ(lights_[2]->paintCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnseenPictureTest,
                         ::testing::Values(Unseen::WindowHidden, Unseen::PictureHidden));

// While a frame thread streams the frames, the entry's timer paints the picture only: at the
// preview period while it is seen, at the settled period while it is not (the window or the
// picture hidden) or light control is off.
TEST_F(UsbDeviceTrafficTest, ThePictureTickPaintsWithoutStreamingAndWaitsWhileUnseen) {
  OpenCable(device_);
  struct Case {
    const char* what;
    bool windowHidden, pictureHidden, lightControl;
    uint32_t expectedMs;
    bool painted;
  };
  const Case cases[] = {
      {"seen", false, false, true, kPreviewFrameMs, true},
      {"window hidden", true, false, true, kSettledFrameRepeatMs, false},
      {"picture hidden", false, true, true, kSettledFrameRepeatMs, false},
      {"no light control", false, false, false, kSettledFrameRepeatMs, false},
  };
  uint8_t step = 0;
  for (const Case& c : cases) {
    device_.SetWindowHidden(c.windowHidden);
    panel_->visible = !c.pictureHidden;
    device_.SetLightControl(c.lightControl);
    device_.SetLedColor(1, LedColor{++step, 2, 3, 255}.Pack());
    const int painted = lights_[1]->paintCount;
    EXPECT_EQ(device_.RunPictureTick(), c.expectedMs) << c.what;
    EXPECT_EQ(lights_[1]->paintCount > painted, c.painted) << c.what;
    EXPECT_EQ(Sent(kStreamFrame, sim::ProductKind::Keyboard), 0u) << c.what;
  }
}

TEST_F(UsbDeviceTrafficTest, FrameThroughTheReceiverPaintsButSendsNothing) {
  OpenReceiver(device_);
  device_.SendLightFrame();
  EXPECT_EQ(Sent(kStreamFrame, sim::ProductKind::KeyboardReceiver), 0u);
  EXPECT_EQ(Sent(kStreamFrame, sim::ProductKind::Keyboard), 0u);
  EXPECT_EQ(lights_[0]->bkColor, MakeArgb(255, 255, 128, 2));
}

TEST_F(UsbDeviceTrafficTest, NoFrameWhileLightControlIsOff) {
  OpenCable(device_);
  device_.SetLightControl(false);
  lights_[0]->bkColor = 0;
  device_.SendLightFrame();
  EXPECT_EQ(Sent(kStreamFrame, sim::ProductKind::Keyboard), 0u);
  EXPECT_EQ(lights_[0]->bkColor, 0u);
}

TEST_F(UsbDeviceTrafficTest, LightControlIsAnnouncedOnlyToACabledKeyboard) {
  struct Case {
    Family family;
    bool receiver;
    size_t announcements;
  };
  const Case cases[] = {{Family::Keyboard, false, 1},
                        {Family::KeyboardReceiver, true, 0},
                        {Family::Mouse, false, 0},
                        {Family::MousePad, false, 0}};
  for (const Case c : cases) {
    COrvaneUSBDevice other;
    InterfaceSlot slot;
    slot.entry.family = c.family;
    other.SetIdentity(slot);
    if (c.receiver) {
      OpenReceiver(other);
    } else {
      OpenCable(other);
    }
    machine_.Log().Clear();
    other.SetLightControl(false);
    other.SetLightControl(true);
    const sim::ProductKind kind =
        c.receiver ? sim::ProductKind::KeyboardReceiver : sim::ProductKind::Keyboard;
    EXPECT_EQ(Sent(kAnnounce, kind), c.announcements) << "family " << FamilyCode(c.family);
    EXPECT_TRUE(other.IsLightControlEnabled());
  }
}

}  // namespace
}  // namespace velmora::devices
