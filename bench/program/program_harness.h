// The harness of the whole-program benchmarks: a private Xvfb screen (1920 x 1080), a private
// session bus with a stand-in status-icon host owning the tray watcher's name, private data,
// settings and runtime folders, the program started in demo mode, its threads' CPU times and
// its resident memory, and the devices' settings documents edited before a start.
#pragma once

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace velmora::bench {

namespace fs = std::filesystem;

constexpr int kFirstPaintTimeoutMs = 20000;

inline double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Starts argv with extra environment entries and stdout/stderr sent to outputPath (empty:
// inherited); keepFd stays open in the child. Everything the child needs is made before the
// fork, since the bench has threads of its own (GDBus). The child's pid, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& outputPath = {},
                   int keepFd = -1) {
  // The extra entries come first: a name's first entry is the one getenv finds.
  std::vector<std::string> entries = environment;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  std::vector<char*> envp, args;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!outputPath.empty()) {
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
  }
  if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
  execvpe(args[0], args.data(), envp.data());
  _exit(127);
}

// Reads the first line a child writes to the pipe (its display number or bus address).
inline std::string ReadLine(int fd, int timeoutMs) {
  std::string line;
  pollfd watch{.fd = fd, .events = POLLIN, .revents = 0};
  char c = 0;
  while (poll(&watch, 1, timeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    SleepMs(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A helper whose first output line it needs: Xvfb's display number, dbus-daemon's address.
struct Helper {
  pid_t pid = -1;
  std::string line;
};

inline Helper StartWithReport(std::vector<std::string> argv, const std::string& option) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  argv.push_back(option + std::to_string(fds[1]));
  Helper helper;
  helper.pid = Spawn(argv, {}, "/dev/null", fds[1]);
  close(fds[1]);
  helper.line = ReadLine(fds[0], 10000);
  close(fds[0]);
  return helper;
}

inline std::string RunOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The program's first paint time from its stderr file, once it is there.
inline std::optional<double> WaitFirstPaint(const std::string& logPath, pid_t pid) {
  for (int waited = 0; waited < kFirstPaintTimeoutMs; waited += 2) {
    std::ifstream log(logPath);
    std::string line;
    while (std::getline(log, line)) {
      if (line.rfind("first paint: ", 0) == 0) return std::stod(line.substr(13));
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
    SleepMs(2);
  }
  return std::nullopt;
}

struct ThreadTimes {
  std::string name;
  long long ns = 0;  // time on a CPU
};

// The thread's name from its stat file and its time on a CPU from its schedstat file, in
// nanoseconds (utime and stime count whole clock ticks of 10 ms: 0.05 % of a core over 20 s).
inline std::optional<ThreadTimes> ReadStat(const fs::path& task) {
  std::ifstream file(task / "stat"), schedstat(task / "schedstat");
  std::string text;
  long long ns = 0;
  if (!std::getline(file, text) || !(schedstat >> ns)) return std::nullopt;
  const size_t open = text.find('('), close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return std::nullopt;
  return ThreadTimes{.name = text.substr(open + 1, close - open - 1), .ns = ns};
}

inline std::map<std::string, ThreadTimes> ReadThreads(pid_t pid) {
  std::map<std::string, ThreadTimes> threads;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    if (auto times = ReadStat(entry.path())) threads[entry.path().filename().string()] = *times;
  }
  return threads;
}

inline double RssMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return -1;
}

// Sets every key (a number, such as "SelectItem") of the settings documents under folder to
// value; the number of documents changed.
inline int SetLightValue(const fs::path& folder, const std::string& key, int value) {
  const std::regex item("\"" + key + "\"\\s*:\\s*\\d+");
  int documents = 0;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".Json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string edited =
        std::regex_replace(text.str(), item, "\"" + key + "\": " + std::to_string(value));
    if (edited == text.str()) continue;
    std::ofstream(entry.path()) << edited;
    ++documents;
  }
  return documents;
}

class Bench {
 public:
  bool Start() {
    root_ = fs::temp_directory_path() / ("velmora-bench-program-" + std::to_string(getpid()));
    fs::remove_all(root_);
    for (const char* dir : {"data", "config", "runtime"}) fs::create_directories(root_ / dir);
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    xvfb_ = StartWithReport(
        {"Xvfb", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset", "-displayfd"}, "");
    if (xvfb_.line.empty()) {
      std::fprintf(stderr, "Xvfb did not start\n");
      return false;
    }
    bus_ = StartWithReport({"dbus-daemon", "--session", "--nofork"}, "--print-address=");
    if (bus_.line.empty()) {
      std::fprintf(stderr, "dbus-daemon did not start\n");
      return false;
    }
    userEnvironment_ = {"DISPLAY=:" + xvfb_.line,
                        "DBUS_SESSION_BUS_ADDRESS=" + bus_.line,
                        "XDG_DATA_HOME=" + (root_ / "data").string(),
                        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                        "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                        "GDK_BACKEND=x11",
                        "VELMORA_REPORT_FIRST_PAINT=1"};
    environment_ = userEnvironment_;
    // Desktop services a session already runs; not part of the program's cost.
    for (const char* entry : {"NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory", "GIO_USE_VFS=local"})
      environment_.emplace_back(entry);
    return OwnTrayWatcher();
  }

  ~Bench() {
    Stop(program_);
    if (watcher_ != nullptr) g_object_unref(watcher_);
    Stop(bus_.pid);
    Stop(xvfb_.pid);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // How a run is started.
  struct LaunchOptions {
    // Demo mode's simulated devices; without them the program finds none on the bench.
    bool simulate = true;
    // The environment a user's session hands over, without the entries that keep the
    // accessibility bridge, GSettings and GVfs out.
    bool userEnvironment = false;
    // Entries put before the rest, such as one of the program's settings.
    std::vector<std::string> extra;
    // Arguments after "--simulate", such as "--demo-traffic FILE".
    std::vector<std::string> arguments;
  };

  // Starts the program; the seconds from exec to its first paint, or nullopt.
  std::optional<double> Launch() { return Launch(LaunchOptions{}); }
  std::optional<double> Launch(const LaunchOptions& options) {
    const std::string log = (root_ / "program.log").string();
    fs::remove(log);  // the last run's line must not be read as this run's
    // VELMORA_BENCH_PROGRAM runs another build of the program (an earlier one, to take runs in
    // turn with it) in the same setting.
    const char* program = std::getenv("VELMORA_BENCH_PROGRAM");
    std::vector<std::string> argv{program != nullptr && *program != '\0' ? program
                                                                         : VELMORA_PROGRAM};
    if (options.simulate) argv.emplace_back("--simulate");
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = options.extra;
    const auto& base = options.userEnvironment ? userEnvironment_ : environment_;
    environment.insert(environment.end(), base.begin(), base.end());
    const double started = MonotonicSeconds();
    program_ = Spawn(argv, environment, log);
    const std::optional<double> painted = WaitFirstPaint(log, program_);
    if (!painted) {
      std::fprintf(stderr, "the program did not paint; its log:\n%s\n",
                   RunOutput("cat '" + log + "'").c_str());
      return std::nullopt;
    }
    return *painted - started;
  }
  // Starts the program once and ends it: the first run creates the user's data from the
  // default documents. False when it did not paint.
  bool WarmUp() {
    if (!Launch()) return false;
    SleepMs(1000);
    Quit();
    return true;
  }
  void Quit() {
    Stop(program_);
    program_ = -1;
  }
  pid_t Program() const { return program_; }
  // The bench's private folder (data, config and runtime folders of the program).
  const fs::path& Root() const { return root_; }
  // The environment the program runs in: its screen, bus and private folders.
  const std::vector<std::string>& Environment() const { return environment_; }

  // Clicks the main window's close button, which sits 26 layout units from its top right
  // corner; true once the window is no longer mapped.
  bool CloseToTray() {
    const std::string display = "DISPLAY=:" + xvfb_.line + " ";
    const std::string window =
        RunOutput(display + "xdotool search --onlyvisible --pid " + std::to_string(program_));
    std::istringstream ids(window);
    std::string id;
    if (!(ids >> id)) return false;
    const std::string geometry = RunOutput(display + "xdotool getwindowgeometry " + id);
    const size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos) return false;
    const int width = std::stoi(geometry.substr(at + 10));
    const double scale = width / 1000.0;
    const int x = width - static_cast<int>(26 * scale), y = static_cast<int>(26 * scale);
    std::ignore = RunOutput(display + "xdotool mousemove --window " + id + " " + std::to_string(x) +
                            " " + std::to_string(y) + " click 1");
    SleepMs(500);
    return RunOutput(display + "xdotool search --onlyvisible --pid " + std::to_string(program_))
        .empty();
  }

  fs::path DataFolder() const { return root_ / "data" / "VELMORA Q7 PRO"; }

 private:
  // Owns the status-icon watcher's name on the private bus, as a desktop tray host does.
  bool OwnTrayWatcher() {
    GError* error = nullptr;
    watcher_ = g_dbus_connection_new_for_address_sync(
        bus_.line.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (watcher_ == nullptr) {
      std::fprintf(stderr, "cannot reach the private bus: %s\n", error->message);
      g_error_free(error);
      return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        watcher_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 0u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (reply == nullptr) {
      std::fprintf(stderr, "cannot own the tray watcher's name: %s\n", error->message);
      g_error_free(error);
      return false;
    }
    g_variant_unref(reply);
    return true;
  }

  fs::path root_;
  Helper xvfb_, bus_;
  GDBusConnection* watcher_ = nullptr;
  std::vector<std::string> environment_, userEnvironment_;
  pid_t program_ = -1;
};

// The program's CPU over seconds, in percent of one core, with each busy thread's share.
struct CpuShare {
  double percent = 0.0;
  std::vector<std::pair<double, std::string>> threads;  // busiest first
};
inline CpuShare MeasureCpu(pid_t pid, int seconds) {
  const auto before = ReadThreads(pid);
  const double from = MonotonicSeconds();
  SleepMs(seconds * 1000);
  const auto after = ReadThreads(pid);
  const double span = MonotonicSeconds() - from;
  const double nsPerSecond = 1e9;
  CpuShare share;
  long long total = 0;
  for (const auto& [tid, times] : after) {
    const auto earlier = before.find(tid);
    const long long used = times.ns - (earlier == before.end() ? 0 : earlier->second.ns);
    total += used;
    if (used > 0)
      share.threads.emplace_back(100.0 * static_cast<double>(used) / nsPerSecond / span,
                                 times.name + " (" + tid + ")");
  }
  share.percent = 100.0 * static_cast<double>(total) / nsPerSecond / span;
  std::sort(share.threads.rbegin(), share.threads.rend());
  return share;
}

inline void PrintThreads(const CpuShare& share) {
  for (const auto& [percent, name] : share.threads)
    std::printf("  thread %s: %.3f %%\n", name.c_str(), percent);
}

inline const char* Verdict(bool met) { return met ? "meets" : "MISSES"; }

}  // namespace velmora::bench
