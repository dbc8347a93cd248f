// Synchronised lighting of the simulated keyboard and mouse pad.
//  1. The light-synchronisation thread runs breathing at speed 4 for 20 s (or the seconds given
//     as the first argument); the process's CPU time over that span as a share of one core (the
//     main thread only sleeps).
//  2. One synchronised frame to both devices, repeated: the software time per LED write, median
//     and 90th percentile over the repetitions.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/lighting/sync_light_engine.h"
#include "app/lighting/sync_lighting.h"
#include "devices/device_family_registry.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/supported_interfaces.h"
#include "devices/usb_device.h"
#include "platform/event.h"
#include "platform/hid_backend.h"
#include "sim/simulated_machine.h"

namespace {

using namespace velmora;

// Sums the user and system CPU time of every thread of the process, so the difference over a span
// divided by the wall time is the share of one core: 0.2 s over 20 s is 1 %.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Builds a device from the family's entry, turns off its own light thread, plugs the simulated
// product, opens its command interface over the cable and marks it synchronised; devices then owns
// it and the returned pointer is the one it holds. Returns nullptr when the family has no entry,
// no factory or no Command row, or when the open fails.
devices::COrvaneUSBDevice* AddOpenDevice(devices::MainWindowDevices& devices,
                                         sim::SimulatedMachine& machine, devices::Family family,
                                         sim::ProductKind product) {
  const devices::DeviceFamilyEntry* entry = devices::FindDeviceFamily(family);
  const int row = devices::FindFamilyRow(family, devices::InterfaceKind::Command);
  if (entry == nullptr || entry->makeDevice == nullptr || row < 0) return nullptr;
  std::unique_ptr<devices::COrvaneUSBDevice> device = entry->makeDevice();
  device->SetLightThreadEnabled(false);
  machine.Plug(product);
  if (!Succeeded(device->Channel().OpenInterface(transport::kConnectionCable,
                                                 machine.Product(product).CommandPath()))) {
    // The unique_ptr destroys the device here, while the product stays plugged in the machine.
    return nullptr;
  }
  device->SetSynchronised(true);
  return devices.AddDevice(std::move(device), family,
                           devices::SupportedInterfaces()[static_cast<size_t>(row)]);
}

// Sorts a copy and takes index floor(fraction × (n − 1)): with 5000 values, 0.5 picks index 2499
// and 0.9 picks 4499; values must not be empty.
double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  // A non-number gives 0 from atoi, which max raises to 1; without an argument the run lasts 20 s.
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  sim::SimulatedMachine machine;
  platform::ScopedHidBackend backend{machine.Bus()};
  devices::MainWindowDevices devices;
  devices::COrvaneUSBDevice* keyboard =
      AddOpenDevice(devices, machine, devices::Family::Keyboard, sim::ProductKind::Keyboard);
  devices::COrvaneUSBDevice* pad =
      AddOpenDevice(devices, machine, devices::Family::MousePad, sim::ProductKind::MousePad);
  if (keyboard == nullptr || pad == nullptr) {
    std::fprintf(stderr, "the simulated devices did not open\n");
    return 1;
  }
  // The sum of both devices' LEDs, which divides each frame's time into a per-LED write time.
  const int leds = keyboard->GetLedCount() + pad->GetLedCount();

  app::SyncLighting sync;
  sync.SetDevices(&devices);
  sync.Engine().SetCommon(app::CommonEffect::Breathing,
                          {.brightness = 24, .speed = 4, .direction = 1, .red = 255});
  // The worker runs sync.Run on its own thread until its exit event is set; meanwhile the main
  // thread only samples, so the CPU measured below is mostly the worker's.
  devices.StartWorker(app::SyncLighting::kWorkerSlot,
                      [&sync](platform::Event& exit) { sync.Run(exit); });
  const double cpuBefore = CpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  // Every 100 ms the main thread looks at the keyboard's first LED: the engine must be moving.
  int changes = 0;
  uint32_t seen = keyboard->GetLedColor(0);
  // Makes seconds × 10 samples, 200 for 20 s; a sample counts as a change when LED 0's colour
  // differs from the previous sample's.
  for (int i = 0; i < seconds * 10; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const uint32_t now = keyboard->GetLedColor(0);
    changes += now != seen ? 1 : 0;
    seen = now;
  }
  const double cpu = CpuSeconds() - cpuBefore;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  devices.Shutdown();
  std::printf("keyboard LED 0 changed in %d of %d samples 100 ms apart\n", changes, seconds * 10);
  std::printf(
      "breathing, speed 4, keyboard + pad (%d LEDs), %d s: CPU %.3f s of %.3f s = %.2f %% "
      "of one core\n",
      leds, seconds, cpu, wall, 100.0 * cpu / wall);

  // Shutdown destroyed the devices: a second pair for the frame timing.
  devices::MainWindowDevices timed;
  keyboard = AddOpenDevice(timed, machine, devices::Family::Keyboard, sim::ProductKind::Keyboard);
  pad = AddOpenDevice(timed, machine, devices::Family::MousePad, sim::ProductKind::MousePad);
  if (keyboard == nullptr || pad == nullptr) return 1;
  app::SyncLightEngine engine;
  // A separate engine, with no worker thread, whose frames are sent to the second pair from this
  // thread.
  engine.SetCommon(app::CommonEffect::ColourCycle, {.brightness = 24});
  constexpr int kFrames = 5000;
  std::vector<double> perLedNs;
  perLedNs.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    // The frame is made before the clock starts, so only SendSyncFrame is timed.
    const app::SyncFrame frame = engine.NextFrame(0);
    const auto start = std::chrono::steady_clock::now();
    app::SendSyncFrame(timed, frame);
    const auto end = std::chrono::steady_clock::now();
    // The frame's time divided by the LED count: for example 12 µs over 120 LEDs gives 100 ns.
    perLedNs.push_back(std::chrono::duration<double, std::nano>(end - start).count() / leds);
  }
  // Since every sample is a frame time divided by leds, multiplying the median back by leds gives
  // the median frame in ns, and dividing by 1000 gives µs.
  std::printf(
      "one synchronised frame to keyboard + pad (%d LED writes): per LED write median "
      "%.1f ns, 90th percentile %.1f ns (frame median %.2f us)\n",
      leds, Percentile(perLedNs, 0.5), Percentile(perLedNs, 0.9),
      Percentile(perLedNs, 0.5) * leds / 1000.0);
  timed.Shutdown();
  return 0;
}
