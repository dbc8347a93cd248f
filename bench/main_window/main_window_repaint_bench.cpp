// Full repaint of the main window into a cairo image surface: the real skin in the headless
// host, the simulated keyboard found, lit and selected, so its page fills the device area.
// Images are decoded as the program decodes them. The window is laid out for a monitor that gives
// 96 or 144 DPI; each iteration paints every pixel of the client area again.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/control_catalogue.h"
#include "app/main_window.h"
#include "devices/discovery/main_window_devices.h"
#include "platform/hid_backend.h"
#include "platform/settings_store.h"
#include "platform/source_tree.h"
#include "sim/simulated_machine.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/hosts/headless/headless_host.h"
#include "toolkit/svg/svg_decoder.h"

namespace {

using namespace velmora;

std::string SourcePath(const std::string& relative) {
  return velmora::platform::SourceTreeDir() + "/" + relative;
}

// A monitor for which the main window lays itself out at the wanted DPI.
toolkit::HostRect MonitorFor(int dpi) {
  return dpi == 144 ? toolkit::HostRect{0, 0, 1920, 1080} : toolkit::HostRect{0, 0, 1366, 768};
}

void BM_MainWindowKeyboardPageRepaint(benchmark::State& state) {
  const int dpi = static_cast<int>(state.range(0));
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / "velmora-bench-main-window";
  std::filesystem::remove_all(home);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);

  sim::SimulatedMachine machine;
  machine.Bus()->SetTimeouts(platform::VirtualTimeouts::Instant);
  platform::ScopedHidBackend backend(machine.Bus());
  machine.Plug(sim::ProductKind::Keyboard);
  toolkit::CPaintManagerUI::SetInstancePath(SourcePath(""));
  toolkit::CPaintManagerUI::SetResourcePath(SourcePath("skin/"));
  if (!toolkit::CResourceManager::GetInstance().LoadResource("res.xml")) {
    state.SkipWithError("the skin cannot be read");
    return;
  }
  app::RegisterControlClasses();
  toolkit::InstallSvgDecoder();  // the skin's images are SVG, as in the program
  toolkit::HeadlessHost host;
  host.SetMonitorArea(MonitorFor(dpi));
  platform::SettingsStore settings((home / "registry.json").string());
  app::MainWindowServices services;
  services.settings = &settings;
  services.defaultDataPath = SourcePath("DefaultData");
  services.runDiscovery = false;
  auto window = std::make_unique<app::CMainWnd>(std::move(services));
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  if (!window->CreateMainWindow(host) || !window->RunDiscoveryPass()) {
    state.SkipWithError("the main window did not start");
  } else {
    host.Loop().AdvanceBy(600);  // the screen layout, and the entry's timer lights the keyboard
    const auto keyboards = window->Devices().Devices(devices::DeviceList::Keyboards);
    if (keyboards.empty() || window->GetCurrentDevice() != keyboards.front() ||
        window->GetDpi() != dpi) {
      state.SkipWithError("the keyboard is not selected at the wanted DPI");
    } else {
      toolkit::HostWindow& hostWindow = *window->GetHWND();
      const toolkit::HostRect bounds = hostWindow.Bounds();
      const int width = bounds.Width(), height = bounds.Height();
      surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
      cr = cairo_create(surface);
      auto& client = static_cast<toolkit::HeadlessWindow&>(hostWindow).Client();
      client.OnHostPaint(cr, {0, 0, width, height});  // loads the images and fonts once
      for (auto _ : state) {
        client.OnHostPaint(cr, {0, 0, width, height});
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
      }
      state.counters["width"] = width;
      state.counters["height"] = height;
    }
  }
  if (cr != nullptr) cairo_destroy(cr);
  if (surface != nullptr) cairo_surface_destroy(surface);
  if (window->IsWindow()) window->DestroyWindow();
  window.reset();
  app::UnregisterControlClasses();
  toolkit::CResourceManager::GetInstance().Release();
  toolkit::CPaintManagerUI::SetAllDPI(96);
}

BENCHMARK(BM_MainWindowKeyboardPageRepaint)
    ->ArgName("dpi")
    ->Arg(96)
    ->Arg(144)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
