// Wall time of one 10 MB update download over loopback: velmora-updater as the settings window
// starts it (SHA-256 check, partial file flushed and renamed, progress posted to a stand-in
// main window that owns the program's name on a private session bus), against `curl -s -o`
// fetching the same file from the same server. The difference is the updater's overhead.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/message_bus.h"

extern char** environ;

namespace {

constexpr size_t kFileSize = 10 * 1024 * 1024;
constexpr int kRuns = 9;

// Starts a program with its standard output on a pipe and its standard error silenced;
// returns the pid and the pipe.
pid_t Spawn(std::vector<std::string> args, int* outFd) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // Their complaints (dbus-daemon's about its descriptor limit) are not the figures; a failed
  // run shows in its exit code.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  *outFd = out[0];
  return pid;
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Runs the command to its end; milliseconds of wall time, or -1 when it failed.
double TimedRun(const std::vector<std::string>& args) {
  int out = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = Spawn(args, &out);
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  const auto end = std::chrono::steady_clock::now();
  ::close(out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Sha256(const std::string& path) {
  int out = -1;
  const pid_t pid = Spawn({"sha256sum", path}, &out);
  const std::string line = ReadLine(out);
  ::close(out);
  ::waitpid(pid, nullptr, 0);
  return line.substr(0, 64);
}

}  // namespace

int main() {
  char pattern[] = "/tmp/velmora-bench-download.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const std::string folder = pattern;
  std::filesystem::create_directories(folder + "/files");
  std::filesystem::create_directories(folder + "/tmp/UpdateData");
  std::filesystem::permissions(folder + "/tmp/UpdateData", std::filesystem::perms::owner_all);
  {
    std::string data(kFileSize, '\0');
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<char>((i * 131 + i / 4093) % 253);
    std::ofstream(folder + "/files/ap.deb", std::ios::binary) << data;
  }
  const std::string digest = Sha256(folder + "/files/ap.deb");
  ::setenv("TMPDIR", (folder + "/tmp").c_str(), 1);

  int busOut = -1;
  const pid_t bus = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--print-address=1", "--address=unix:dir=" + folder},
                          &busOut);
  const std::string address = ReadLine(busOut);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  int serverOut = -1;
  const pid_t server =
      Spawn({VELMORA_UPDATE_SERVER, "--files", folder + "/files", "--log", folder + "/server.log"},
            &serverOut);
  const std::string listening = ReadLine(serverOut);
  const std::string url =
      "http://127.0.0.1:" + listening.substr(listening.rfind(':') + 1) + "/files/ap.deb";

  std::atomic<int> reports{0};
  auto window = velmora::platform::MessageBus::Connect(
      "io.github.velmora.Q7Pro", "/io/github/velmora/Q7Pro/MainWnd",
      [&reports](const velmora::platform::BusMessage&) { ++reports; });
  if (address.empty() || listening.empty() || !window) {
    std::fprintf(stderr, "cannot start the bus, the server or the window\n");
    return 1;
  }

  std::vector<double> updater, curl;
  const std::string output = folder + "/tmp/UpdateData/AP.deb";
  for (int run = 0; run < kRuns; ++run) {
    curl.push_back(TimedRun({"curl", "-s", "-o", folder + "/curl.deb", url}));
    std::filesystem::remove(folder + "/curl.deb");
    updater.push_back(TimedRun(
        {VELMORA_UPDATER, "download", "--url", url, "--output", output, "--sha256", digest}));
    std::filesystem::remove(output);
  }
  const bool failed = std::count(updater.begin(), updater.end(), -1.0) +
                          std::count(curl.begin(), curl.end(), -1.0) >
                      0;
  std::printf("download of %zu MB over loopback, %d runs, median wall time:\n", kFileSize >> 20,
              kRuns);
  std::printf("  velmora-updater  %.1f ms (min %.1f)\n", Median(updater),
              *std::min_element(updater.begin(), updater.end()));
  std::printf("  curl -s -o       %.1f ms (min %.1f)\n", Median(curl),
              *std::min_element(curl.begin(), curl.end()));
  std::printf("  overhead         %.1f ms; %.1f messages to the window per download\n",
              Median(updater) - Median(curl), static_cast<double>(reports.load()) / kRuns);
  if (failed) std::printf("  some runs FAILED\n");

  window.reset();
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  ::kill(bus, SIGTERM);
  ::waitpid(bus, nullptr, 0);
  ::close(serverOut);
  ::close(busOut);
  std::filesystem::remove_all(folder);
  return failed ? 1 : 0;
}
