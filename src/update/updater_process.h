// Starting velmora-updater, the program beside the main executable that downloads an update
// (and takes over a running update), and ending it again.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace velmora::update {

inline constexpr const char* kUpdaterProgram = "velmora-updater";
// The argument the hand-over start passes.
inline constexpr const char* kUpdaterHandOverArgument = "On the upgrade";

// The arguments of a download: download --url URL --output PATH [--sha256 HEX].
std::vector<std::string> UpdaterDownloadArguments(const std::string& url, const std::string& output,
                                                  const std::string& sha256);

// The program's full path when it names one (holds a '/'), else the first executable of that
// name on the PATH; empty when there is none.
std::string FindProgram(const std::string& program);

// A started program, reaped by a thread of its own so that it never lingers as a zombie.
class SpawnedProcess {
 public:
  // Starts the program at path with the arguments in workingDir; a process that could not be
  // started is not Started().
  SpawnedProcess(const std::string& path, const std::vector<std::string>& arguments,
                 const std::string& workingDir);
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() const { return Started() && !state_->reaped.load(); }
  // Asks a running process to end (SIGTERM); it is reaped by its thread.
  void Terminate();

 private:
  struct State {
    std::atomic<bool> reaped{false};
  };
  pid_t pid_ = -1;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace velmora::update
