// The music lighting end to end: velmora-q7-pro --simulate really started with its capture
// program, a PulseAudio daemon of the test's own with a null output as the computer's sound, a
// tone played into it with paplay, and the simulated keyboard's traffic showing the mode-29
// frames light up; velmora-ctl's music verbs drive the keyboard's music effect and the styles.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "../program_run.h"
#include "demo_program.h"
#include "private_bus.h"
#include "pulse_daemon.h"
#include "xvfb_display.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::RunCommand;

constexpr auto kProgramStart = 90s;  // under the sanitizers, on 2 cores
const std::string kCtl = std::string("TSAN_OPTIONS=report_bugs=0 ") + VELMORA_CTL;

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(200ms);
  }
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The keyboard's streamed light frames (command 0x12) in whole lines of the traffic file from
// byte `from` on, and how many of them carry a lit LED.
struct Frames {
  int all = 0;
  int lit = 0;
};
Frames StreamedFrames(const std::string& traffic, size_t from) {
  constexpr int kStreamLightFrame = 0x12;
  constexpr size_t kDataOffset = 8;
  Frames frames;
  const size_t end = traffic.rfind('\n');
  if (end == std::string::npos || end < from) return frames;
  std::istringstream lines(traffic.substr(from, end - from));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string product, interface, pipe, hex;
    words >> product >> interface >> pipe;
    std::vector<int> bytes;
    while (words >> hex) bytes.push_back(std::stoi(hex, nullptr, 16));
    if (product != "keyboard" || bytes.size() != 64 || bytes[3] != kStreamLightFrame) continue;
    ++frames.all;
    if (std::any_of(bytes.begin() + kDataOffset, bytes.end(), [](int b) { return b != 0; }))
      ++frames.lit;
  }
  return frames;
}

Json::Value MusicStatus() {
  Json::Value status;
  Json::Reader reader;
  reader.parse(RunCommand(kCtl + " music status --json 2>/dev/null").output, status);
  return status["Music"];
}

TEST(MusicProgramTest, PlayedSoundLightsTheKeyboardAndTheVerbsDriveTheMusicLighting) {
  ASSERT_TRUE(testing::EnsureDisplay()) << "no Xvfb";
  test_support::DemoProgram program("/tmp/velmora-music.XXXXXX");
  const fs::path root = program.Root();
  ASSERT_FALSE(root.empty());
  audio_record::testing::PulseDaemon pulse(root.string());
  if (!pulse.Running()) GTEST_SKIP() << "no PulseAudio daemon could be started on this machine";
  // The program and the capture program it starts play to and record from the test's daemon.
  platform::testing::ScopedEnvironment server("PULSE_SERVER", pulse.Server().c_str());
  const fs::path traffic = root / "traffic";
  ASSERT_TRUE(program.Start(VELMORA_PROGRAM, {"--demo-traffic", traffic.string()}));

  ASSERT_TRUE(WaitUntil([] { return RunCommand(kCtl + " music on 2>/dev/null").exitCode == 0; },
                        kProgramStart))
      << ReadFile(root / "program.log");
  EXPECT_TRUE(MusicStatus()["MusicMode"].asBool());
  ASSERT_TRUE(WaitUntil([] { return MusicStatus()["CaptureProgram"].asBool(); }, 30s))
      << "the capture program was not found";
  // Silence: the music effect streams dark frames.
  ASSERT_TRUE(WaitUntil([&] { return StreamedFrames(ReadFile(traffic), 0).all > 50; }, 30s));
  const size_t mark = ReadFile(traffic).rfind('\n') + 1;

  const std::string tone = (root / "tone.wav").string();
  ASSERT_EQ(RunCommand("sox -n -r 48000 -c 2 " + tone + " synth 1.5 sine 1000 vol 0.5").exitCode,
            0);
  ASSERT_EQ(
      RunCommand("PULSE_SERVER=" + pulse.Server() + " paplay --latency-msec=20 " + tone).exitCode,
      0);
  const Frames played = StreamedFrames(ReadFile(traffic), mark);
  EXPECT_GT(played.lit, 10) << played.all << " frames while the tone played";

  // A style chosen and its levels set: saved as the style window saves them.
  struct Line {
    std::string line;
    int exitCode;
  };
  const Line lines[] = {
      {"music style 2 --levels 3,0,7", 0},  {"music style 4", 2}, {"music style 1 --levels 3,0", 2},
      {"music style 1 --levels 1,2,10", 2}, {"music maybe", 2},   {"music style 2 --json", 0}};
  for (const Line& l : lines)
    EXPECT_EQ(RunCommand(kCtl + " " + l.line + " 2>/dev/null").exitCode, l.exitCode) << l.line;
  Json::Value saved;
  Json::Reader reader;
  ASSERT_TRUE(reader.parse(ReadFile(root / "data" / "VELMORA Q7 PRO" / "AudioFile.json"), saved));
  const Json::Value& info = saved["Device"]["AudioLightInfo"];
  EXPECT_EQ(info["nAudioStyle"].asInt(), 2);
  EXPECT_EQ(
      info["nStyleR2"].asInt() * 100 + info["nStyleG2"].asInt() * 10 + info["nStyleB2"].asInt(),
      307);
  EXPECT_EQ(MusicStatus()["Style"].asUInt(), 2u);

  EXPECT_EQ(RunCommand(kCtl + " music off").exitCode, 0);
  EXPECT_FALSE(MusicStatus()["MusicMode"].asBool());

  // The program's end ends the capture program: its lock is free again.
  EXPECT_TRUE(program.Stop()) << ReadFile(root / "program.log");
  const std::string lock =
      (root / "runtime" / "VELMORA Q7 PRO" / "VELMORA Q7 PROAudioRecord.lock").string();
  EXPECT_TRUE(
      WaitUntil([&] { return RunCommand("flock -n '" + lock + "' true").exitCode == 0; }, 10s));
}

}  // namespace
}  // namespace velmora::app
