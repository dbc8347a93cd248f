// velmora-ctl key-capture and macro record against the real program (velmora-q7-pro --simulate)
// on a private Xvfb and session bus, with keys typed by xdotool: the name and codes of the key
// pressed anywhere on the screen, the refused arguments, the keys and pause of a recorded macro,
// and a program killed during a capture, after which the desktop has its keyboard again.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "../program_run.h"
#include "demo_program.h"
#include "xvfb_display.h"

// Xlib's macros come after GoogleTest, which uses those words.
#include <X11/Xlib.h>

namespace velmora::app {
namespace {

using test_support::ProgramRun;
using test_support::RunCommand;
using namespace std::chrono_literals;

const std::string kCtl = std::string("TSAN_OPTIONS=report_bugs=0 ") + VELMORA_CTL;

// The program in demo mode with folders of its own, up once it owns its bus name.
class RunningProgram {
 public:
  RunningProgram() {
    up_ = program_.Start(VELMORA_PROGRAM) &&
          RunCommand("gdbus wait --session --timeout 120 io.github.velmora.Q7Pro").exitCode == 0;
  }
  bool Up() const { return up_; }
  void Kill() { program_.Kill(); }

 private:
  test_support::DemoProgram program_{"/tmp/velmora-keycap.XXXXXX"};
  bool up_ = false;
};

// Runs key-capture and types the key until it has been taken (the capture starts a moment
// after the command).
ProgramRun CaptureTyping(const std::string& key, const std::string& options) {
  std::future<ProgramRun> run = std::async(std::launch::async, [&options] {
    return RunCommand(kCtl + " key-capture " + options + " 2>&1");
  });
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (run.wait_for(1500ms) == std::future_status::ready) break;
    std::ignore = RunCommand("xdotool key " + key);
  }
  return run.get();
}

class KeyCaptureProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(testing::EnsureDisplay()) << "no Xvfb";
    program_ = new RunningProgram;
    ASSERT_TRUE(program_->Up()) << "the program did not take its bus name";
  }
  static void TearDownTestSuite() {
    delete program_;
    program_ = nullptr;
  }
  static inline RunningProgram* program_ = nullptr;
};

