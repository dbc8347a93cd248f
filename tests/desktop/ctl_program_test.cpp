// velmora-ctl against the real program: velmora-q7-pro --simulate, really started on a private
// Xvfb screen and a private session bus, driven by the real velmora-ctl binary. The demo
// unplugs and plugs the mouse pad from a hot-plug script and copies every report its simulated
// devices receive to a file, so the test sees the objects come and go and the bytes a change
// sends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/json.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../program_run.h"
#include "demo_program.h"
#include "signal_recorder.h"
#include "xvfb_display.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;
using test_support::ProgramRun;
using test_support::RunCommand;

constexpr char kDevices[] = "/io/github/velmora/Q7Pro/devices/";
// The mouse pad goes two seconds after the window is up and comes back five seconds later:
// time enough to list the devices in between.
constexpr char kScript[] =
    "# the mouse pad, away for a while\n2000 unplug mouse pad\n7000 plug mouse-pad\n";
constexpr auto kProgramStart = std::chrono::seconds(90);  // under the sanitizers, on 2 cores
constexpr auto kScriptDone = std::chrono::seconds(60);

// velmora-ctl as the tests run it (ThreadSanitizer would report GLib's own worker thread).
const std::string kCtl = std::string("TSAN_OPTIONS=report_bugs=0 ") + VELMORA_CTL;

// The device API's signals, from whoever sends them (the program starts after the
// subscription): "InterfacesAdded <manager path> ('<object path>', ...)", "InterfacesRemoved
// ...", "PropertiesChanged <object path> <arguments>".
class ObjectSignals {
 public:
  // Waits until a signal about the device's object whose member is `member`
  // ("InterfacesRemoved", ...) has arrived, at most for the time given.
  bool WaitFor(const std::string& member, const std::string& device, std::chrono::seconds limit) {
    return recorder_.WaitForMatch(
        [&](const std::string& signal) {
          return signal.rfind(member + " ", 0) == 0 && About(signal, device);
        },
        limit);
  }
  // Waits until the device's object has been announced with the effects it read while it
  // started (as it appeared, or in a change after): from then on its lighting can be changed.
  bool WaitForReady(const std::string& device, std::chrono::seconds limit) {
    return recorder_.WaitForMatch(
        [&](const std::string& signal) {
          return (signal.rfind("InterfacesAdded ", 0) == 0 ||
                  signal.rfind("PropertiesChanged ", 0) == 0) &&
                 About(signal, device) && signal.find("'EffectNames': <'") != std::string::npos &&
                 signal.find("'EffectNames': <''>") == std::string::npos;
        },
        limit);
  }

 private:
  // Whether the signal names the device's object: as its path, or as the first argument of the
  // manager's signals.
  static bool About(const std::string& signal, const std::string& device) {
    const std::string path = std::string(kDevices) + device;
    const size_t member = signal.find(' ');
    return signal.compare(member + 1, path.size() + 1, path + " ") == 0 ||
           signal.find(" ('" + path + "'", member) == signal.find(' ', member + 1);
  }

