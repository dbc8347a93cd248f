// The live preview's cost: the program in demo mode, on its own Xvfb screen and session bus:
//   - CPU over 20 s with the main window shown on the keyboard's page, every device on its
//     default lighting (the keyboard's wave);
// then with the keyboard in its colour cycle (mode 4) at speed 4 and the mouse pad static:
//   - CPU over 20 s with the main window shown on the keyboard's page, the key picture
//     following the LEDs;
//   - CPU over 20 s after the window was closed to the tray.
// Both shown runs are taken twice: with the demo's four devices, and with the keyboard and
// the mouse pad alone (the headset and the mouse unplugged by a demo script), so that the
// page's own cost shows apart from the headset's animated light, streamed to it whatever page
// is shown.
#include <fstream>

#include "program_harness.h"

namespace {

using namespace velmora::bench;

constexpr int kColourCycleMode = 4;
constexpr int kSpeed = 4;
// The mouse pad stays on its static mode: its frames are not the preview's cost.
constexpr int kPadStaticMode = 3;
constexpr int kSettleS = 3;
constexpr int kMeasureS = 20;
constexpr double kShownTargetPercent = 2.0;
constexpr double kHiddenTargetPercent = 0.5;

void Report(const char* what, const CpuShare& share, double target) {
  std::printf("%s, %d s: %.3f %% of one core (target <= %.1f %%: %s)\n", what, kMeasureS,
              share.percent, target, Verdict(share.percent <= target));
  PrintThreads(share);
}

// Runs the program with the keyboard and the mouse pad alone and reports the shown page.
bool ReportKeyboardAndPadAlone(Bench& bench, const char* what) {
  const fs::path script = bench.Root() / "keyboard-and-pad.txt";
  std::ofstream(script) << "0 unplug headset\n0 unplug mouse receiver\n";
  Bench::LaunchOptions options;
  options.arguments = {"--demo-script", script.string()};
  if (!bench.Launch(options)) return false;
  SleepMs(kSettleS * 1000);
  Report(what, MeasureCpu(bench.Program(), kMeasureS), kShownTargetPercent);
  bench.Quit();
  return true;
}

}  // namespace

int main() {
  Bench bench;
  if (!bench.Start() || !bench.WarmUp()) return 1;
  // The demo as it starts: every device on its default lighting, the keyboard's the wave.
  if (!bench.Launch()) return 1;
  SleepMs(kSettleS * 1000);
  Report("window shown, keyboard page, default wave", MeasureCpu(bench.Program(), kMeasureS),
         kShownTargetPercent);
  bench.Quit();
  if (!ReportKeyboardAndPadAlone(bench, "keyboard and mouse pad alone, default wave")) return 1;

  const fs::path keyboard = bench.DataFolder() / "keyboard";
  if (SetLightValue(keyboard, "SelectItem", kColourCycleMode) == 0 ||
      SetLightValue(keyboard, "Speed", kSpeed) == 0 ||
      SetLightValue(bench.DataFolder() / "MousePad", "SelectItem", kPadStaticMode) == 0) {
    std::fprintf(stderr, "the devices' settings documents were not found under %s\n",
                 bench.DataFolder().c_str());
    return 1;
  }
  if (!bench.Launch()) return 1;
  SleepMs(kSettleS * 1000);
  Report("window shown, keyboard page, colour cycle", MeasureCpu(bench.Program(), kMeasureS),
         kShownTargetPercent);
  if (!bench.CloseToTray()) {
    std::fprintf(stderr, "the close button did not hide the main window\n");
    return 1;
  }
  SleepMs(kSettleS * 1000);
  Report("window in the tray, colour cycle", MeasureCpu(bench.Program(), kMeasureS),
         kHiddenTargetPercent);
  bench.Quit();
  if (!ReportKeyboardAndPadAlone(bench, "keyboard and mouse pad alone, colour cycle")) return 1;
  return 0;
}
