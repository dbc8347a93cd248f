// The whole program as a user meets it, on its own Xvfb screen (1920 x 1080) and session bus:
//   - start-up: from exec of "velmora-q7-pro --simulate" to the first painted frame of the main
//     window (the program reports that moment with VELMORA_REPORT_FIRST_PAINT=1), 10 runs after
//     one warm-up run;
//   - resident memory (VmRSS) 10 s after start, window shown;
//   - idle CPU over 20 s with the window closed to the tray and every device on static
//     lighting, with each thread's share.
// A stand-in status-icon host owns the tray watcher's bus name, so closing the window hides it
// as on a desktop with a tray. The program's data, settings and runtime folders are private.
#include "program_harness.h"

namespace {

using namespace velmora::bench;

constexpr int kStartRuns = 10;
constexpr double kStartTargetMs = 300.0;
constexpr double kRssTargetMb = 60.0;
constexpr double kIdleTargetPercent = 0.3;
constexpr int kRssAfterS = 10;
constexpr int kIdleSettleS = 3;
constexpr int kIdleMeasureS = 20;
// Static lighting: the keyboard's fixed colour mode and the pad's static mode.
constexpr int kKeyboardStaticMode = 17;
constexpr int kPadStaticMode = 3;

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

  if (!bench.Launch()) return 1;
  SleepMs(kRssAfterS * 1000);
  const double rss = RssMb(bench.Program());
  std::printf("resident memory %d s after start: %.1f MB (target <= %.0f MB: %s)\n", kRssAfterS,
              rss, kRssTargetMb, Verdict(rss <= kRssTargetMb));
  bench.Quit();

  const int keyboardDocs =
      SetLightValue(bench.DataFolder() / "keyboard", "SelectItem", kKeyboardStaticMode);
  const int padDocs = SetLightValue(bench.DataFolder() / "MousePad", "SelectItem", kPadStaticMode);
  if (keyboardDocs == 0 || padDocs == 0) {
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
  const CpuShare idle = MeasureCpu(bench.Program(), kIdleMeasureS);
  std::printf(
      "idle CPU, window in the tray, static lighting, %d s: %.3f %% of one core "
      "(target <= %.1f %%: %s)\n",
      kIdleMeasureS, idle.percent, kIdleTargetPercent, Verdict(idle.percent <= kIdleTargetPercent));
  PrintThreads(idle);
  bench.Quit();
  return 0;
}