  platform::testing::SignalRecorder recorder_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A command report a product received, from a line of the demo's traffic file.
struct Report {
  std::string product;
  std::vector<uint8_t> bytes;
};

// How much of the traffic file is whole lines: the program may be writing the next line while
// the test reads it, and a line cut short must be neither parsed nor counted as read.
size_t CompleteLines(const std::string& traffic) {
  const size_t lastBreak = traffic.rfind('\n');
  return lastBreak == std::string::npos ? 0 : lastBreak + 1;
}

// The product's reports in the traffic file from byte `from` on, without what the program sends
// all the time and changes nothing stored: the streamed light frames, and the power status reads
// and link queries of a device on its receiver.
std::vector<Report> CommandsFrom(const std::string& traffic, size_t from) {
  constexpr size_t kHeadsetLightReportSize = 17;
  constexpr uint8_t kHeadsetLightReportId = 0xFF;
  constexpr uint8_t kStreamLightFrame = 0x12;
  constexpr uint8_t kReadStatus = 0x1A;
  constexpr uint8_t kQueryLink = 0xAA;
  std::vector<Report> reports;
  const size_t end = CompleteLines(traffic);
  std::istringstream lines(traffic.substr(std::min(from, end), end - std::min(from, end)));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    Report report;
    std::string interface, pipe, hex;
    words >> report.product >> interface >> pipe;
    while (words >> hex) report.bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
    if (report.bytes.size() == 64 && report.bytes[0] == 4 &&
        (report.bytes[3] == kStreamLightFrame || report.bytes[3] == kReadStatus ||
         report.bytes[3] == kQueryLink))
      continue;
    // The headset's light frames are streamed as 17-byte output reports.
    if (report.bytes.size() == kHeadsetLightReportSize && report.bytes[0] == kHeadsetLightReportId)
      continue;
    reports.push_back(std::move(report));
  }
  return reports;
}

// The first bytes of a report in hexadecimal, for a failure message.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char digits[4];
  for (size_t i = 0; i < std::min<size_t>(bytes.size(), 8); ++i) {
    std::snprintf(digits, sizeof digits, "%02x ", bytes[i]);
    text += digits;
  }
  return text;
}

class CtlProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Start(""); }

  // Starts the program in demo mode with the hot-plug script given and waits until its
  // keyboard and mouse pad have started.
  static void Start(const std::string& script) {
    ASSERT_TRUE(testing::EnsureDisplay()) << "no Xvfb";
    // A short private folder: the program's runtime folder holds sockets.
    program_ = new test_support::DemoProgram("/tmp/velmora-ctl.XXXXXX");
    root_ = program_->Root();
    ASSERT_FALSE(root_.empty());
    std::ofstream(root_ / "script") << script;
    signals_ = new ObjectSignals;
    ASSERT_TRUE(program_->Start(VELMORA_PROGRAM, {"--demo-script", (root_ / "script").string(),
                                                  "--demo-traffic", Traffic().string()}));
    ASSERT_TRUE(signals_->WaitForReady("keyboard_1", kProgramStart))
        << "the keyboard did not start; the program's log:\n"
        << ReadFile(root_ / "program.log");
    ASSERT_TRUE(signals_->WaitForReady("pad_1", kProgramStart));
    // The mouse behind its receiver appears once its link is confirmed.
    ASSERT_TRUE(signals_->WaitForReady("mouse_1", kProgramStart));
    ASSERT_TRUE(signals_->WaitForReady("headset_1", kProgramStart));
  }

  static void TearDownTestSuite() {
    if (program_ != nullptr) {
      EXPECT_TRUE(program_->Stop()) << "the program did not end cleanly; its log:\n"
                                    << ReadFile(root_ / "program.log");
      delete program_;  // removes the root with the program's folders
      program_ = nullptr;
    }
    delete signals_;
    signals_ = nullptr;
  }

  static fs::path Traffic() { return root_ / "traffic"; }

  static ProgramRun Ctl(const std::string& line) { return RunCommand(kCtl + " " + line); }

  // The keyboard's settings document (the selected profile of its list, which the program
  // saves).
  static std::string KeyboardDocument() {
    const fs::path folder = root_ / "data" / "VELMORA Q7 PRO" / "keyboard";
    Json::Value list;
    Json::Reader reader;
    if (!reader.parse(ReadFile(folder / "ProfileList.ini"), list)) return {};
    const Json::Value& entries = list["profilelist"];
    const Json::ArrayIndex selected = list["profileselect"].asUInt();
    if (!entries.isArray() || selected >= entries.size()) return {};
    return ReadFile(folder / (entries[selected]["profileUUID"].asString() + ".Json"));
  }
  // Every document the program keeps, by path.
  static std::map<std::string, std::string> Documents() {
    std::map<std::string, std::string> documents;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "data"))
      if (entry.is_regular_file()) documents[entry.path().string()] = ReadFile(entry.path());
    return documents;
  }
  static Json::Value LightInfo() {
    Json::Value document;
    Json::Reader reader;
    if (!reader.parse(KeyboardDocument(), document)) return {};
    return document["Device"][0]["LightInfo"];
  }

  // The colour the lighting panel's colour display shows, as RRGGBB, once it shows `wanted`
  // (or what it shows after a few seconds).
  static std::string PanelColour(const std::string& wanted) {
    const std::string window = RunCommand("xdotool search --onlyvisible --pid " +
                                          std::to_string(program_->Pid()) + " | head -n1")
                                   .output;
    std::string shown;
    for (int attempt = 0; attempt < 25 && shown != wanted; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const std::string shot = (root_ / "panel.png").string();
      if (RunCommand("import -window " + window.substr(0, window.find('\n')) + " " + shot)
              .exitCode != 0)
        continue;
      // The colour display's centre, at 646,443 in the window's 96-DPI layout.
      const std::string pixel =
          RunCommand("convert " + shot +
                     " -alpha off -crop 1x1+646+443 +repage -format '%[hex:u.p{0,0}]' info:")
              .output;
      shown = pixel.substr(0, 6);
    }
    return shown;
  }

  static inline fs::path root_;
  static inline test_support::DemoProgram* program_ = nullptr;
  static inline ObjectSignals* signals_ = nullptr;
};

