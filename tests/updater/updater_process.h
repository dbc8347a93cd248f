// Runs velmora-updater as a child process, as the settings window starts it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

// environ is this process's environment, copied into the child's in the constructor.
extern char** environ;

namespace velmora::updater::testing {

struct UpdaterResult {
  int exitCode = -1;  // -1: it did not end by itself
  std::string output;
  std::string errorOutput;
};

class UpdaterProcess {
 public:
  // Starts the updater with the arguments, the test's environment changed by `environment`
  // (an empty value removes the variable) and, when given, another working folder.
  UpdaterProcess(std::vector<std::string> args,
                 const std::map<std::string, std::string>& environment = {},
                 const std::string& workFolder = {}) {
    // VELMORA_UPDATER becomes argv[0], which posix_spawn also uses as the file to run. It must
    // therefore be a path, because posix_spawn does not search PATH.
    args.insert(args.begin(), VELMORA_UPDATER);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until posix_spawn returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      // Inherited variables named in `environment` are dropped, and the loop below adds back only
      // those with a non-empty value.
      if (!environment.count(entry.substr(0, entry.find('=')))) env_.push_back(entry);
    }
    for (const auto& [name, value] : environment) {
      if (!value.empty()) env_.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2], err[2];
    // If the pipes cannot be made, pid_ and both descriptors stay -1, and Wait then returns exit
    // code -1 with empty output.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    // A failed spawn leaves pid_ at -1, and the write ends are still closed below, so the reads
    // end at once.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  // A child that Wait did not reap is killed and waited for, so none outlives the object.
  ~UpdaterProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }
  UpdaterProcess(const UpdaterProcess&) = delete;
  UpdaterProcess& operator=(const UpdaterProcess&) = delete;

  // After Wait this does nothing, since Wait sets pid_ to -1.
  void Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  // Reads its output to the end and waits for it.
  UpdaterResult Wait() {
    UpdaterResult result;
    // Standard output is read to end of file first, then standard error, and only then is the
    // child reaped.
    result.output = ReadAll(out_);
    result.errorOutput = ReadAll(err_);
    int status = 0;
    // exitCode stays -1 when the child ended by a signal.
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status))
      result.exitCode = WEXITSTATUS(status);
    // With pid_ reset, the destructor neither kills nor waits again.
    pid_ = -1;
    return result;
  }

 private:
  static std::string ReadAll(int fd) {
    std::string text;
    char block[4096];
    // The loop ends when read returns 0 at end of file or -1 on error.
    for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;)
      text.append(block, static_cast<size_t>(n));
    return text;
  }

  // env_ owns the strings that envp points into during the spawn.
  std::vector<std::string> env_;
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

}  // namespace velmora::updater::testing
