// Runs velmora-update-server (or its proxy) as a child process on a free loopback port.
#pragma once

#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/json_text.h"

extern char** environ;

namespace velmora::update::testing {

// Starts the program with the arguments and reads the port from its "listening on" line;
// port() is 0 when it did not start. The process is ended when the object goes.
class ServerProcess {
 public:
  ServerProcess(const std::string& logPath, std::vector<std::string> args) : log_(logPath) {
    args.insert(args.begin(), {VELMORA_UPDATE_SERVER, "--log", logPath});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    port_ = ReadPort(out[0]);
    ::close(out[0]);
  }
  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }

  // The requests logged so far, one JSON object each.
  std::vector<Json::Value> Requests() const {
    std::vector<Json::Value> requests;
    std::ifstream file(log_);
    for (std::string line; std::getline(file, line);) {
      Json::Value request;
      if (platform::ParseJsonText(line, request)) requests.push_back(request);
    }
    return requests;
  }

 private:
  static int ReadPort(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    const size_t colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
  }

  std::string log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace velmora::update::testing
