// An LED-row device (a mouse pad or a headset) on the simulated machine, with its own data
// folder, and recorders of what it hands to its page's panels, its selector entry and the main
// window.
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
#include "devices/headset/headset_device.h"
#include "devices/mousepad/mousepad_device.h"
#include "platform/hid_backend.h"
#include "sim/command_packet.h"
#include "sim/simulated_machine.h"
#include "transport/device_channel.h"

namespace velmora::devices::testing {

// Records the messages, timers and status the pad hands out and what its lighting panel shows;
// work for the UI thread runs at once.
struct PadRecorder : MainWindowLink,
                     SelectorEntryLink,
                     PowerIndicatorLink,
                     LightingPanelLink,
                     UiThreadLink {
  // Work for the UI thread runs at once.
  void Post(std::function<void()> work) override { work(); }
  void PostDeviceMessage(uint32_t message, uint64_t wParam, int64_t lParam) override {
    messages.push_back({message, wParam, lParam});
  }
  void StartDeviceTimer(int timerId, uint32_t intervalMs) override {
    timers.push_back({timerId, intervalMs});
  }
  void ShowPowerStatus(std::span<const uint8_t, 6> status) override {
    shown.assign(status.begin(), status.end());
  }
  void ShowLightInfo(uint32_t w0, uint32_t w1, uint32_t w2) override { lightWords = {w0, w1, w2}; }
  void SetCustomMode(int) override {}
  void SetColour(uint8_t, uint8_t, uint8_t) override {}
  bool GetColour(uint8_t&, uint8_t&, uint8_t&) const override { return false; }
  void ShowAudioLight(const profiles::AudioLightRecord&) override {}
  void InitLightModes(const std::vector<std::string>& names, const std::vector<bool>&,
                      int maxBrightness, int maxSpeed) override {
    modeCount = names.size();
    ranges = {maxBrightness, maxSpeed};
  }

  struct Message {
    uint32_t id;
    uint64_t wParam;
    int64_t lParam;
    bool operator==(const Message&) const = default;
  };
  std::vector<Message> messages;
  std::vector<std::pair<int, uint32_t>> timers;
  std::vector<uint8_t> shown;
  std::array<uint32_t, 3> lightWords{};
  size_t modeCount = 0;
  std::pair<int, int> ranges{};
};

// One parameter command as the pad sent it.
struct ParamsCommand {
  uint8_t command;
  uint8_t length;
  uint16_t offset;
  bool operator==(const ParamsCommand&) const = default;
};

// A device object wired to its simulated product and to a recorder, with its own data folder.
template <typename Device, sim::ProductKind kKind>
class PadLightRig : public ::testing::Test {
 protected:
  PadLightRig() {
    dataHome_ = std::filesystem::path(::testing::TempDir()) /
                ("mousepad_rig_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataHome_);
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    pad_.SetSettingsName("profile_under_test");
    // The tests step the light loop themselves.
    pad_.SetLightThreadEnabled(false);
    pad_.SetMainWindow(&recorder_);
    pad_.SetSelectorEntry(&recorder_);
    pad_.SetPowerIndicator(nullptr, &recorder_);
    pad_.SetLightingPanel(&recorder_);
    pad_.SetUiThread(&recorder_);
    machine_.Plug(kKind);
  }

  // Every command the pad sent carried a valid checksum.
  void TearDown() override { EXPECT_EQ(machine_.Log().BadChecksumCount(), 0u); }

  void OpenCable() {
    ASSERT_EQ(pad_.Channel().OpenInterface(transport::kConnectionCable,
                                           machine_.Product(kKind).CommandPath()),
              transport::HidResult::Done);
    pad_.SetReceiverFlag(false);
  }

  sim::DeviceFirmware& Firmware() { return machine_.Firmware(kKind); }
  std::vector<uint8_t> Parameters() { return Firmware().Snapshot(sim::MemoryArea::Parameters); }
  void LoadParameters(size_t offset, std::span<const uint8_t> bytes) {
    ASSERT_TRUE(Firmware().Load(sim::MemoryArea::Parameters, offset, bytes));
  }
  void SelectDeviceProfile(uint8_t profile) { LoadParameters(0, std::span(&profile, 1)); }

  std::vector<uint8_t> CommandsSent() { return machine_.Log().Commands(kKind); }
  // The parameter reads and writes the pad was sent, in order.
  std::vector<ParamsCommand> ParamsCommands() {
    std::vector<ParamsCommand> out;
    for (const auto& bytes : machine_.Log().CommandPackets(kKind)) {
      const sim::Packet packet = sim::ToPacket(bytes);
      const uint8_t command = sim::CommandOf(packet);
      if (command != sim::kCommandReadParams && command != sim::kCommandWriteParams) continue;
      out.push_back({command, sim::ChunkLength(packet), sim::ChunkOffset(packet)});
    }
    return out;
  }

  std::string ProfilePath() { return pad_.UserDataFolder() + "profile_under_test.Json"; }

  std::filesystem::path dataHome_;
  sim::SimulatedMachine machine_;
  platform::ScopedHidBackend backend_{machine_.Bus()};
  PadRecorder recorder_;
  Device pad_;
};

using MousePadRig = PadLightRig<COrvaneMousePadDevice, sim::ProductKind::MousePad>;
using HeadsetRig = PadLightRig<COrvaneHD7720Device, sim::ProductKind::Headset>;

}  // namespace velmora::devices::testing
