// A PipeWire daemon of its own for the tests and benchmarks of the headset's filter chains: it
// runs in a private runtime folder with a null sink "velmora_test_sink", and pw-dump reads
// back the nodes' controls.
#pragma once

#include <fcntl.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "pipewire_effects.h"

extern char** environ;

namespace velmora::osconf::testing {

using namespace std::chrono_literals;

constexpr const char* kDaemonConfig = R"(
context.properties = { support.dbus = false core.daemon = true core.name = pipewire-0 }
context.spa-libs = { audio.convert.* = audioconvert/libspa-audioconvert
                     audio.adapt = audioconvert/libspa-audioconvert
                     support.* = support/libspa-support }
context.modules = [
  { name = libpipewire-module-protocol-native }
  { name = libpipewire-module-client-node }
  { name = libpipewire-module-adapter }
  { name = libpipewire-module-metadata }
  { name = libpipewire-module-access }
  { name = libpipewire-module-spa-node-factory }
]
context.objects = [
  { factory = spa-node-factory args = { factory.name = support.node.driver
      node.name = Dummy-Driver priority.driver = 8000 } }
  { factory = adapter args = { factory.name = support.null-audio-sink
      node.name = velmora_test_sink media.class = Audio/Sink audio.position = [ FL FR ] } }
]
)";

inline bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What pw-dump lists now; null when it lists nothing readable.
inline Json::Value PipeWireDump() {
  std::string text;
  if (FILE* pipe = popen("pw-dump 2>/dev/null", "r")) {
    char chunk[4096];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
    pclose(pipe);
  }
  Json::Value dump;
  std::istringstream in(text);
  if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, nullptr)) return {};
  return dump;
}

// The "params" pairs of the node's Props, as name → number; empty while the node is missing.
inline std::map<std::string, double> NodeParams(const std::string& node) {
  std::map<std::string, double> params;
  const Json::Value dump = PipeWireDump();
  for (const auto& object : dump) {
    const Json::Value& info = object["info"];
    if (!info.isObject() || info["props"]["node.name"].asString() != node) continue;
    for (const auto& props : info["params"]["Props"]) {
      const Json::Value& list = props["params"];
      for (Json::ArrayIndex i = 0; i + 1 < list.size(); i += 2) {
        if (list[i].isString() && list[i + 1].isNumeric()) {
          params[list[i].asString()] = list[i + 1].asDouble();
        }
      }
    }
  }
  return params;
}

// Waits (at most two seconds) until the node shows `name` at `value`.
inline bool ShowsParam(const std::string& node, const std::string& name, double value) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    const auto params = NodeParams(node);
    const auto found = params.find(name);
    if (found != params.end() && std::abs(found->second - value) < 1e-3) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// A text property of the node; empty while the node or the property is missing.
inline std::string NodeProperty(const std::string& node, const std::string& key) {
  const Json::Value dump = PipeWireDump();
  for (const auto& object : dump) {
    const Json::Value& props = object["info"]["props"];
    if (props.isObject() && props["node.name"].asString() == node && props[key].isString()) {
      return props[key].asString();
    }
  }
  return "";
}

// The daemon: Start() points this process's XDG_RUNTIME_DIR at its folder and waits for its
// socket; the destructor ends it and removes the folder.
class PrivatePipeWireDaemon {
 public:
  // Empty when the daemon runs, else why not.
  std::string Start() {
    if (!OnPath("pipewire") || !OnPath("pw-dump") || !OnPath("pw-cli")) {
      return "PipeWire's programs are not installed";
    }
    runtime_ = std::filesystem::temp_directory_path() / ("osconf-pw-" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime_);
    std::ofstream(runtime_ / "daemon.conf") << kDaemonConfig;
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    unsetenv("PIPEWIRE_RUNTIME_DIR");
    unsetenv("PIPEWIRE_REMOTE");
    const std::string config = (runtime_ / "daemon.conf").string();
    char* argv[] = {const_cast<char*>("pipewire"), const_cast<char*>("-c"),
                    const_cast<char*>(config.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&daemon_, "pipewire", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "pipewire could not be started";
    for (int attempt = 0; attempt < 40 && !PipeWireRuns(); ++attempt) {
      std::this_thread::sleep_for(25ms);
    }
    return PipeWireRuns() ? "" : "pipewire did not open its socket";
  }
  ~PrivatePipeWireDaemon() {
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
  }

 private:
  std::filesystem::path runtime_;
  pid_t daemon_ = 0;
};

}  // namespace velmora::osconf::testing
