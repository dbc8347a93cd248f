// Synchronised lighting in the main window over the simulated keyboard and mouse pad:
// "deng_same_mode" translates the current device's effect for every device, the engine's frames
// reach both in step, an edit or an unplug takes devices out, and the thread on its worker slot
// paints, idles and ends.
#include "app/lighting/sync_lighting.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/control_catalogue.h"
#include "app/lighting/device_lighting.h"
#include "app/lighting/lighting_handlers.h"
#include "app/main_window.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/family_identities.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mousepad/mousepad_device.h"
#include "devices/usb_device.h"
#include "panels/lighting/light_control_ui.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "profiles/basic_profiledata.h"
#include "sim/command_packet.h"
#include "sim/simulated_machine.h"
#include "toolkit/controls/progress.h"

namespace velmora::app {
namespace {

using devices::COrvaneUSBDevice;
using devices::DeviceList;
using sim::ProductKind;

profiles::LightInfoRecord KeyboardRecord(uint8_t mode) {
  profiles::LightInfoRecord record;
  record.selectItem = mode;
  record.light = 24;
  record.speed = 4;
  record.fx = 1;
  record.red = 10, record.green = 20, record.blue = 30;
  return record;
}

class SyncLightingTest : public testing::SkinWindowTest {
 protected:
  // Starts the window over the keyboard and the pad; with thread the engine's thread runs on
  // its worker slot, without it the test drives the engine on its own clock.
  void Start(bool thread) {
    machine_.Plug(ProductKind::Keyboard);
    machine_.Plug(ProductKind::MousePad);
    MainWindowServices services = BasicServices();
    services.lighting = &lighting_;
    services.panels.lighting = &handlers_;
    services.panels.syncLighting = &sync_;
    if (thread) services.syncLighting = &sync_;
    ASSERT_NO_FATAL_FAILURE(StartWindow(std::move(services)));
    ASSERT_NO_FATAL_FAILURE(Discover());
    if (!thread) sync_.SetDevices(&window_->Devices());
    const auto keyboards = window_->Devices().Devices(DeviceList::Keyboards);
    const auto pads = window_->Devices().Devices(DeviceList::MousePads);
    ASSERT_EQ(keyboards.size(), 1u);
    ASSERT_EQ(pads.size(), 1u);
    keyboard_ = keyboards[0];
    pad_ = pads[0];
    auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(keyboard_);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(keyboard->ReadKeyboard());  // its LED map, as its start-up reads it
    for (COrvaneUSBDevice* device : {keyboard_, pad_}) {
      ASSERT_TRUE(device->Channel().IsOpen());
      device->SetLightThreadEnabled(false);
      device->LoadMacroConfig();
      device->ShowProfile();
    }
    machine_.Log().Clear();
  }

