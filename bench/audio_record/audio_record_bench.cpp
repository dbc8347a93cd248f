// What the music lighting's capture program costs: the spectrum of one block measured
// in-process (median of 2000 blocks of a music-like sound at 48 kHz), and the CPU time of
// velmora-audio-record as a share of one core, start-up left out: over 8 s of sending 40 blocks
// a second from a WAV file to a stand-in main window on a private session bus, and over 5 s of
// waiting for the start message.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_bus.h"
#include "spectrum_analyser.h"
#include "spectrum_layout.h"

// Declared so that posix_spawnp hands each child the environment as changed by the setenv calls in
// main, including the private bus address.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// One rate for the generated sound, the WAV header and the analyser, so the file and the
// in-process measure see the same signal.
constexpr int kRate = 48000;

// Chords of a few notes over a bass line, with some noise: enough to light most bands.
std::vector<float> MusicLike(double seconds) {
  // A fixed seed gives the same noise, and so the same timings input, on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The bass is at full weight for the first 0.1 s of every 0.5 s and at 0.3 otherwise, e.g. t =
    // 0.62 gives fmod 0.12, so 0.3.
    const double beat = std::fmod(t, 0.5) < 0.1 ? 1.0 : 0.3;
    double s = 0.2 * beat * std::sin(2 * std::numbers::pi * 55 * t);
    for (double hz : {220.0, 277.2, 329.6, 1760.0, 5000.0})
      s += 0.05 * std::sin(2 * std::numbers::pi * hz * t);
    samples[i] = static_cast<float>(s) + noise(random);
  }
  return samples;
}

void WriteWav(const std::string& path, const std::vector<float>& samples) {
  std::string data;
  for (float s : samples) {
    // Peaks stay near 0.2 + 5 × 0.05 + 0.02 = 0.47, about 15400 after scaling, so the int16 cast
    // never wraps; the uint16 view splits it into low byte then high byte.
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767)));
    data += static_cast<char>(v & 0xFF);
    data += static_cast<char>(v >> 8);
  }
  auto le = [](uint32_t v, int n) {
    std::string out;
    for (int b = 0; b < n; ++b) out += static_cast<char>(v >> (8 * b));
    return out;
  };
  // Standard PCM WAV header: RIFF size is 36 plus the data, a 16-byte fmt chunk, format 1, one
  // channel, byte rate 48000 × 2 = 96000, block align 2, 16 bits.
  std::ofstream(path, std::ios::binary)
      << "RIFF" << le(36 + data.size(), 4) << "WAVEfmt " << le(16, 4) << le(1, 2) << le(1, 2)
      << le(kRate, 4) << le(kRate * 2, 4) << le(2, 2) << le(16, 2) << "data" << le(data.size(), 4)
      << data;
}

pid_t Spawn(std::vector<std::string> args, int* outFd) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  // O_CLOEXEC keeps both pipe ends out of the child; the dup2 onto stdout gives the child only the
  // write end.
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // On failure pid becomes -1, but the write end is still closed and the read end still returned,
  // so callers must check the pid.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  *outFd = out[0];
  return pid;
}

// Reads one byte at a time so nothing after the newline is taken from the pipe; on EOF or error it
// returns what it has, possibly empty.
std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// CPU seconds the process has used so far (user and system, from /proc).
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // The command name in parentheses may hold spaces or ')', so fields are counted from the last
  // ')'; a missing or unreadable file has none and gives -1.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  // Field 3 is the first after ") ", so i reaches 14 and 15 on utime and stime, in clock ticks,
  // e.g. 250 ticks at 100 per second give 2.5 s.
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Percent of one core the program uses from `from` to `to` after its start (its start-up left
// out), then ends it with SIGTERM.
double CpuShare(std::vector<std::string> args, std::chrono::milliseconds from,
                std::chrono::milliseconds to) {
  int out = -1;
  // Taken before the spawn, so from and to count from launch and start-up falls before from.
  const auto start = Clock::now();
  const pid_t pid = Spawn(std::move(args), &out);
  if (pid <= 0) return -1;
  std::this_thread::sleep_until(start + from);
  const double before = CpuSeconds(pid);
  const auto measured = Clock::now();
  std::this_thread::sleep_until(start + to);
  const double after = CpuSeconds(pid);
  // Wall time runs from the first sample's actual moment, so a late wake-up does not skew the
  // share: 0.08 CPU s over 8.0 s gives 1 %.
  const double wall = std::chrono::duration<double>(Clock::now() - measured).count();
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  ::close(out);
  return 100 * (after - before) / wall;
}

}  // namespace

