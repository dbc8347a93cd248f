// Runs velmora-audio-record as a child process, its output into files of a scratch folder.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

// The parent's environment is read from here and copied to the child, minus any names that are
// overridden.
extern char** environ;

namespace velmora::audio_record::testing {

// Each instance writes to out-N and out-N.err in the folder. N comes from the shared count_, so
// several processes in one folder never share files.
class CaptureProcess {
 public:
  // Starts the program with the arguments and the test's environment changed by `environment`.
  CaptureProcess(const std::string& folder, std::vector<std::string> args,
                 const std::map<std::string, std::string>& environment = {})
      : out_(folder + "/out-" + std::to_string(++count_)), err_(out_ + ".err") {
    // The program path is argv[0] and also the path given to posix_spawn, which does no PATH
    // search.
    args.insert(args.begin(), VELMORA_AUDIO_RECORD);
    std::vector<char*> argv;
    // argv points into the strings of args, which stay alive until the spawn below.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      // Drops parent entries whose name is overridden. For example, {XDG_RUNTIME_DIR: folder}
      // removes the inherited XDG_RUNTIME_DIR, so the child sees only the new value.
      if (!environment.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [name, value] : environment) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Each file is truncated when the child starts, so Output and ErrorOutput hold only this run's
    // text.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // When the spawn fails, pid_ is -1. Signal, Wait and the destructor then do nothing, and Wait
    // returns -1.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // A child still running is killed and reaped, so a failed test leaves no process behind.
  ~CaptureProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  CaptureProcess(const CaptureProcess&) = delete;
  CaptureProcess& operator=(const CaptureProcess&) = delete;

  void Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  // The exit code once it ended within `limit`; -1 when it did not end by itself in time
  // (it is killed then) or was ended by a signal.
  int Wait(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // WNOHANG returns 0 while the child runs, so this loop polls every 20 ms until the child ends
    // or the limit passes.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Clearing pid_ after reaping keeps the destructor from signalling a pid that is no longer
    // this child's.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Output() const { return Read(out_); }
  std::string ErrorOutput() const { return Read(err_); }

 private:
  // A missing file reads as an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  static inline int count_ = 0;
  std::string out_;
  std::string err_;
  pid_t pid_ = -1;
};

}  // namespace velmora::audio_record::testing
