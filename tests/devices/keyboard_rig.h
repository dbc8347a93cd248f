// A keyboard device on the simulated machine, reached by cable or receiver, and a recorder of
// what it shows the power indicator and posts to the main window.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../command_result_print.h"
#include "devices/keyboard/keyboard_device.h"
#include "platform/hid_backend.h"
#include "sim/simulated_machine.h"
#include "transport/device_channel.h"

namespace velmora::devices::testing {

// Records what the keyboard hands to the power indicator and the main window.
struct StatusRecorder : PowerIndicatorLink, MainWindowLink {
  void ShowPowerStatus(std::span<const uint8_t, 6> status) override {
    shown.assign(status.begin(), status.end());
  }
  void PostDeviceMessage(uint32_t message, uint64_t wParam, int64_t) override {
    messages.push_back({message, wParam});
  }
  std::vector<uint8_t> shown;
  std::vector<std::pair<uint32_t, uint64_t>> messages;
};

// A keyboard object wired to the simulated keyboard, on its cable or through its receiver,
// with its own data folder.
class KeyboardRig : public ::testing::Test {
 protected:
  KeyboardRig() {
    dataHome_ = std::filesystem::path(::testing::TempDir()) /
                ("keyboard_rig_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataHome_);
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    keyboard_.SetSettingsName("profile_under_test");
    // The tests step the light loop themselves.
    keyboard_.SetLightThreadEnabled(false);
  }

  // Every command the keyboard sent carried a valid checksum.
  void TearDown() override { EXPECT_EQ(machine_.Log().BadChecksumCount(), 0u); }

  // Connects device (the keyboard by default) to the simulated keyboard on its cable.
  void OpenCable() { OpenCable(keyboard_); }
  void OpenCable(COrvaneUSBDevice& device) {
    machine_.Plug(sim::ProductKind::Keyboard);
    ASSERT_EQ(
        device.Channel().OpenInterface(transport::kConnectionCable,
                                       machine_.Product(sim::ProductKind::Keyboard).CommandPath()),
        transport::HidResult::Done);
    device.SetReceiverFlag(false);
  }

  // Connects device to the same keyboard through its receiver.
  void OpenReceiver() { OpenReceiver(keyboard_); }
  void OpenReceiver(COrvaneUSBDevice& device) {
    machine_.Plug(sim::ProductKind::KeyboardReceiver);
    ASSERT_EQ(device.Channel().OpenInterface(
                  transport::kConnectionReceiver,
                  machine_.Product(sim::ProductKind::KeyboardReceiver).CommandPath()),
              transport::HidResult::Done);
    device.SetReceiverFlag(true);
  }

  sim::DeviceFirmware& Firmware() { return machine_.Firmware(sim::ProductKind::Keyboard); }

  std::vector<uint8_t> Memory(sim::MemoryArea area) { return Firmware().Snapshot(area); }

  std::vector<uint8_t> CommandsSent(sim::ProductKind kind = sim::ProductKind::Keyboard) {
    return machine_.Log().Commands(kind);
  }

  std::string UserFolder() { return keyboard_.UserDataFolder(); }

  std::filesystem::path dataHome_;
  sim::SimulatedMachine machine_;
  platform::ScopedHidBackend backend_{machine_.Bus()};
  COrvaneKeyboardDevice keyboard_;
};

}  // namespace velmora::devices::testing
