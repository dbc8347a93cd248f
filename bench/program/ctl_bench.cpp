// One "velmora-ctl lighting" call against the program in demo mode ("--simulate") on its own
// Xvfb screen and session bus, from the start of the velmora-ctl process to its exit: 30 calls
// after a warm-up, alternating the keyboard's brightness so that every call changes, stores,
// saves and sends the lighting.
#include <sys/wait.h>

#include "program_harness.h"

namespace {

using namespace velmora::bench;

constexpr int kRuns = 30;
constexpr double kTargetMs = 25.0;

// The milliseconds of one call, or nullopt when it did not end with 0.
std::optional<double> TimeCall(const Bench& bench, int brightness) {
  const double started = MonotonicSeconds();
  const pid_t pid =
      Spawn({VELMORA_CTL, "lighting", "keyboard", "--brightness", std::to_string(brightness)},
            bench.Environment(), "/dev/null");
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = (MonotonicSeconds() - started) * 1000.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ms;
}

}  // namespace

int main() {
  Bench bench;
  if (!bench.Start() || !bench.WarmUp() || !bench.Launch()) return 1;
  SleepMs(2000);  // the devices are initialised
  if (!TimeCall(bench, 1)) {
    std::fprintf(stderr, "velmora-ctl lighting failed against the demo\n");
    return 1;
  }
  std::vector<double> ms;
  for (int run = 0; run < kRuns; ++run) {
    const std::optional<double> call = TimeCall(bench, 2 + run % 2);
    if (!call) {
      std::fprintf(stderr, "velmora-ctl lighting failed on run %d\n", run);
      return 1;
    }
    ms.push_back(*call);
  }
  std::sort(ms.begin(), ms.end());
  const double median = (ms[kRuns / 2 - 1] + ms[kRuns / 2]) / 2.0;
  std::printf(
      "velmora-ctl lighting, process start to exit, %d runs: median %.1f ms, max %.1f ms "
      "(target <= %.0f ms median: %s)\n",
      kRuns, median, ms.back(), kTargetMs, Verdict(median <= kTargetMs));
  bench.Quit();
  return 0;
}
