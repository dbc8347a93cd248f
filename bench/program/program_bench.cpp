// The whole program as a user meets it, on its own Xvfb screen (1920 x 1080) and session bus:
//   - start-up: from exec of "velmora-q7-pro --simulate" to the first painted frame of the main
//     window (the program reports that moment with VELMORA_REPORT_FIRST_PAINT=1), 10 runs after
//     one warm-up run;
//   - resident memory (VmRSS) 10 s after start, window shown, in the bench's environment and
//     in one like a user's session (the accessibility bridge, GSettings and GVfs not kept out),
//     and in that one again with GL probed as GTK does by default;
//   - idle CPU over 20 s with nothing attached (no simulated devices), window shown and then
//     in the tray;
//   - idle CPU over 20 s with the window closed to the tray and every device (keyboard, mouse
//     pad, mouse on its receiver, headset) on static lighting, with each thread's share.
// A stand-in status-icon host owns the tray watcher's bus name, so closing the window hides it
// as on a desktop with a tray. The program's data, settings and runtime folders are private.
#include "program_harness.h"

namespace {

using namespace velmora::bench;

constexpr int kStartRuns = 10;
constexpr double kStartTargetMs = 300.0;
constexpr double kRssTargetMb = 60.0;
constexpr double kIdleTargetPercent = 0.3;
constexpr double kNothingAttachedTargetPercent = 0.05;
constexpr int kRssAfterS = 10;
constexpr int kIdleSettleS = 3;
constexpr int kIdleMeasureS = 20;
// Static lighting: the keyboard's fixed colour mode and the pad's, the mouse's and the
// headset's static mode.
constexpr int kKeyboardStaticMode = 17;
constexpr int kPadStaticMode = 3;
constexpr int kMouseStaticMode = 3;
constexpr int kHeadsetStaticMode = 3;

void ReportIdle(const char* what, const CpuShare& share, double target) {
  std::printf("idle CPU, %s, %d s: %.3f %% of one core (target <= %.2f %%: %s)\n", what,
              kIdleMeasureS, share.percent, target, Verdict(share.percent <= target));
  PrintThreads(share);
}

}  // namespace

int main() {
  Bench bench;
  if (!bench.Start() || !bench.WarmUp()) return 1;

  std::vector<double> startMs;
  for (int run = 0; run < kStartRuns; ++run) {
    const std::optional<double> seconds = bench.Launch();
    if (!seconds) return 1;
    startMs.push_back(*seconds * 1000.0);
    SleepMs(300);
    bench.Quit();
  }
  std::sort(startMs.begin(), startMs.end());
  const double median = (startMs[kStartRuns / 2 - 1] + startMs[kStartRuns / 2]) / 2.0;
  std::printf(
      "start-up to first paint, %d runs: median %.1f ms, max %.1f ms (target <= %.0f ms: %s)\n",
      kStartRuns, median, startMs.back(), kStartTargetMs,
      Verdict(startMs.back() <= kStartTargetMs));

  const struct {
    const char* what;
    Bench::LaunchOptions options;
  } memoryRuns[] = {
      {"bench environment", {}},
      {"user's environment",
       {.simulate = true, .userEnvironment = true, .extra = {}, .arguments = {}}},
      // GDK_GL set (empty) is the user's own choice, which the program keeps: GTK probes
      // OpenGL at start-up, as it did before the program kept GL off.
      {"user's environment, GL probed (GDK_GL set empty)",
       {.simulate = true, .userEnvironment = true, .extra = {"GDK_GL="}, .arguments = {}}},
  };
  for (const auto& run : memoryRuns) {
    if (!bench.Launch(run.options)) return 1;
    SleepMs(kRssAfterS * 1000);
    const double rss = RssMb(bench.Program());
    std::printf("resident memory %d s after start, %s: %.1f MB (target <= %.0f MB: %s)\n",
                kRssAfterS, run.what, rss, kRssTargetMb, Verdict(rss <= kRssTargetMb));
    bench.Quit();
  }

  // Nothing attached: the program without its simulated devices, on a machine without any.
  if (!bench.Launch({.simulate = false, .userEnvironment = false, .extra = {}, .arguments = {}}))
    return 1;
  SleepMs(kIdleSettleS * 1000);
  ReportIdle("nothing attached, window shown", MeasureCpu(bench.Program(), kIdleMeasureS),
             kNothingAttachedTargetPercent);
  if (!bench.CloseToTray()) {
    std::fprintf(stderr, "the close button did not hide the main window\n");
    return 1;
  }
  SleepMs(kIdleSettleS * 1000);
  ReportIdle("nothing attached, window in the tray", MeasureCpu(bench.Program(), kIdleMeasureS),
             kNothingAttachedTargetPercent);
  bench.Quit();

  const int keyboardDocs =
      SetLightValue(bench.DataFolder() / "keyboard", "SelectItem", kKeyboardStaticMode);
  const int padDocs = SetLightValue(bench.DataFolder() / "MousePad", "SelectItem", kPadStaticMode);
  const int mouseDocs = SetLightValue(bench.DataFolder() / "mouse", "SelectItem", kMouseStaticMode);
  const int headsetDocs =
      SetLightValue(bench.DataFolder() / "HD", "SelectItem", kHeadsetStaticMode);
  if (keyboardDocs == 0 || padDocs == 0 || mouseDocs == 0 || headsetDocs == 0) {
    std::fprintf(stderr, "the devices' settings documents were not found under %s\n",
                 bench.DataFolder().c_str());
    return 1;
  }
  if (!bench.Launch()) return 1;
  SleepMs(2000);
  if (!bench.CloseToTray()) {
    std::fprintf(stderr, "the close button did not hide the main window\n");
    return 1;
  }
  SleepMs(kIdleSettleS * 1000);
  ReportIdle("window in the tray, static lighting", MeasureCpu(bench.Program(), kIdleMeasureS),
             kIdleTargetPercent);
  bench.Quit();
  return 0;
}
