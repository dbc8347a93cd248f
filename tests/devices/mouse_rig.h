// A mouse device on the simulated machine, on its cable or through its receiver, with its own
// data folder, an in-memory page holding the controls the mouse reaches, and a recorder of what
// it hands to its panels, its selector entry and the main window.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../command_result_print.h"
#include "devices/mouse/mouse_device.h"
#include "fake_page.h"
#include "platform/hid_backend.h"
#include "sim/command_packet.h"
#include "sim/simulated_machine.h"
#include "transport/device_channel.h"

namespace velmora::devices::testing {

// Records what the mouse hands out; work for the UI thread waits until RunPosted.
struct MouseRecorder : MainWindowLink,
                       SelectorEntryLink,
                       PowerIndicatorLink,
                       UiThreadLink,
                       KeyAssignPanelLink {
  // Work is only queued here and runs when the test calls RunPosted, so a test controls when
  // UI-thread callbacks happen.
  void Post(std::function<void()> work) override { posted.push_back(std::move(work)); }
  // The queue is swapped out before running, so work posted by a callback waits for the next
  // RunPosted instead of extending this loop.
  void RunPosted() {
    std::vector<std::function<void()>> work;
    work.swap(posted);
    for (auto& w : work) w();
  }
  // Only the message code and wParam are kept; the last argument is dropped, so tests can match
  // just those two.
  void PostDeviceMessage(uint32_t message, uint64_t wParam, int64_t) override {
    messages.push_back({message, wParam});
  }
  MonitorSize GetMonitorSize() const override { return monitor; }
  void StartDeviceTimer(int timerId, uint32_t intervalMs) override {
    timers.push_back({timerId, intervalMs});
  }
  // Keeps a copy of the 6 status bytes last shown; it stays empty until the device shows any
  // status.
  void ShowPowerStatus(std::span<const uint8_t, 6> status) override {
    shown.assign(status.begin(), status.end());
  }
  void ShowPanel() override { ++panelShown; }
  void SetMacroNames(const std::vector<std::string>&) override {}
  void ShowCaptureNotice(const std::string&) override {}
  // Records only the current assignment's type and its two code bytes; the second assignment
  // passed in is ignored.
  void LoadKey(const profiles::KeyAssignment& current, const profiles::KeyAssignment&) override {
    assignment = {current.type, current.first, current.second};
  }

  std::vector<std::function<void()>> posted;
  std::vector<std::pair<uint32_t, uint64_t>> messages;
  std::vector<std::pair<int, uint32_t>> timers;
  std::vector<uint8_t> shown;
  MonitorSize monitor{2560, 1440};
  int panelShown = 0;
  std::array<uint8_t, 3> assignment{};
};

// The controls of the mouse page the device reaches, by the skin's names.
class MousePage {
 public:
  // Lays out, for each stage, an enable check at the root and a layout with select, colour, slider
  // and edit controls, plus a polling-rate option per stage index. Two setting options and a
  // two-page tab layout follow, with the logo button on the first page, then the key list and the
  // notice label.
  MousePage() {
    for (int n = 0; n < kMouseStageCount; ++n) {
      const std::string i = std::to_string(n);
      root.Add("DPI_enable_check_" + i, "CheckBox");
      FakeControl& layout = root.Add("DPI_layout_" + i, "HorizontalLayout");
      layout.Add("DPI_select_check_" + i, "Option");
      layout.Add("DPI_color_option_" + i, "Option");
      layout.Add("DPI_slider_" + i, "Slider");
      layout.Add("DPI_edit_" + i, "Edit");
      root.Add("polling_rate_option_" + i, "Option");
    }
    FakeControl& options = root.Add("mouse_option_layout", "HorizontalLayout");
    options.Add("mouse_device_seting_option_0", "Option");
    options.Add("mouse_device_seting_option_1", "Option");
    FakeControl& tabs = root.Add("mouse_device_seting_layout", "TabLayout");
    tabs.tabPages = 2;
    FakeControl& picture = tabs.Add("mouse_device_key_light", "SelectPanel");
    picture.Add("mouse_logo", "DeviceKeyButton");
    tabs.Add("mouse_light_picture", "SelectPanel");
    root.Add("device_setkeyinfo_list", "List");
    root.Add("device_tishi_info", "Label");
  }