TEST_F(KeyCaptureProgramTest, NamesTheKeyPressedAnywhereOnTheScreen) {
  struct Case {
    const char* key;  // as xdotool names it
    const char* json;
  };
  const Case cases[] = {
      {"a", "{\"vk\": 65, \"scan\": 30, \"extended\": false, \"name\": \"A\"}\n"},
      {"KP_Enter", "{\"vk\": 13, \"scan\": 28, \"extended\": true, \"name\": \"Num Enter\"}\n"},
      {"KP_Divide", "{\"vk\": 111, \"scan\": 53, \"extended\": true, \"name\": \"Num /\"}\n"},
      {"Delete", "{\"vk\": 46, \"scan\": 83, \"extended\": true, \"name\": \"Delete\"}\n"},
      {"Right", "{\"vk\": 39, \"scan\": 77, \"extended\": true, \"name\": \"Right\"}\n"},
      {"F12", "{\"vk\": 123, \"scan\": 88, \"extended\": false, \"name\": \"F12\"}\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = CaptureTyping(c.key, "--timeout 60 --json");
    EXPECT_EQ(run.exitCode, 0) << c.key << ": " << run.output;
    EXPECT_EQ(run.output, c.json) << c.key;
  }
  const ProgramRun text = CaptureTyping("Escape", "--timeout 60");
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_NE(text.output.find("Name      Esc\nVK        0x1B\nScan      0x01\nExtended  no\n"),
            std::string::npos)
      << text.output;
}

TEST_F(KeyCaptureProgramTest, RefusedArgumentsEndWithTwoAndNoKeyWithOne) {
  for (const char* options : {"--timeout 0", "--timeout 601", "--timeout soon", "--timeout", "now",
                              "--timeout 5 --timeout 6"}) {
    const ProgramRun run = RunCommand(kCtl + " key-capture " + options + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 2) << options;
  }
  const ProgramRun quiet = RunCommand(kCtl + " key-capture --timeout 1 2>&1");
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_NE(quiet.output.find("velmora-ctl: TimedOut: no key was pressed within 1000 ms"),
            std::string::npos)
      << quiet.output;
}

// Whether another program could take the keyboard now (nobody holds it).
bool KeyboardFree(Display* display) {
  const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return result == GrabSuccess;
}

// velmora-ctl macro record: the keys typed on the screen while the recording holds the keyboard
// become the new macro's rows, each held key one down and one up row, and the pause between
// pressing and releasing "a" is the down row's delay.
TEST_F(KeyCaptureProgramTest, MacroRecordTakesTheTypedKeysWithTheirPause) {
  // The keyboard appears on the bus a moment after the program.
  bool listed = false;
  for (int i = 0; i < 60 && !listed; ++i) {
    listed = RunCommand(kCtl + " macro list keyboard 2>/dev/null").exitCode == 0;
    if (!listed) std::this_thread::sleep_for(500ms);
  }
  ASSERT_TRUE(listed) << "the program shows no keyboard";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  std::future<ProgramRun> recording = std::async(std::launch::async, [] {
    return RunCommand(kCtl + " macro record keyboard typed --for 6 --time real --json");
  });
  bool held = false;
  for (int i = 0; i < 300 && !held; ++i) {
    held = !KeyboardFree(display);
    if (!held) std::this_thread::sleep_for(20ms);
  }
  XCloseDisplay(display);
  ASSERT_TRUE(held) << "the recording never held the keyboard";
  std::ignore = RunCommand("xdotool keydown a sleep 0.3 keyup a key b");
  const ProgramRun run = recording.get();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Json::Value shown;
  Json::Reader reader;
  ASSERT_TRUE(reader.parse(run.output, shown)) << run.output;
  const Json::Value& events = shown[0]["Events"];
  ASSERT_EQ(events.size(), 4u) << run.output;
  const struct {
    const char* action;
    int button;
  } rows[] = {{"down", 4}, {"up", 4}, {"down", 5}, {"up", 5}};
  for (Json::ArrayIndex i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i]["Action"].asString(), rows[i].action) << i;
    EXPECT_EQ(events[i]["Button"].asInt(), rows[i].button) << i;
    EXPECT_EQ(events[i]["Type"].asInt(), 10) << i;
  }
  // About 300 ms: on busy cores one event may reach the program late. How exactly the pause is
  // kept is measured by bench/macros.
  const int pause = std::stoi(events[0]["Delay"].asString());
  EXPECT_GE(pause, 200) << run.output;
  EXPECT_LE(pause, 800) << run.output;
  EXPECT_EQ(events[3]["Delay"].asString(), "0");
}

// The program killed while velmora-ctl waits for a key: the keyboard is free again at once.
TEST(KeyCaptureKilledProgram, TheDesktopKeepsItsKeyboard) {
  ASSERT_TRUE(testing::EnsureDisplay()) << "no Xvfb";
  RunningProgram program;
  ASSERT_TRUE(program.Up());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(KeyboardFree(display));
  std::future<ProgramRun> waiting = std::async(
      std::launch::async, [] { return RunCommand(kCtl + " key-capture --timeout 120 2>&1"); });
  bool held = false;
  for (int i = 0; i < 300 && !held; ++i) {
    held = !KeyboardFree(display);
    if (!held) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(held) << "the capture never held the keyboard";
  program.Kill();
  const ProgramRun ended = waiting.get();
  EXPECT_EQ(ended.exitCode, 1) << ended.output;
  bool free = false;
  for (int i = 0; i < 20 && !free; ++i) {
    free = KeyboardFree(display);
    if (!free) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(free) << "the grab outlived the program";
  XCloseDisplay(display);
}

}  // namespace
}  // namespace velmora::app
