// The real program in demo mode (velmora-q7-pro --simulate) for the tests that drive it from
// outside: started with data, configuration and runtime folders of its own under a short
// private root (the runtime folder holds sockets), its output kept in root/program.log.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::test_support {

class DemoProgram {
 public:
  // Makes the root from a mkdtemp template ("/tmp/velmora-ctl.XXXXXX") with its folders.
  explicit DemoProgram(std::string rootTemplate) {
    if (mkdtemp(rootTemplate.data()) == nullptr) return;
    root_ = rootTemplate;
    for (const char* dir : {"data", "config", "runtime"})
      std::filesystem::create_directories(root_ / dir);
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
  }
  ~DemoProgram() {
    std::ignore = Stop();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  DemoProgram(const DemoProgram&) = delete;
  DemoProgram& operator=(const DemoProgram&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  pid_t Pid() const { return pid_; }

  // Starts program --simulate with the arguments given; false when it could not be started.
  // Everything the child needs is made before the fork: the test may have GDBus threads.
  bool Start(const std::string& program, const std::vector<std::string>& arguments = {}) {
    if (root_.empty() || pid_ > 0) return false;
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + (root_ / "data").string(),
                                            "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                                            "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                                            "GDK_BACKEND=x11",
                                            "NO_AT_BRIDGE=1",
                                            "TSAN_OPTIONS=report_bugs=0"};
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program, "--simulate"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int log = open((root_ / "program.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log < 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(log);
    return pid_ > 0;
  }

  // Ends the program with SIGTERM; true when it ended cleanly (exit code 0) or was not running.
  [[nodiscard]] bool Stop() {
    if (pid_ <= 0) return true;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Ends it at once, as a crash would.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  std::filesystem::path root_;
  pid_t pid_ = -1;
};

}  // namespace velmora::test_support
