// A PulseAudio daemon of the test's own with a null output, started on a socket in a folder of
// the test; a sound played into it with paplay reaches whoever records its output's monitor.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace velmora::audio_record::testing {

class PulseDaemon {
 public:
  explicit PulseDaemon(const std::string& folder) : folder_(folder) {
    socket_ = folder + "/pulse-native";
    if (::access("/usr/bin/pulseaudio", X_OK) != 0) return;
    const std::string command =
        "HOME=" + folder + " PULSE_RUNTIME_PATH=" + folder +
        " pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no"
        " -L 'module-null-sink sink_name=velmora_test'"
        " -L 'module-native-protocol-unix auth-anonymous=1 socket=" +
        socket_ + "' >" + folder + "/pulse.log 2>&1 & echo $! > " + folder + "/pulse.pid";
    if (std::system(command.c_str()) != 0) return;
    for (int i = 0; i < 100 && ::access(socket_.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream(folder + "/pulse.pid") >> pid_;
  }
  ~PulseDaemon() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      for (int i = 0; i < 100 && ::kill(pid_, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool Running() const { return pid_ > 0 && ::access(socket_.c_str(), F_OK) == 0; }
  std::string Server() const { return "unix:" + socket_; }

 private:
  std::string folder_;
  std::string socket_;
  pid_t pid_ = -1;
};

}  // namespace velmora::audio_record::testing
