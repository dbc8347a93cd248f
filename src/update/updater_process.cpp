/*
 * Builds the updater's download arguments, finds a program on PATH the way a shell does, and
 * starts a process with posix_spawn in a given folder. Each started child gets a detached thread
 * that waits for it and then sets the shared reaped flag, which Running and Terminate read. State
 * is held by shared_ptr, so the thread can outlive its SpawnedProcess.
 */
#include "update/updater_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/debug_output.h"
#include "platform/paths.h"

// The parent's environment, passed unchanged to the child.
extern char** environ;

namespace velmora::update {

std::vector<std::string> UpdaterDownloadArguments(const std::string& url, const std::string& output,
                                                  const std::string& sha256) {
  std::vector<std::string> arguments = {"download", "--url", url, "--output", output};
  // With an empty digest the --sha256 pair is left out.
  if (!sha256.empty()) arguments.insert(arguments.end(), {"--sha256", sha256});
  return arguments;
}

std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  // Without PATH, the search uses /usr/bin and /bin.
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  // The <= also visits the part after a trailing ':'. An empty part means the current folder, so
  // "/usr/bin:" tries /usr/bin and then ./program.
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = platform::JoinPath(folder.empty() ? "." : folder, program);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

SpawnedProcess::SpawnedProcess(const std::string& path, const std::vector<std::string>& arguments,
                               const std::string& workingDir) {
  // argv[0] is the path itself; the pointers stay valid because path and arguments outlive the
  // posix_spawn call.
  std::vector<char*> argv = {const_cast<char*>(path.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  pid_t child = 0;
  const int error = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    platform::DebugOutputF("cannot start %s (%d)", path.c_str(), error);
    return;
  }
  pid_ = child;
  // The lambda copies child and the shared State, not this, so it stays valid after the object is
  // destroyed. waitpid is retried when a signal interrupts it.
  std::thread([child, state = state_] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    state->reaped = true;
  }).detach();
}

void SpawnedProcess::Terminate() {
  // The pid stays ours until the reaping thread has waited for it.
  if (Running()) ::kill(pid_, SIGTERM);
}

}  // namespace velmora::update
