// The equaliser and voice-changer chains on a real PipeWire daemon that the test starts in a
// private runtime folder with a null sink; pw-dump shows the chains' nodes and controls.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "conf_library.h"
#include "fake_endpoint_set.h"
#include "pipewire_effects.h"

extern char** environ;

namespace velmora::osconf {
namespace {

using namespace std::chrono_literals;
using platform::kOsConfOk;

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

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The "params" pairs of the node's Props, as name → number; empty while the node is missing.
std::map<std::string, double> NodeParams(const std::string& node) {
  std::map<std::string, double> params;
  std::string text;
  if (FILE* pipe = popen("pw-dump 2>/dev/null", "r")) {
    char chunk[4096];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
    pclose(pipe);
  }
  Json::Value dump;
  std::istringstream in(text);
  if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, nullptr)) return params;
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
bool ShowsParam(const std::string& node, const std::string& name, double value) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    const auto params = NodeParams(node);
    const auto found = params.find(name);
    if (found != params.end() && std::abs(found->second - value) < 1e-3) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

class PipeWireChain : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("pipewire") || !OnPath("pw-dump") || !OnPath("pw-cli")) {
      GTEST_SKIP() << "PipeWire's programs are not installed";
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
    ASSERT_EQ(posix_spawnp(&daemon_, "pipewire", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    for (int attempt = 0; attempt < 40 && !PipeWireRuns(); ++attempt) {
      std::this_thread::sleep_for(25ms);
    }
    ASSERT_TRUE(PipeWireRuns());
    auto set = ParseFakeEndpointSet("headset;sink=velmora_test_sink");
    ASSERT_TRUE(set);
    library_.UseForTest(std::move(*set), MakeSoundEffects("velmora_test_sink", ""));
  }
  void TearDown() override {
    library_.UseForTest(EndpointSet{}, nullptr);  // ends the chains first
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
    std::filesystem::remove_all(runtime_);
  }
  int32_t Write(int32_t id, const char16_t* name, int32_t data) {
    unsigned char bytes[platform::kOsConfBufferBytes] = {};
    std::memcpy(bytes, &data, sizeof data);
    void* value = bytes;
    return library_.PropertyControl(OsConfEndpoint{id, 0, 0, 0}, name, &value, nullptr,
                                    platform::kOsConfWrite);
  }

  std::filesystem::path runtime_;
  pid_t daemon_ = 0;
  ConfLibrary library_;
};

TEST_F(PipeWireChain, TheEqualiserChainCarriesTheBandsAndFollowsAChange) {
  constexpr int32_t kRender = 1;
  ASSERT_EQ(Write(kRender, u"EQ_Slider3", 6), kOsConfOk);
  ASSERT_EQ(Write(kRender, u"Enable_EQ_GFX", 1), kOsConfOk);
  EXPECT_TRUE(ShowsParam(kEqualiserNode, "band3:Gain", 6));
  EXPECT_TRUE(ShowsParam(kEqualiserNode, "band10:Freq", 16000));
  ASSERT_EQ(Write(kRender, u"EQ_Slider3", -4), kOsConfOk);  // the running chain follows
  EXPECT_TRUE(ShowsParam(kEqualiserNode, "band3:Gain", -4));
  ASSERT_EQ(Write(kRender, u"Enable_EQ_GFX", 0), kOsConfOk);
  EXPECT_TRUE(NodeParams(kEqualiserNode).empty());
}

TEST_F(PipeWireChain, TheVoiceChainShiftsThePitchOfThePreset) {
  if (!std::filesystem::exists("/usr/lib/ladspa/pitch_scale_1193.so")) {
    GTEST_SKIP() << "the pitch-shifting LADSPA plugin (swh-plugins) is not installed";
  }
  constexpr int32_t kCapture = 2;
  ASSERT_EQ(Write(kCapture, u"MagicVoice_Selection", 1), kOsConfOk);
  ASSERT_EQ(Write(kCapture, u"Enable_MAGICVOICE", 1), kOsConfOk);
  EXPECT_TRUE(ShowsParam(kVoiceNode, "pitch:Pitch co-efficient", 1.5));
  ASSERT_EQ(Write(kCapture, u"MagicVoice_Selection", 3), kOsConfOk);
  EXPECT_TRUE(ShowsParam(kVoiceNode, "pitch:Pitch co-efficient", 0.55));
}

}  // namespace
}  // namespace velmora::osconf
