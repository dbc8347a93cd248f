/*
 * Times three parts of the HID layer: parsing a composite report descriptor, pulling keyboard
 * usages out of one input report, and a write then read over the virtual bus. The round trip uses
 * a device that echoes each output report back as input through the same bus, so one iteration
 * covers both directions.
 */
#include <benchmark/benchmark.h>

#include "hid_test_support.h"
#include "platform/event.h"
#include "platform/virtual_hid.h"

namespace velmora::platform {
namespace {

using testing::LoadDescriptor;

void BM_ParseCompositeDescriptor(benchmark::State& state) {
  const std::vector<uint8_t> descriptor = LoadDescriptor("composite");
  std::vector<HidPreparsedData> collections;
  for (auto _ : state) {
    ParseReportDescriptor(descriptor, collections);
    benchmark::DoNotOptimize(collections.data());
  }
}
BENCHMARK(BM_ParseCompositeDescriptor);

void BM_GetKeyboardUsages(benchmark::State& state) {
  std::vector<HidPreparsedData> collections;
  ParseReportDescriptor(LoadDescriptor("boot_keyboard"), collections);
  const std::vector<uint8_t> report = {0, 0x42, 0, 0x04, 0x05, 0x06, 0, 0, 0};
  uint16_t usages[14];
  for (auto _ : state) {
    // The length goes by pointer to the call, so it is set back to the 14 slots of usages before
    // each one.
    uint32_t length = 14;
    HidpGetUsages(HidReportType::Input, 0x07, 0, usages, &length, collections[0], report);
    benchmark::DoNotOptimize(usages);
  }
}
BENCHMARK(BM_GetKeyboardUsages);

// A device that answers every 65-byte output report with an input report of the same id.
class EchoDevice : public VirtualHidDevice {
 public:
  explicit EchoDevice(VirtualHidBus& bus) : bus_(bus) {}
  HidAttributes Attributes() const override { return {0x320F, 0x505B, 0x0100}; }
  uint8_t InterfaceNumber() const override { return 1; }
  std::vector<uint8_t> ReportDescriptor() const override { return LoadDescriptor("vendor_64"); }
  std::vector<VirtualCollection> Collections() const override {
    // The {6, 65, 65} entry pairs with the 65-byte command whose first byte is 6.
    return {{0xFF1C, 0x92, {{6, 65, 65}}}};
  }
  VirtualWriteResult OnOutputReport(std::span<const uint8_t> report) override {
    // Needs the node number from Plug, so node is set right after plugging and stays -1 until
    // then.
    bus_.DeliverInput(node, report);
    return VirtualWriteResult::Accepted;
  }
  int node = -1;

 private:
  VirtualHidBus& bus_;
};

void BM_VirtualBusCommandRoundTrip(benchmark::State& state) {
  VirtualHidBus bus;
  auto device = std::make_shared<EchoDevice>(bus);
  device->node = bus.Plug(device);
  std::vector<std::string> paths;
  bus.EnumeratePaths(paths);
  // at(0) throws if the bus listed nothing.
  auto connection = bus.Open(paths.at(0), {.read = true, .write = true});
  std::vector<uint8_t> command(65, 0x11), reply(65);
  command[0] = 6;
  size_t transferred = 0;
  for (auto _ : state) {
    // One iteration is a write and the read of its echo; the first bad status ends the loop with
    // an error.
    if (connection->Write(command, transferred, 1000) != HidIoStatus::Ok ||
        connection->Read(reply, transferred, 1000) != HidIoStatus::Ok) {
      state.SkipWithError("round trip failed");
      break;
    }
  }
}
BENCHMARK(BM_VirtualBusCommandRoundTrip);

}  // namespace
}  // namespace velmora::platform
