// The music lighting in the whole program (demo mode, Release build) on its own Xvfb screen,
// session bus and PulseAudio daemon with a null output:
// - sound to frame: a 150 ms tone burst written into a playback stream of the null output
//   (pacat, 10 ms latency) to the first mode-29 frame in the simulated keyboard's traffic that
//   carries a lit LED; 15 bursts 1.5 s apart (the keys go dark in between);
// - the capture program's CPU as a share of one core while music plays (the keyboard in its
//   music effect), also with a player of 10 ms latency (the sound server then hands sound over
//   hundreds of times a second), and while the keyboard runs another effect, and the program's
//   own meanwhile.
#include <sys/wait.h>

#include <cmath>
#include <numbers>

#include "program_harness.h"

namespace {

using namespace velmora::bench;

constexpr int kBursts = 15;
constexpr double kTargetMs = 80.0;
constexpr double kCpuTarget = 1.0;
constexpr int kRate = 48000;

int Ctl(const Bench& bench, std::vector<std::string> args) {
  args.insert(args.begin(), VELMORA_CTL);
  const pid_t pid = Spawn(args, bench.Environment(), "/dev/null");
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The capture program the program started: its child named velmora-audio-record.
pid_t CaptureProgram(pid_t program) {
  const std::string children =
      RunOutput("pgrep -P " + std::to_string(program) + " -x velmora-audio-r");
  return children.empty() ? -1 : static_cast<pid_t>(std::stol(children));
}

// Reads what the traffic file gained since the last call; true when a new whole line is a
// streamed light frame (command 0x12) of the keyboard with a lit LED.
class TrafficWatch {
 public:
  explicit TrafficWatch(const std::string& path) : path_(path) {}
  void SkipToEnd() {
    std::ifstream file(path_, std::ios::binary | std::ios::ate);
    offset_ = file ? static_cast<size_t>(file.tellg()) : 0;
    pending_.clear();
  }
  bool LitFrameArrived() {
    std::ifstream file(path_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset_));
    std::string more((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    offset_ += more.size();
    pending_ += more;
    bool lit = false;
    for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lit = lit || IsLitFrame(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
    return lit;
  }

 private:
  static bool IsLitFrame(const std::string& line) {
    std::istringstream words(line);
    std::string product, interface, pipe, hex;
    words >> product >> interface >> pipe;
    std::vector<int> bytes;
    while (words >> hex) bytes.push_back(std::stoi(hex, nullptr, 16));
    if (product != "keyboard" || bytes.size() != 64 || bytes[3] != 0x12) return false;
    return std::any_of(bytes.begin() + 8, bytes.end(), [](int b) { return b != 0; });
  }

  std::string path_;
  size_t offset_ = 0;
  std::string pending_;
};

std::string Burst(double seconds) {
  std::string pcm;
  const size_t count = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < count; ++i) {
    const auto v = static_cast<int16_t>(std::lround(
        16000 * std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / kRate)));
    pcm += static_cast<char>(v & 0xFF);
    pcm += static_cast<char>((v >> 8) & 0xFF);
  }
  return pcm;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main() {
  Bench bench;
  if (!bench.Start()) return 1;
  const std::string socket = (bench.Root() / "pulse-native").string();
  const std::string server = "PULSE_SERVER=unix:" + socket;
  const std::string pulse = "HOME=" + bench.Root().string() +
                            " PULSE_RUNTIME_PATH=" + bench.Root().string() +
                            " pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no"
                            " -L 'module-null-sink sink_name=velmora_bench'"
                            " -L 'module-native-protocol-unix auth-anonymous=1 socket=" +
                            socket + "' >/dev/null 2>&1 & echo $!";
  const pid_t pulsePid = static_cast<pid_t>(std::stol(RunOutput(pulse)));
  for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) SleepMs(50);
  const std::string traffic = (bench.Root() / "traffic").string();
  Bench::LaunchOptions options;
  options.extra = {server};
  options.arguments = {"--demo-traffic", traffic};
  if (!bench.WarmUp() || !bench.Launch(options)) return 1;
  bool on = false;
  for (int i = 0; i < 50 && !on; ++i) {
    on = Ctl(bench, {"music", "on"}) == 0;
    if (!on) SleepMs(200);
  }
  const pid_t capture = CaptureProgram(bench.Program());
  if (!on || capture <= 0) {
    std::fprintf(stderr, "music mode or the capture program did not start\n");
    return 1;
  }
  SleepMs(2000);

  // Sound to frame.
  FILE* player = popen(("env " + server +
                        " pacat --playback --latency-msec=10 --rate=48000 --channels=1"
                        " --format=s16le --raw")
                           .c_str(),
                       "w");
  if (player == nullptr) return 1;
  const std::string burst = Burst(0.15);
  TrafficWatch watch(traffic);
  std::vector<double> ms;
  for (int b = 0; b < kBursts; ++b) {
    SleepMs(1500);
    watch.SkipToEnd();
    const double started = MonotonicSeconds();
    std::fwrite(burst.data(), 1, burst.size(), player);
    std::fflush(player);
    while (!watch.LitFrameArrived() && MonotonicSeconds() - started < 2.0) SleepMs(1);
    ms.push_back((MonotonicSeconds() - started) * 1000.0);
  }
  pclose(player);
  std::sort(ms.begin(), ms.end());
  std::printf(
      "sound to frame, tone burst to the first lit mode-29 frame, %d bursts: median %.1f ms, "
      "min %.1f ms, max %.1f ms (target <= %.0f ms median: %s)\n",
      kBursts, Median(ms), ms.front(), ms.back(), kTargetMs, Verdict(Median(ms) <= kTargetMs));

  // CPU while music plays: a chord over a bass beat, looped for the measurement.
  const std::string music = (bench.Root() / "music.wav").string();
  std::ignore = RunOutput("sox -n -r 48000 -c 2 " + music +
                          " synth 24 sine 55 sine 220 sine 330 sine 1760 sine 5000 tremolo 2 90"
                          " gain -6 2>/dev/null");
  pid_t playing = Spawn({"paplay", music}, {server}, "/dev/null");
  SleepMs(1500);
  const CpuShare musicShare = MeasureCpu(capture, 8);
  const CpuShare programShare = MeasureCpu(bench.Program(), 3);
  std::printf(
      "velmora-audio-record while music plays (music effect on), 8 s: %.2f %% of a core "
      "(target <= %.0f %%: %s)\n",
      musicShare.percent, kCpuTarget, Verdict(musicShare.percent <= kCpuTarget));
  PrintThreads(musicShare);
  std::printf("velmora-q7-pro meanwhile, 3 s: %.2f %% of a core\n", programShare.percent);
  Stop(playing);
  playing = Spawn({"paplay", "--latency-msec=10", music}, {server}, "/dev/null");
  SleepMs(1500);
  const CpuShare lowLatencyShare = MeasureCpu(capture, 8);
  std::printf(
      "velmora-audio-record while a player of 10 ms latency plays (music effect on), 8 s: "
      "%.2f %% of a core (target <= %.0f %%: %s)\n",
      lowLatencyShare.percent, kCpuTarget, Verdict(lowLatencyShare.percent <= kCpuTarget));
  PrintThreads(lowLatencyShare);
  if (Ctl(bench, {"music", "off"}) != 0) return 1;
  SleepMs(2000);  // the watch tells the capture program to rest within a second
  const CpuShare restShare = MeasureCpu(capture, 5);
  std::printf(
      "velmora-audio-record while music plays, keyboard in another effect, 5 s: %.2f %% of a "
      "core (target ~0: %s)\n",
      restShare.percent, Verdict(restShare.percent < 0.1));
  Stop(playing);
  bench.Quit();
  Stop(pulsePid);
  return 0;
}