int main() {
  using namespace velmora::audio_record;
  const std::vector<float> music = MusicLike(10);
  {
    SpectrumAnalyser analyser(kRate);
    std::vector<double> micros;
    // 48000 / 40 = 1200 samples, 25 ms per block.
    const size_t hop = kRate / 40;
    uint64_t block = 0;
    // Summing one value of each layout gives the work a visible result; only its sign is printed.
    int32_t sink = 0;
    for (size_t at = 0; at + hop <= music.size() && micros.size() < 2000; at += hop) {
      const auto begin = Clock::now();
      analyser.Push(std::span<const float>(music).subspan(at, hop));
      sink += LayOutBlock(analyser.Measure(), block++)[4];
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
      // Ten seconds hold only 400 blocks, so reading wraps back near the start to reach 2000.
      if (at + 2 * hop > music.size()) at = 0;
    }
    std::sort(micros.begin(), micros.end());
    // Median µs × 40 blocks/s / 1e6 × 100 %, so 50 µs gives 0.2 %.
    std::printf(
        "spectrum of one block (48 kHz, two FFTs): median %.1f us, 90th %.1f us"
        " (%.2f %% of a core at 40 blocks/s) [%d]\n",
        micros[micros.size() / 2], micros[micros.size() * 9 / 10],
        micros[micros.size() / 2] * 40 / 1e4, sink > 0 ? 1 : 0);
  }

  // mkdtemp fills in the XXXXXX in place, which is why the pattern is a writable array.
  char pattern[] = "/tmp/velmora-bench-audio.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;
  WriteWav(folder + "/music.wav", music);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  int busOut = -1;
  // --print-address=1 writes the address to stdout, which is the pipe read at the next line.
  const pid_t bus = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--print-address=1", "--address=unix:dir=" + folder},
                          &busOut);
  const std::string address = ReadLine(busOut);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  std::atomic<int> blocks{0};
  auto window = velmora::platform::MessageBus::Connect(
      "io.github.velmora.Q7Pro", "/io/github/velmora/Q7Pro/MainWnd",
      [&blocks](const velmora::platform::BusMessage& m) {
        // Only messages of dataKind 1 count as received blocks.
        if (m.dataKind == 1) ++blocks;
      });
  // Checked after Connect because an empty address leaves the window with no bus to join.
  if (address.empty() || !window) {
    std::fprintf(stderr, "cannot start the bus or the window\n");
    return 1;
  }
  using std::chrono::milliseconds;
  const double sending = CpuShare({VELMORA_AUDIO_RECORD, "--wav", folder + "/music.wav"},
                                  milliseconds(1500), milliseconds(9500));
  std::printf(
      "velmora-audio-record sending music from a WAV file, seconds 1.5 to 9.5: %.2f %% of"
      " a core (%d blocks received)\n",
      sending, blocks.load());
  // Without --wav the program has nothing to send and only waits for the start message.
  const double waiting = CpuShare({VELMORA_AUDIO_RECORD}, milliseconds(1000), milliseconds(6000));
  std::printf("velmora-audio-record waiting to be started, seconds 1 to 6: %.2f %% of a core\n",
              waiting);

  // The window's connection is dropped before the bus daemon is ended.
  window.reset();
  ::kill(bus, SIGTERM);
  ::waitpid(bus, nullptr, 0);
  // The error_code overload keeps a failed removal from throwing at exit.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