// The devices listed by number, family, name and connection, as velmora-ctl list prints them.
std::vector<std::string> Families(const std::string& listed) {
  std::vector<std::string> families;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string number, family;
    words >> number >> family;
    families.push_back(family);
  }
  return families;
}

// The program with a script that unplugs the mouse pad two seconds after the window is up and
// plugs it again five seconds later.
class CtlHotplugTest : public CtlProgramTest {
 protected:
  static void SetUpTestSuite() { Start(kScript); }
};

TEST_F(CtlHotplugTest, ListShowsTheDemosDevicesAndFollowsAnUnplugAndAPlug) {
  const ProgramRun started = Ctl("list");
  EXPECT_EQ(started.exitCode, 0);
  EXPECT_EQ(Families(started.output),
            (std::vector<std::string>{"headset", "keyboard", "mouse", "pad"}))
      << started.output;
  ASSERT_TRUE(signals_->WaitFor("InterfacesRemoved", "pad_1", kScriptDone))
      << "the script's unplug did not show";
  const ProgramRun unplugged = Ctl("list");
  EXPECT_EQ(unplugged.exitCode, 0);
  EXPECT_EQ(Families(unplugged.output), (std::vector<std::string>{"headset", "keyboard", "mouse"}))
      << unplugged.output;
  ASSERT_TRUE(signals_->WaitForReady("pad_2", kScriptDone)) << "the script's plug did not show";
  const ProgramRun plugged = Ctl("list");
  EXPECT_EQ(plugged.exitCode, 0);
  EXPECT_EQ(Families(plugged.output),
            (std::vector<std::string>{"headset", "keyboard", "mouse", "pad"}))
      << plugged.output;
  for (const char* path : {"keyboard_1", "pad_2"})
    EXPECT_NE(plugged.output.find(std::string(kDevices) + path), std::string::npos)
        << path << " (the keyboard kept its path, the pad plugged again has a new one)\n"
        << plugged.output;
}

// The bytes of the keyboard's parameter record as the protocol lays it out, which the
// WriteParams report carries from its data byte 8 on.
struct RecordByte {
  size_t at;
  uint8_t value;
};
constexpr size_t kRecordInPacket = 8;
constexpr uint8_t kWriteParams = 0x06;

