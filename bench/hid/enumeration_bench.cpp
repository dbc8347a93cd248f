// One listing pass, as the device-grab thread makes it every 100 ms: the hidraw backend over a
// sysfs tree of 30 nodes, and the virtual bus with every simulated product plugged.
#include <benchmark/benchmark.h>

#include "platform/hidraw_backend.h"
#include "sim/simulated_machine.h"
#include "sysfs_fixture_products.h"

namespace velmora::platform {
namespace {

constexpr int kNodeCount = 30;

// The simulated products' interfaces over and over, each node a USB device of its own.
void FillFixture(testing::SysfsFixture& fixture) {
  std::vector<testing::FixtureHidNode> interfaces;
  for (sim::ProductKind kind : sim::kAllProducts) {
    for (auto& node : testing::ProductNodes(kind, 0, 0)) interfaces.push_back(std::move(node));
  }
  for (int n = 0; n < kNodeCount; ++n) {
    testing::FixtureHidNode node = interfaces[static_cast<size_t>(n) % interfaces.size()];
    node.number = n;
    node.usbPort = n + 1;
    fixture.Add(node);
  }
}

void ListOrFail(benchmark::State& state, HidBackend& backend, std::vector<std::string>& paths) {
  if (!backend.EnumeratePaths(paths) || paths.empty()) state.SkipWithError("listing failed");
}

// Nothing changed since the pass before.
void BM_HidrawListingPassUnchanged(benchmark::State& state) {
  testing::SysfsFixture fixture;
  FillFixture(fixture);
  HidrawBackend backend(fixture.Sys(), fixture.Dev());
  std::vector<std::string> paths;
  ListOrFail(state, backend, paths);
  for (auto _ : state) {
    ListOrFail(state, backend, paths);
    benchmark::DoNotOptimize(paths.data());
  }
  state.counters["paths"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_HidrawListingPassUnchanged)->Unit(benchmark::kMicrosecond);

// The first pass of a backend: every node read and its descriptor parsed.
void BM_HidrawListingPassFirst(benchmark::State& state) {
  testing::SysfsFixture fixture;
  FillFixture(fixture);
  std::vector<std::string> paths;
  for (auto _ : state) {
    HidrawBackend backend(fixture.Sys(), fixture.Dev());
    ListOrFail(state, backend, paths);
    benchmark::DoNotOptimize(paths.data());
  }
}
BENCHMARK(BM_HidrawListingPassFirst)->Unit(benchmark::kMicrosecond);

void BM_VirtualListingPass(benchmark::State& state) {
  sim::SimulatedMachine machine;
  machine.PlugAll();
  std::vector<std::string> paths;
  for (auto _ : state) {
    ListOrFail(state, *machine.Bus(), paths);
    benchmark::DoNotOptimize(paths.data());
  }
  state.counters["paths"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_VirtualListingPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora::platform