  // Looks the control up anywhere under the root; an unknown name fails the test with that name in
  // the message.
  FakeControl& Get(const std::string& name) {
    auto* control = static_cast<FakeControl*>(FindChildByName(root, name));
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  FakeControl& Get(const std::string& prefix, int n) { return Get(prefix + std::to_string(n)); }

  FakeControl root{"mouse_device_page", "VerticalLayout"};
};

// One parameter command as the mouse was sent it.
struct MouseParamsCommand {
  uint8_t command;
  uint8_t length;
  uint16_t offset;
  bool operator==(const MouseParamsCommand&) const = default;
};

// A mouse object wired to the simulated mouse and to a recorder, with its own data folder.
class MouseRig : public ::testing::Test {
 protected:
  // Each test gets its own data folder under the gtest temp directory, named after the test and
  // emptied first, so profile files from an earlier run or test cannot leak in. XDG_DATA_HOME is
  // set to point at it.
  MouseRig() {
    dataHome_ = std::filesystem::path(::testing::TempDir()) /
                ("mouse_rig_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataHome_);
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    // The settings name is the same one ProfilePath builds its file name from.
    mouse_.SetSettingsName("profile_under_test");
    // The tests step the light loop themselves.
    mouse_.SetLightThreadEnabled(false);
    mouse_.SetMainWindow(&recorder_);
    mouse_.SetSelectorEntry(&recorder_);
    // The recorder fills every link role; the first power-indicator argument is left null.
    mouse_.SetPowerIndicator(nullptr, &recorder_);
    mouse_.SetUiThread(&recorder_);
    mouse_.SetKeyAssignPanel(&recorder_);
    mouse_.SetPage(&page_.root);
    mouse_.BindPageControls();
  }

  // Every command the mouse sent carried a valid checksum.
  void TearDown() override { EXPECT_EQ(machine_.Log().BadChecksumCount(), 0u); }

  // The mouse product is plugged before its command path is opened, and the receiver flag is
  // cleared only after the open has been asserted.
  void OpenCable() {
    machine_.Plug(sim::ProductKind::Mouse);
    ASSERT_EQ(
        mouse_.Channel().OpenInterface(transport::kConnectionCable,
                                       machine_.Product(sim::ProductKind::Mouse).CommandPath()),
        transport::HidResult::Done);
    mouse_.SetReceiverFlag(false);
  }
  // The link state is set before the interface is opened, so a test can begin with the receiver
  // unlinked.
  void OpenReceiver(bool linked) {
    machine_.Plug(sim::ProductKind::MouseReceiver);
    ASSERT_TRUE(machine_.SetReceiverLinked(sim::ProductKind::MouseReceiver, linked));
    ASSERT_EQ(mouse_.Channel().OpenInterface(
                  transport::kConnectionReceiver,
                  machine_.Product(sim::ProductKind::MouseReceiver).CommandPath()),
              transport::HidResult::Done);
    mouse_.SetReceiverFlag(true);
  }

  // The mouse's firmware memory is the same object whether the mouse is reached by cable or
  // through its receiver.
  sim::DeviceFirmware& Firmware() { return machine_.Firmware(sim::ProductKind::Mouse); }
  std::vector<uint8_t> Parameters() { return Firmware().Snapshot(sim::MemoryArea::Parameters); }
  void LoadParameters(size_t offset, std::span<const uint8_t> bytes) {
    ASSERT_TRUE(Firmware().Load(sim::MemoryArea::Parameters, offset, bytes));
  }
  void LoadInformation(size_t offset, std::span<const uint8_t> bytes) {
    ASSERT_TRUE(Firmware().Load(sim::MemoryArea::Information, offset, bytes));
  }
  // The parameter reads and writes the mouse was sent, through whichever form.
  std::vector<MouseParamsCommand> ParamsCommands() {
    std::vector<MouseParamsCommand> out;
    for (const sim::ProductKind kind : {sim::ProductKind::Mouse, sim::ProductKind::MouseReceiver}) {
      for (const auto& bytes : machine_.Log().CommandPackets(kind)) {
        const sim::Packet packet = sim::ToPacket(bytes);
        const uint8_t command = sim::CommandOf(packet);
        if (command != sim::kCommandReadParams && command != sim::kCommandWriteParams) continue;
        out.push_back({command, sim::ChunkLength(packet), sim::ChunkOffset(packet)});
      }
    }
    return out;
  }
  size_t ParameterWrites() {
    size_t n = 0;
    for (const MouseParamsCommand& c : ParamsCommands()) n += c.command == sim::kCommandWriteParams;
    return n;
  }

  std::string ProfilePath() { return mouse_.UserDataFolder() + "profile_under_test.Json"; }

  std::filesystem::path dataHome_;
  // Declared before backend_, which takes the machine's bus at construction; mouse_ comes last, so
  // it is built after everything it is wired to and destroyed first.
  sim::SimulatedMachine machine_;
  platform::ScopedHidBackend backend_{machine_.Bus()};
  MouseRecorder recorder_;
  MousePage page_;
  COrvaneMouseDevice mouse_;
};

}  // namespace velmora::devices::testing
