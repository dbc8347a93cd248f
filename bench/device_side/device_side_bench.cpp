// CPU of the whole device side as a share of one core (getrusage over the measured span):
// the grab thread listing every 100 ms, the devices' light and notification threads, and the
// selector entries' timers on a headless loop that follows the wall clock. The simulated
// machine has the keyboard on its cable, its receiver plugged but not linked, and the mouse
// pad. Scenarios: static lighting, and the keyboard streaming frames in mode 30.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "app/device_loop_links.h"
#include "app/device_pages.h"
#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection.h"
#include "device_area_window.h"
#include "devices/discovery/device_attachment.h"
#include "devices/discovery/device_grab_thread.h"
#include "devices/discovery/main_window_devices.h"
#include "panel_stand_ins.h"
#include "platform/hid_backend.h"
#include "platform/source_tree.h"
#include "profiles/light_records.h"
#include "sim/simulated_machine.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace {

using namespace velmora;

constexpr uint64_t kSettleMs = 2000;
constexpr uint64_t kMeasureMs = 20000;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void SelectMode(devices::COrvaneUSBDevice& device, uint8_t mode, uint8_t speed) {
  profiles::LightInfoRecord record;
  record.selectItem = mode;
  record.light = 24;
  record.speed = speed;
  record.red = 200;
  device.SetLightSettings(record.Word1(), record.Word2(), record.Word3(), record.Half4());
}

// One scenario: the whole device side of the program, measured after it has settled.
double MeasureShare(uint8_t keyboardMode) {
  sim::SimulatedMachine machine;
  platform::ScopedHidBackend backend(machine.Bus());
  machine.Plug(sim::ProductKind::Keyboard);
  machine.Plug(sim::ProductKind::KeyboardReceiver);
  std::ignore = machine.SetReceiverLinked(sim::ProductKind::KeyboardReceiver, false);
  machine.Plug(sim::ProductKind::MousePad);

  toolkit::HeadlessHost host;
  app::testing::PanelStandIns controls;
  toolkit::CPaintManagerUI manager;
  manager.Init(&host, nullptr, "bench");
  manager.AttachDialog(toolkit::CDialogBuilder().Create(app::testing::kDeviceAreaXml));
  devices::MainWindowDevices devices;
  app::DeviceSelection selection(manager, nullptr, nullptr);
  app::LoopUiThread uiThread(host.Loop());
  app::DevicePages pages(manager, &controls, selection, devices, uiThread, "bench_profile");
  devices::DeviceAttachment attachment(devices, pages, "bench_profile");
  app::LoopGrabHost grabHost(host.Loop(), attachment, {});
  devices::DeviceGrabber grabber(devices.Slots(), grabHost);

  attachment.CreateInitialDevices();
  devices.StartWorker(devices::MainWindowDevices::kGrabWorkerSlot,
                      [&](platform::Event& exit) { grabber.Run(exit); });
  host.Loop().RunRealTime(kSettleMs);
  for (devices::COrvaneUSBDevice* keyboard : devices.Devices(devices::DeviceList::Keyboards)) {
    SelectMode(*keyboard, keyboardMode, 2);
  }
  for (devices::COrvaneUSBDevice* pad : devices.Devices(devices::DeviceList::MousePads)) {
    SelectMode(*pad, 3, 2);  // static
  }
  host.Loop().RunRealTime(200);

  const double before = CpuSeconds();
  host.Loop().RunRealTime(kMeasureMs);
  const double used = CpuSeconds() - before;

  grabHost.Close();
  pages.ForgetDevices();
  devices.Shutdown();
  return 100.0 * used / (static_cast<double>(kMeasureMs) / 1000.0);
}

// The floor this machine puts under any 5 ms timer: a real-time loop with one timer that does
// nothing, for comparison with the figures above.
double MeasureBareTimerShare() {
  toolkit::HeadlessHost host;
  std::ignore = host.Loop().StartTimer(5, [] {});
  const double before = CpuSeconds();
  host.Loop().RunRealTime(kMeasureMs);
  return 100.0 * (CpuSeconds() - before) / (static_cast<double>(kMeasureMs) / 1000.0);
}

}  // namespace

int main() {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "velmora-bench-device-side";
  std::filesystem::remove_all(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  toolkit::CPaintManagerUI::SetResourcePath(velmora::platform::SourceTreeDir() + "/skin/");
  toolkit::CControlFactory::GetInstance().RegistControl(app::kDeviceOptionFactoryName,
                                                        &app::CreateDeviceOptionControl);
  std::printf("device side, keyboard static (mode 17), pad static: %.3f %% of one core\n",
              MeasureShare(17));
  std::printf(
      "device side, keyboard mode 30 streaming every 5 ms, pad static: %.3f %% of one core\n",
      MeasureShare(30));
  std::printf("reference: an empty 5 ms timer on the same loop: %.3f %% of one core\n",
              MeasureBareTimerShare());
  return 0;
}