  void SetKeyboardRecord(const profiles::LightInfoRecord& record) {
    keyboard_->StoreLightRecord(record);
    keyboard_->RefreshLightOutput();
  }
  void Select(COrvaneUSBDevice* device) {
    // Along the selector one way, then the other (the ends do not wrap round).
    for (int i = 0; i < 4 && window_->GetCurrentDevice() != device; ++i)
      window_->SelectNextDevice();
    for (int i = 0; i < 8 && window_->GetCurrentDevice() != device; ++i)
      window_->SelectPreviousDevice();
    ASSERT_EQ(window_->GetCurrentDevice(), device);
  }
  void Click(COrvaneUSBDevice* device, const std::string& name) {
    Select(device);
    toolkit::TNotifyUI msg;
    msg.sType = toolkit::kNotifyClick;
    msg.pSender = LightingPanelOf(*device)->FindSubControl(name);
    ASSERT_NE(msg.pSender, nullptr) << name;
    window_->Notify(msg);
  }
  void MoveSlider(COrvaneUSBDevice* device, const std::string& name, int value) {
    Select(device);
    toolkit::CControlUI* slider = LightingPanelOf(*device)->FindSubControl(name);
    ASSERT_NE(slider, nullptr) << name;
    static_cast<toolkit::CProgressUI*>(slider->GetInterface("Progress"))->SetValue(value);
    toolkit::TNotifyUI msg;
    msg.sType = toolkit::kNotifyValueChanged;
    msg.pSender = slider;
    msg.wParam = static_cast<toolkit::UiWParam>(value);
    window_->Notify(msg);
  }
  // The colours of the device's LEDs in the last light frame that reached product: the pad's
  // LEDs in order, the keyboard's at the LED index of each key position that has one.
  std::set<std::array<uint8_t, 3>> FrameColours(ProductKind product) {
    const std::vector<uint8_t> frame =
        machine_.Firmware(product).Snapshot(sim::MemoryArea::LightFrame);
    std::vector<size_t> leds;
    if (product == ProductKind::Keyboard) {
      auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(keyboard_);
      for (uint8_t led : keyboard->PositionMaps().ledIndex) {
        if (led != devices::kNoMappedIndex) leds.push_back(led);
      }
    } else {
      for (int led = 0; led < pad_->GetLedCount(); ++led) leds.push_back(static_cast<size_t>(led));
    }
    std::set<std::array<uint8_t, 3>> colours;
    for (size_t led : leds)
      colours.insert({frame[led * 3], frame[led * 3 + 1], frame[led * 3 + 2]});
    return colours;
  }
  // Every LED of device holds packed.
  static bool AllLeds(const COrvaneUSBDevice& device, uint32_t packed) {
    for (int led = 0; led < device.GetLedCount(); ++led) {
      if (device.GetLedColor(led) != packed) return false;
    }
    return device.GetLedCount() > 0;
  }
  // The lighting record in the device's settings document on disk, read afresh.
  static profiles::LightInfoRecord LightInDocument(COrvaneUSBDevice* device) {
    profiles::CBasicProfiledata* held = nullptr;
    if (auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(device)) {
      held = &keyboard->Profile();
    } else if (auto* pad = dynamic_cast<devices::COrvaneMousePadDevice*>(device)) {
      held = &pad->Profile();
    }
    EXPECT_NE(held, nullptr);
    if (held == nullptr) return {};
    profiles::CBasicProfiledata document;
    document.SetProfileIndex(held->GetProfileIndex());
    std::ignore = document.ReadEntry(held->GetProfilePath());
    return document.GetLightInfo();
  }
  // The device now reports the family code of its receiver, as when it was found there.
  static void ReachThroughReceiver(COrvaneUSBDevice* device) {
    devices::InterfaceSlot slot = device->GetIdentity();
    slot.entry = devices::kKeyboardInterfaces[2];
    ASSERT_EQ(slot.entry.family, devices::Family::KeyboardReceiver);
    device->SetIdentity(slot);
    ASSERT_EQ(device->GetDeviceType(), 9);
  }
  // The data of the last parameter record written to product.
  std::vector<uint8_t> LastParams(ProductKind product) {
    std::vector<uint8_t> data;
    for (const auto& bytes : machine_.Log().CommandPackets(product)) {
      const sim::Packet packet = sim::ToPacket(bytes);
      if (sim::CommandOf(packet) != sim::kCommandWriteParams) continue;
      data.assign(bytes.begin() + 8, bytes.begin() + 8 + sim::ChunkLength(packet));
    }
    return data;
  }
  size_t ParamWrites(ProductKind product) {
    size_t count = 0;
    for (const auto& bytes : machine_.Log().CommandPackets(product)) {
      if (sim::CommandOf(sim::ToPacket(bytes)) == sim::kCommandWriteParams) ++count;
    }
    return count;
  }