// A lighting change through velmora-ctl: the keyboard receives the record with exactly the
// bytes the change names changed (and a valid checksum), the profile document holds it and
// the panel shows the colour.
TEST_F(CtlProgramTest, ALightingChangeReachesTheDeviceByteForByteTheDocumentAndThePanel) {
  // The record as the keyboard last received it, from a first change.
  size_t mark = CompleteLines(ReadFile(Traffic()));
  ASSERT_EQ(Ctl("lighting keyboard --brightness 2").exitCode, 0);
  const auto writeOf = [](const std::vector<Report>& reports) {
    std::vector<std::vector<uint8_t>> writes;
    for (const Report& r : reports)
      if (r.product == "keyboard" && r.bytes[3] == kWriteParams) writes.push_back(r.bytes);
    return writes;
  };
  std::vector<std::vector<uint8_t>> writes = writeOf(CommandsFrom(ReadFile(Traffic()), mark));
  ASSERT_EQ(writes.size(), 1u);
  std::vector<uint8_t> last = writes[0];
  EXPECT_EQ(last[kRecordInPacket + 2], 2) << "brightness";

  struct Case {
    std::string options;
    std::vector<RecordByte> bytes;        // record byte: 1 mode, 2 brightness, 3 4 - speed,
                                          // 4 direction, 5 colour cycle, 6-8 red, green, blue
    std::map<std::string, int> document;  // LightInfo fields
  };
  const std::vector<Case> cases = {
      {"--brightness 3 --colour 00ff00",
       {{2, 3}, {5, 0}, {6, 0x00}, {7, 0xFF}, {8, 0x00}},
       {{"Light", 3}, {"MultiColor", 0}, {"Red", 0}, {"Green", 255}, {"Blue", 0}}},
      {"--speed 1 --direction left --colour-cycle on",
       {{3, 3}, {4, 1}, {5, 1}},
       {{"Speed", 1}, {"Fx", 1}, {"MultiColor", 1}}},
      {"--colour 2040FF",
       {{5, 0}, {6, 0x20}, {7, 0x40}, {8, 0xFF}},
       {{"MultiColor", 0}, {"Red", 0x20}, {"Green", 0x40}, {"Blue", 0xFF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    mark = CompleteLines(ReadFile(Traffic()));
    ASSERT_EQ(Ctl("lighting keyboard " + c.options).exitCode, 0);
    writes = writeOf(CommandsFrom(ReadFile(Traffic()), mark));
    ASSERT_EQ(writes.size(), 1u);
    std::vector<uint8_t> expected = last;
    for (const RecordByte& b : c.bytes) expected[kRecordInPacket + b.at] = b.value;
    uint16_t sum = 0;
    for (size_t i = 3; i < expected.size(); ++i) sum = static_cast<uint16_t>(sum + expected[i]);
    expected[1] = static_cast<uint8_t>(sum & 0xFF);
    expected[2] = static_cast<uint8_t>(sum >> 8);
    EXPECT_EQ(writes[0], expected);
    last = writes[0];
    const Json::Value light = LightInfo();
    for (const auto& [field, value] : c.document) EXPECT_EQ(light[field].asInt(), value) << field;
  }
  EXPECT_EQ(PanelColour("2040FF"), "2040FF") << "the lighting panel's colour display";
}

// A key given a new function by name: the keyboard is written its key map, the key list shows
// the key remapped, and the whole key map is written again on request.
TEST_F(CtlProgramTest, AnAssignedKeyReachesTheKeyboardAndTheKeyList) {
  size_t mark = CompleteLines(ReadFile(Traffic()));
  const ProgramRun assigned = Ctl("assign keyboard CapsLock key Esc 2>&1");
  ASSERT_EQ(assigned.exitCode, 0) << assigned.output;
  const auto keyMapWrites = [](const std::vector<Report>& reports) {
    size_t writes = 0;
    for (const Report& r : reports) writes += r.product == "keyboard" && r.bytes[3] == 0x09;
    return writes;
  };
  EXPECT_GE(keyMapWrites(CommandsFrom(ReadFile(Traffic()), mark)), 1u);
  const ProgramRun keys = Ctl("keys keyboard");
  ASSERT_EQ(keys.exitCode, 0);
  EXPECT_NE(keys.output.find("* "), std::string::npos) << keys.output;
  EXPECT_NE(keys.output.find("Esc\n"), std::string::npos) << keys.output;
  mark = CompleteLines(ReadFile(Traffic()));
  ASSERT_EQ(Ctl("keymap keyboard --write").exitCode, 0);
  EXPECT_GE(keyMapWrites(CommandsFrom(ReadFile(Traffic()), mark)), 1u);
  ASSERT_EQ(Ctl("assign keyboard CapsLock default").exitCode, 0);
}

// Every refused line ends with 2 and changes nothing: no command reaches a device (the light
// frames streamed all the time aside) and the documents stay as they were.
TEST_F(CtlProgramTest, EveryRefusedArgumentChangesNothing) {
  const ProgramRun setup = Ctl("lighting keyboard --effect wave --brightness 4 2>&1");
  ASSERT_EQ(setup.exitCode, 0) << setup.output;
  const std::vector<std::string> refused = {
      "lighting keyboard --brightness 99",
      "lighting keyboard --brightness 1 --speed 9",
      "lighting keyboard --brightness -1",
      "lighting keyboard --speed fast",
      "lighting keyboard --direction up",
      "lighting keyboard --effect no-such-effect",
      "lighting keyboard --effect 200",
      "lighting keyboard --colour GG0000",
      "lighting keyboard --colour FF80",
      "lighting keyboard --colour-cycle maybe",
      "lighting keyboard --flavour 1",
      "lighting keyboard --brightness",
      "lighting headset --brightness 9",
      "lighting 9 --brightness 1",
      "lighting /io/github/velmora/Q7Pro/devices/pad_9 --brightness 1",
      "show nothing",
      "sync maybe",
      "light-control",
      "game jump 4",
      "game start 256",
      "game start four",
      "status now",
      "keys keyboard extra",
      "keys headset",
      "mic headset --level 101",
      "mic headset --level -1",
      "mic headset --mute maybe",
      "mic headset --level",
      "mic keyboard",
      "monitor headset --level 50 --mute",
      "monitor pad --level 5",
      "eq headset --preset 0",
      "eq headset --preset 13",
      "eq headset --bands 1,2,3",
      "eq headset --bands 1,2,3,4,5,6,7,8,9,21",
      "eq headset --bands 1,2,3,4,5,6,7,8,9,x",
      "eq headset --preset 2 --bands 1,2,3,4,5,6,7,8,9,10",
      "eq headset --custom no-such-equaliser",
      "eq headset --delete no-such-equaliser",
      "eq headset --save ''",
      "eq headset --save \"$(printf 'two\\nlines')\"",
      "eq headset --save " + std::string(65, 'x'),
      "voice headset --preset 5",
      "voice headset --preset 0",
      "voice headset maybe",
      "voice mouse on",
      "assign keyboard CapsLock key NoSuchKey",
      "assign keyboard NoSuchKey key A",
      "assign keyboard CapsLock teleport",
      "assign keyboard 0 swing 16 1 1",
      "assign keyboard 999 key A",
      "assign keyboard 0 macro 99",
      "assign keyboard CapsLock",
      "keymap keyboard",
      "frobnicate",
      "shoot list",
      "shoot show mouse 4",
      "shoot show mouse one",
      "shoot upload mouse 1",
      "shoot import mouse 0",
      "shoot export mouse 9 " + (root_ / "p.shoot").string(),
      "shoot import keyboard 0 " + (root_ / "p.shoot").string(),
      "shoot fire mouse",
      // Files from other people that are no pattern: the program refuses them.
      "shoot import mouse 1 " + (root_ / "not-json.shoot").string(),
      "shoot import mouse 1 " + (root_ / "three-bullets.shoot").string(),
      "shoot import mouse 1 " + (root_ / "no-such.shoot").string(),
      "profile switch keyboard no-such-profile",
      "profile delete keyboard profile1",  // the last profile stays
      "profile rename keyboard profile1 '  '",
      "profile add keyboard PROFILE1",
      "profile copy pad nothing",
      "profile export keyboard no-such-profile " + (root_ / "out.json").string(),
      "profile list",
      // Profile files from other people that are no keyboard profile: refused, nothing changes.
      "profile import keyboard " + (root_ / "not-json.shoot").string(),
      "profile import keyboard " + (root_ / "too-deep.json").string(),
      "profile import keyboard " + (root_ / "too-large.json").string(),
      "profile import keyboard " + (root_ / "mouse-profile.json").string(),
      "profile import keyboard " + (root_ / "no-such.json").string(),
  };
  std::ofstream(root_ / "too-deep.json") << std::string(200, '[') << std::string(200, ']');
  std::ofstream(root_ / "too-large.json")
      << "{\"profilename\": \"x\", \"pad\": \"" << std::string(5u << 20, 'x') << "\"}";
  std::ofstream(root_ / "mouse-profile.json")
      << R"({"profilename": "m", "profileUUID": "m", "Device": [{"DPIStages": {}}]})";
  std::ofstream(root_ / "not-json.shoot") << "bullets: 30";
  std::ofstream(root_ / "three-bullets.shoot") << "{\"Events\": [{}, {}, {}]}";
  const std::map<std::string, std::string> documentsBefore = Documents();
  ASSERT_FALSE(KeyboardDocument().empty());
  for (const std::string& line : refused) {
    const size_t mark = CompleteLines(ReadFile(Traffic()));
    const ProgramRun run = Ctl(line + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 2) << line;
    const std::vector<Report> sent = CommandsFrom(ReadFile(Traffic()), mark);
    EXPECT_TRUE(sent.empty()) << line << ": " << sent.size() << " reports, the first to "
                              << (sent.empty() ? "" : sent[0].product) << ": "
                              << (sent.empty() ? "" : Hex(sent[0].bytes));
    EXPECT_EQ(Documents(), documentsBefore) << line;
  }
}

// A pattern exported, edited and imported as another reads back as edited, and the upload
// sends the four patterns in 56-byte chunks starting with the image header.
TEST_F(CtlProgramTest, ShootingPatternsRoundTripAndReachTheMouse) {
  const std::string exported = (root_ / "exported.shoot").string();
  ProgramRun run = Ctl("shoot export mouse 2 " + exported + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Json::Value pattern;
  ASSERT_TRUE(Json::Reader().parse(ReadFile(exported), pattern));
  pattern["Events"][6 * 4 + 2]["Action"] = "down";  // bullet 4 moves 17 to the left
  pattern["Events"][6 * 4 + 2]["Button"] = 17;
  pattern["Events"][6 * 4 + 3]["Delay"] = 321;
  std::ofstream(root_ / "edited.shoot") << Json::StyledWriter().write(pattern);
  run = Ctl("shoot import mouse 1 " + (root_ / "edited.shoot").string() + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  run = Ctl("shoot show mouse 1 --json");
  ASSERT_EQ(run.exitCode, 0);
  Json::Value shown;
  ASSERT_TRUE(Json::Reader().parse(run.output, shown)) << run.output;
  EXPECT_EQ(shown[0]["bullets"][4]["x"].asInt(), -17);
  EXPECT_EQ(shown[0]["bullets"][4]["delay"].asInt(), 321);
  run = Ctl("shoot list mouse");
  EXPECT_NE(run.output.find("1  ShootData_1.Shoot   changed"), std::string::npos) << run.output;

  const size_t mark = CompleteLines(ReadFile(Traffic()));
  run = Ctl("shoot upload mouse 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  constexpr uint8_t kWriteShootData = 0x17;
  std::vector<std::vector<uint8_t>> chunks;
  for (const Report& r : CommandsFrom(ReadFile(Traffic()), mark))
    if (r.bytes.size() == 64 && r.bytes[3] == kWriteShootData) chunks.push_back(r.bytes);
  ASSERT_EQ(chunks.size(), 53u);
  EXPECT_EQ(std::vector<uint8_t>(chunks[0].begin() + 8, chunks[0].begin() + 12),
            (std::vector<uint8_t>{0xAA, 0x55, 0x68, 0x0B}));
  EXPECT_EQ(chunks.back()[4], 8);
}

// The headset's profile document: the one the program wrote last in the headset's folder.
Json::Value HeadsetDocument(const fs::path& root) {
  fs::path latest;
  fs::file_time_type latestTime{};
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root / "data" / "VELMORA Q7 PRO" / "HD", error)) {
    if (entry.path().extension() != ".Json") continue;
    if (latest.empty() || entry.last_write_time() > latestTime) {
      latest = entry.path();
      latestTime = entry.last_write_time();
    }
  }
  Json::Value document;
  if (latest.empty() || !Json::Reader().parse(ReadFile(latest), document)) return {};
  return document;
}

// The headset's sound through velmora-ctl: each value reads back, reaches the profile document,
// and the custom equalisers stop at twenty.
TEST_F(CtlProgramTest, TheHeadsetsSoundRoundTripsThroughTheProfile) {
  const auto json = [](const std::string& line) {
    const ProgramRun run = Ctl(line + " --json");
    Json::Value parsed;
    EXPECT_EQ(run.exitCode, 0) << line;
    EXPECT_TRUE(Json::Reader().parse(run.output, parsed)) << line << "\n" << run.output;
    return parsed;
  };
  struct Step {
    std::string line;
    int exitCode;
  };
  const std::vector<Step> steps = {
      {"mic headset --level 40 --mute on", 0},
      {"monitor headset --level 15 --mute off", 0},
      {"voice headset on --preset 2", 0},
      {"eq headset --bands -3,-2,-1,0,1,2,3,4,5,20", 0},
      {"eq headset --save Evening", 0},
      {"eq headset --save EVENING", 2},
      {"eq headset --preset 7", 0},
      {"eq headset --custom evening", 0},
  };
  for (const Step& step : steps) {
    const ProgramRun run = Ctl(step.line + " 2>&1");
    EXPECT_EQ(run.exitCode, step.exitCode) << step.line << "\n" << run.output;
  }
  const Json::Value mic = json("mic headset");
  EXPECT_EQ(mic["level"].asInt(), 40);
  EXPECT_TRUE(mic["muted"].asBool());
  const Json::Value monitor = json("monitor headset");
  EXPECT_EQ(monitor["level"].asInt(), 15);
  EXPECT_FALSE(monitor["muted"].asBool());
  const Json::Value voice = json("voice headset");
  EXPECT_TRUE(voice["on"].asBool());
  EXPECT_EQ(voice["preset"].asInt(), 2);
  const Json::Value eq = json("eq headset");
  EXPECT_EQ(eq["preset"].asInt(), 13);
  EXPECT_EQ(eq["custom"].asString(), "Evening");
  EXPECT_EQ(eq["bands"][9].asInt(), 20);
  EXPECT_EQ(eq["customs"].size(), 1u);

  const Json::Value document = HeadsetDocument(root_);
  const Json::Value& stages = document["Device"][0]["SystemSetStages"];
  EXPECT_EQ(stages["MicInValue"].asInt(), 40) << document;
  EXPECT_EQ(stages["MicInSelect"].asInt(), 0);
  EXPECT_EQ(stages["MicMoniterValue"].asInt(), 15);
  EXPECT_EQ(stages["MagicEnable"].asInt(), 1);
  EXPECT_EQ(stages["MagicType"].asInt(), 2);
  EXPECT_EQ(stages["EqType"].asInt(), 13);

  // Twenty custom equalisers at most: the twenty-first is refused with a message.
  for (int i = 1; i < 20; ++i) {
    ASSERT_EQ(Ctl("eq headset --save eq" + std::to_string(i)).exitCode, 0) << i;
  }
  const ProgramRun full = Ctl("eq headset --save one-too-many 2>&1");
  EXPECT_EQ(full.exitCode, 2);
  EXPECT_NE(full.output.find("20 custom equalisers already"), std::string::npos) << full.output;
  for (int i = 1; i < 20; ++i) {
    ASSERT_EQ(Ctl("eq headset --delete EQ" + std::to_string(i)).exitCode, 0) << i;
  }
  EXPECT_EQ(Ctl("eq headset --delete Evening").exitCode, 0);
  EXPECT_EQ(json("eq headset")["preset"].asInt(), 1) << "no custom equaliser left: preset 1";
}

// --json on every verb prints one document that parses.
TEST_F(CtlProgramTest, JsonOutputParses) {
  for (const std::string line :
       {"list", "show keyboard", "show 2", "lighting keyboard", "lighting pad --brightness 1",
        "status", "sync off", "light-control on", "game end 4", "shoot list mouse",
        "shoot show mouse 2", "shoot show mouse", "keys keyboard", "keymap keyboard --write",
        "mic headset", "monitor headset", "eq headset", "voice headset",
        "mic headset --level 55"}) {
    const ProgramRun run = Ctl(line + " --json");
    EXPECT_EQ(run.exitCode, 0) << line;
    Json::Value parsed;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(run.output, parsed)) << line << "\n" << run.output;
    EXPECT_FALSE(parsed.isNull()) << line;
  }
}

// Without the program on the bus: exit 1 and a one-line message.
TEST(CtlWithoutTheProgram, SaysSoAndEndsWithOne) {
  const ProgramRun run =
      RunCommand("dbus-run-session -- sh -c '" + kCtl + " lighting keyboard --brightness 1 2>&1'");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "velmora-ctl: VELMORA Q7 PRO is not running\n");
}

// The demo's options: a script that does not read, a file that cannot be written or a demo
// file without the demo end the program at once with 2 and say why.
TEST(DemoOptions, AScriptThatDoesNotReadOrAFileThatCannotBeWrittenEndsWithTwo) {
  ASSERT_TRUE(testing::EnsureDisplay());
  char folder[] = "/tmp/velmora-demo.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const fs::path root = folder;
  std::ofstream(root / "bad") << "# fine\n2000 unplug mouse pad\n10 jump mouse\n";
  std::ofstream(root / "good") << "2000 unplug mouse pad\n";
  struct Case {
    std::string options;
    const char* said;  // a part of what the program writes
  };
  const std::string bad = (root / "bad").string(), good = (root / "good").string();
  const std::vector<Case> cases = {
      {"--simulate --demo-script " + bad, "bad: line 3: unknown action \"jump\""},
      {"--simulate --demo-script " + (root / "missing").string(), "cannot read"},
      {"--simulate --demo-traffic " + (root / "no" / "such" / "folder").string(), "cannot write"},
      {"--demo-script " + good, "usage: velmora-q7-pro"},
      {"--simulate --demo-script", "usage: velmora-q7-pro"},
  };
  for (const Case& c : cases) {
    // A runtime folder of its own: the single-instance lock of another run is not in the way.
    const fs::path runtime = root / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const ProgramRun run =
        RunCommand("XDG_RUNTIME_DIR=" + runtime.string() + " XDG_DATA_HOME=" + root.string() +
                   " XDG_CONFIG_HOME=" + root.string() + " GDK_BACKEND=x11 NO_AT_BRIDGE=1 " +
                   VELMORA_PROGRAM + " " + c.options + " 2>&1");
    EXPECT_EQ(run.exitCode, 2) << c.options << "\n" << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.options << "\n" << run.output;
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
}  // namespace velmora::app