  DeviceLighting lighting_;
  LightingHandlers handlers_;
  SyncLighting sync_;
  COrvaneUSBDevice* keyboard_ = nullptr;
  COrvaneUSBDevice* pad_ = nullptr;
};

TEST_F(SyncLightingTest, FlashingKeyboardMakesThePadFlashAndBothFlashInStep) {
  Start(false);
  SetKeyboardRecord(KeyboardRecord(23));
  Click(keyboard_, "deng_same_mode");

  EXPECT_TRUE(keyboard_->IsSynchronised());
  EXPECT_TRUE(pad_->IsSynchronised());
  EXPECT_EQ(pad_->ReadLightRecord().selectItem, 4);
  EXPECT_EQ(pad_->ReadLightRecord().light, 4) << "the keyboard's full brightness on the pad";
  EXPECT_EQ(LightingPanelOf(*pad_)->GetMode(), 4);
  EXPECT_EQ(keyboard_->ReadLightRecord().selectItem, 23);
  EXPECT_EQ(ParamWrites(ProductKind::MousePad), 1u) << "the pad's record reached the pad";
  EXPECT_EQ(ParamWrites(ProductKind::Keyboard), 1u);

  // On the engine's clock both devices show every frame; the flash goes on and off in step.
  const uint32_t lit = SyncFrame{.red = 10, .green = 20, .blue = 30, .level = 255}.Packed();
  SyncLightEngine& engine = sync_.Engine();
  engine.Restart(0);
  std::vector<uint32_t> toggles;
  std::set<std::array<uint8_t, 3>> frameColours;
  uint32_t shown = 0;
  for (uint32_t now = 1; now <= 3000; ++now) {
    SyncFrame frame;
    if (!engine.Loop(now, frame)) continue;
    SendSyncFrame(window_->Devices(), frame);
    ASSERT_TRUE(AllLeds(*keyboard_, frame.Packed())) << now;
    ASSERT_TRUE(AllLeds(*pad_, frame.Packed())) << now;
    // The frame ticks stream them: the same bytes reach both devices.
    keyboard_->SendLightFrame();
    pad_->SendLightFrame();
    const std::set<std::array<uint8_t, 3>> onKeyboard = FrameColours(ProductKind::Keyboard);
    ASSERT_EQ(onKeyboard.size(), 1u) << now;
    ASSERT_EQ(onKeyboard, FrameColours(ProductKind::MousePad)) << now;
    frameColours.insert(*onKeyboard.begin());
    if (frame.Packed() != shown) toggles.push_back(now);
    shown = frame.Packed();
    EXPECT_TRUE(shown == 0 || shown == lit) << now;
  }
  EXPECT_EQ(toggles, (std::vector<uint32_t>{1400, 2800}));
  EXPECT_EQ(frameColours.size(), 2u) << "dark and lit frames both reached the devices";
}

// The mouse on its cable joins as the pad does: flashing is its mode 4 at its full brightness,
// its record reaches the mouse, and its fifteen LEDs show every frame in step.
TEST_F(SyncLightingTest, AMouseJoinsTheKeyboardsFlashingInItsOwnModes) {
  machine_.Plug(ProductKind::Mouse);
  Start(false);
  const auto mice = window_->Devices().Devices(DeviceList::Mice);
  ASSERT_EQ(mice.size(), 1u);
  COrvaneUSBDevice* mouse = mice[0];
  ASSERT_TRUE(mouse->Channel().IsOpen());
  mouse->SetLightThreadEnabled(false);
  mouse->LoadMacroConfig();
  mouse->ShowProfile();
  machine_.Log().Clear();

  SetKeyboardRecord(KeyboardRecord(23));
  Click(keyboard_, "deng_same_mode");
  EXPECT_TRUE(mouse->IsSynchronised());
  EXPECT_EQ(mouse->ReadLightRecord().selectItem, 4);
  EXPECT_EQ(mouse->ReadLightRecord().light, 4) << "the keyboard's full brightness on the mouse";
  EXPECT_EQ(LightingPanelOf(*mouse)->GetMode(), 4);
  // One 66-byte parameter record, in two packets of at most 56 data bytes.
  EXPECT_EQ(ParamWrites(ProductKind::Mouse), 2u) << "the mouse's record reached the mouse";

  SyncLightEngine& engine = sync_.Engine();
  engine.Restart(0);
  std::set<uint32_t> shown;
  for (uint32_t now = 1; now <= 3000; ++now) {
    SyncFrame frame;
    if (!engine.Loop(now, frame)) continue;
    SendSyncFrame(window_->Devices(), frame);
    ASSERT_EQ(mouse->GetLedCount(), 15);
    ASSERT_TRUE(AllLeds(*mouse, frame.Packed())) << now;
    ASSERT_TRUE(AllLeds(*keyboard_, frame.Packed())) << now;
    shown.insert(frame.Packed());
  }
  EXPECT_EQ(shown.size(), 2u) << "the mouse flashed with the keyboard";
}

// Each device takes the effect in its own mode numbering and the brightness on its own scale
// (keyboards 0-24, pads 0-4), whichever device is the current one and however the keyboard is
// reached; the record reaches the device and its settings document, and the engine runs at
// the brightness the current device shows.
TEST_F(SyncLightingTest, EachDeviceTakesTheEffectInItsModesAndBrightnessScale) {
  Start(false);
  // Their settings documents, as their start-up opens them.
  for (COrvaneUSBDevice* device : {keyboard_, pad_}) {
    ASSERT_TRUE(device->ReloadProfile());
    device->ShowProfile();
  }
  struct Side {
    uint8_t mode;
    uint8_t brightness;
  };
  const struct Case {
    const char* what;
    bool fromKeyboard;  // else the pad is the current device
    bool receiver;      // the keyboard reached through its receiver
    Side from, to;
    uint8_t engineBrightness;
    CommonEffect effect;
  } cases[] = {
      {"keyboard flashing at full brightness",
       true,
       false,
       {23, 24},
       {4, 4},
       24,
       CommonEffect::Flashing},
      {"receiver keyboard flashing", true, true, {23, 24}, {4, 4}, 24, CommonEffect::Flashing},
      {"receiver keyboard static at half", true, true, {6, 12}, {3, 2}, 12, CommonEffect::Static},
      {"keyboard breathing, dimmest", true, false, {5, 1}, {2, 1}, 1, CommonEffect::Breathing},
      {"pad breathing at full brightness",
       false,
       false,
       {2, 4},
       {5, 24},
       24,
       CommonEffect::Breathing},
      {"pad colour cycle, dimmest", false, true, {1, 1}, {4, 6}, 6, CommonEffect::ColourCycle},
      {"pad off", false, false, {8, 0}, {28, 0}, 0, CommonEffect::Off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.receiver) {
      ASSERT_NO_FATAL_FAILURE(ReachThroughReceiver(keyboard_));
    }
    COrvaneUSBDevice* source = c.fromKeyboard ? keyboard_ : pad_;
    COrvaneUSBDevice* member = c.fromKeyboard ? pad_ : keyboard_;
    profiles::LightInfoRecord record = KeyboardRecord(c.from.mode);
    record.light = c.from.brightness;
    source->StoreLightRecord(record);
    source->RefreshLightOutput();
    source->SetSynchronised(false);
    member->SetSynchronised(false);
    machine_.Log().Clear();
    Click(source, "deng_same_mode");

    EXPECT_TRUE(source->IsSynchronised());
    EXPECT_TRUE(member->IsSynchronised());
    EXPECT_EQ(sync_.Engine().GetEffect(), c.effect);
    EXPECT_EQ(sync_.Engine().GetParams().brightness, c.engineBrightness);
    for (const auto& [device, side] : {std::pair{source, c.from}, std::pair{member, c.to}}) {
      const bool isPad = device == pad_;
      SCOPED_TRACE(isPad ? "pad" : "keyboard");
      EXPECT_EQ(device->ReadLightRecord().selectItem, side.mode);
      EXPECT_EQ(device->ReadLightRecord().light, side.brightness);
      EXPECT_EQ(LightingPanelOf(*device)->GetBrightness(), side.brightness);
      // Reloaded from disk, each settings document holds what the device took.
      const profiles::LightInfoRecord saved = LightInDocument(device);
      EXPECT_EQ(saved.selectItem, side.mode);
      EXPECT_EQ(saved.light, side.brightness);
      const std::vector<uint8_t> sent =
          LastParams(isPad ? ProductKind::MousePad : ProductKind::Keyboard);
      ASSERT_GT(sent.size(), 2u);
      EXPECT_EQ(sent[2], side.brightness) << "the brightness the device was sent";
    }
    if (c.receiver) {
      devices::InterfaceSlot slot = keyboard_->GetIdentity();
      slot.entry = devices::kKeyboardInterfaces[0];
      keyboard_->SetIdentity(slot);
    }
  }
}

TEST_F(SyncLightingTest, AModeWithoutACommonEffectChangesNothing) {
  Start(false);
  SetKeyboardRecord(KeyboardRecord(7));
  const profiles::LightInfoRecord padBefore = pad_->ReadLightRecord();
  machine_.Log().Clear();
  Click(keyboard_, "deng_same_mode");
  EXPECT_FALSE(keyboard_->IsSynchronised());
  EXPECT_FALSE(pad_->IsSynchronised());
  EXPECT_EQ(pad_->ReadLightRecord(), padBefore);
  EXPECT_EQ(ParamWrites(ProductKind::MousePad), 0u);
  EXPECT_EQ(ParamWrites(ProductKind::Keyboard), 0u);
}

TEST_F(SyncLightingTest, ABrightnessEditTakesOnlyThatDeviceOut) {
  Start(false);
  SetKeyboardRecord(KeyboardRecord(6));  // static
  Click(keyboard_, "deng_same_mode");
  ASSERT_TRUE(pad_->IsSynchronised());
  MoveSlider(pad_, "deng_light_slider", 3);
  EXPECT_FALSE(pad_->IsSynchronised());
  EXPECT_TRUE(keyboard_->IsSynchronised());

  // The engine's next frame reaches the keyboard only.
  pad_->SetLedColor(0, 0x11223344);
  SendSyncFrame(window_->Devices(), sync_.Engine().NextFrame(0));
  EXPECT_TRUE(
      AllLeds(*keyboard_, (SyncFrame{.red = 10, .green = 20, .blue = 30, .level = 255}).Packed()));
  EXPECT_EQ(pad_->GetLedColor(0), 0x11223344u);
}

TEST_F(SyncLightingTest, UnplugToOneDeviceEndsSynchronisationForAll) {
  Start(false);
  SetKeyboardRecord(KeyboardRecord(5));
  Click(keyboard_, "deng_same_mode");
  ASSERT_TRUE(keyboard_->IsSynchronised() && pad_->IsSynchronised());

  machine_.Unplug(ProductKind::MousePad);
  ASSERT_TRUE(window_->RunDiscoveryPass());
  host_.Loop().RunPending();
  EXPECT_FALSE(pad_->Channel().IsOpen());
  EXPECT_FALSE(pad_->IsSynchronised());
  EXPECT_FALSE(keyboard_->IsSynchronised()) << "a single device left cannot be synchronised";
}

// The thread on worker slot 8: it paints both devices, goes idle when the pad is unplugged (the
// keyboard is left alone and keeps its LEDs), and ends when the window closes.
TEST_F(SyncLightingTest, ThreadPaintsIdlesAfterUnplugAndEnds) {
  platform::DebugCapture log;
  Start(true);
  SetKeyboardRecord(KeyboardRecord(6));
  Click(keyboard_, "deng_same_mode");
  const uint32_t frame = SyncFrame{.red = 10, .green = 20, .blue = 30, .level = 255}.Packed();
  // The thread paints on its own time; the wait is bounded far beyond its frame period.
  bool painted = false;
  for (int i = 0; i < 2000 && !painted; ++i) {
    painted = AllLeds(*keyboard_, frame) && AllLeds(*pad_, frame);
    if (!painted) std::ignore = platform::Event().Wait(5);
  }
  ASSERT_TRUE(painted);

  machine_.Unplug(ProductKind::MousePad);
  ASSERT_TRUE(window_->RunDiscoveryPass());
  host_.Loop().RunPending();
  ASSERT_FALSE(keyboard_->IsSynchronised());
  // A frame in flight when the flag went may still land; none may come after it.
  std::ignore = platform::Event().Wait(50);
  keyboard_->SetLedColor(0, 0x01020304);
  std::ignore = platform::Event().Wait(100);
  EXPECT_EQ(keyboard_->GetLedColor(0), 0x01020304u) << "no frame after synchronisation ended";

  window_->DestroyWindow();
  window_.reset();
  EXPECT_EQ(log.Count("同步灯光线程设定退出"), 1u);
}

}  // namespace
}  // namespace velmora::app
