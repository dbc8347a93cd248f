// velmora-audio-record as the main window meets it: started as a program, talking to a
// stand-in for the main window that owns the program's name on a private session bus, and
// capturing from a PulseAudio daemon of the test's own where this machine has one.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/app_identity.h"
#include "block_sender.h"
#include "capture_process.h"
#include "daemon_command.h"
#include "platform/message_bus.h"
#include "pulse_daemon.h"
#include "test_sound.h"

namespace velmora::audio_record {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::CaptureProcess;

struct Received {
  platform::BusMessage message;
  Clock::time_point at;
  std::vector<int32_t> Values() const {
    std::vector<int32_t> values(message.data.size() / 4);
    for (size_t i = 0; i < values.size(); ++i)
      values[i] = static_cast<int32_t>(message.data[4 * i] | message.data[4 * i + 1] << 8 |
                                       message.data[4 * i + 2] << 16 |
                                       static_cast<uint32_t>(message.data[4 * i + 3]) << 24);
    return values;
  }
};

// The stand-in main window: keeps every block with its arrival time.
class MainWindowStandIn {
 public:
  MainWindowStandIn()
      : bus_(platform::MessageBus::Connect(
            app::kBusName, app::kMainWindowObjectPath, [this](const platform::BusMessage& message) {
              if (message.dataKind == kSpectrumBlockKind && slowFirstBlock_.exchange(false))
                std::this_thread::sleep_for(1500ms);
              std::lock_guard lock(mutex_);
              received_.push_back({message, Clock::now()});
              arrived_.notify_all();
            })) {}

  // The first spectrum block is answered only after the sender's wait has run out.
  void AnswerTheFirstBlockLate() { slowFirstBlock_ = true; }

  bool Connected() const { return bus_ && bus_->NameState() == platform::BusNameResult::Owned; }
  void Leave() { bus_.reset(); }

  // Waits (at most `limit`) until the capture program owns its name.
  bool WaitForCaptureProgram() { return bus_->WaitForOwner(app::kAudioRecordBusName, 5000); }

  bool Tell(int64_t wParam, int64_t lParam = 0) {
    return bus_->PostTo(app::kAudioRecordBusName, app::kAudioRecordObjectPath,
                        {app::kAudioDaemonMessage, wParam, lParam});
  }
  bool SendLevels(int32_t red, int32_t green, int32_t blue) {
    std::vector<uint8_t> block(kStyleLevelsBlockSize, 0);
    block[0] = static_cast<uint8_t>(red);
    block[4] = static_cast<uint8_t>(green);
    block[8] = static_cast<uint8_t>(blue);
    return bus_->PostTo(app::kAudioRecordBusName, app::kAudioRecordObjectPath,
                        {"WM_COPYDATA", 0, 0, kStyleLevelsBlockKind, block});
  }

  std::vector<Received> OfKind(uint32_t kind) const {
    std::lock_guard lock(mutex_);
    std::vector<Received> found;
    for (const Received& r : received_)
      if (r.message.dataKind == kind) found.push_back(r);
    return found;
  }

  // Waits until a block of the kind satisfies `test`.
  bool WaitFor(uint32_t kind, const std::function<bool(const Received&)>& test,
               std::chrono::milliseconds limit = 5000ms) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] {
      return std::any_of(received_.begin(), received_.end(),
                         [&](const Received& r) { return r.message.dataKind == kind && test(r); });
    });
  }

 private:
  std::atomic<bool> slowFirstBlock_{false};
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Received> received_;
  std::unique_ptr<platform::MessageBus> bus_;
};

bool AnyBlock(const Received&) { return true; }

// The parameter block says the state (value 3) and the levels (values 0 to 2).
std::function<bool(const Received&)> Parameters(std::vector<int32_t> expected) {
  return [expected](const Received& r) { return r.Values() == expected; };
}

class CaptureProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/velmora-ar-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(window_.Connected());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string Tone(const std::string& name, double hz, double seconds) {
    const std::string path = folder_ + "/" + name;
    testing::WriteWav(path, testing::Tone(hz, seconds, 48000), 48000);
    return path;
  }
  // Plays a WAV file into the test's sound server in the background, with a short output
  // latency as a sound card has, so the null output hands on its sound at once; false when
  // the player could not be started.
  bool PlayInBackground(testing::PulseDaemon& pulse, const std::string& wav,
                        const std::string& device = {}) {
    std::string play = "PULSE_SERVER=" + pulse.Server() + " paplay --latency-msec=20 ";
    if (!device.empty()) play += "--device=" + device + " ";
    return std::system((play + wav + " &").c_str()) == 0;
  }
  // The lock file lives in the runtime folder: each test has its own.
  std::map<std::string, std::string> Environment(std::map<std::string, std::string> more = {}) {
    more["XDG_RUNTIME_DIR"] = folder_;
    return more;
  }

  // Gives the main window's start sequence and waits until the program says it captures.
  void StartCapturing(CaptureProcess& capture) {
    ASSERT_TRUE(window_.WaitForCaptureProgram()) << capture.ErrorOutput();
    for (int wParam : {0, 3, 1}) ASSERT_TRUE(window_.Tell(wParam));
    ASSERT_TRUE(window_.WaitFor(kParameterBlockKind, Parameters({0, 0, 0, 1, 40, 25})))
        << capture.ErrorOutput();
  }

  std::string folder_;
  MainWindowStandIn window_;
};

TEST_F(CaptureProgramTest, AFileReachesTheMainWindowAsSpectrumBlocksAtTheBlockRate) {
  CaptureProcess capture(folder_, {"--wav", Tone("tone.wav", 1000, 1.0)}, Environment());
  EXPECT_EQ(capture.Wait(5000ms), 0) << capture.ErrorOutput();

  const std::vector<Received> parameters = window_.OfKind(kParameterBlockKind);
  ASSERT_FALSE(parameters.empty());
  EXPECT_EQ(parameters.front().Values(), (std::vector<int32_t>{0, 0, 0, 3, 40, 25}));
  const std::vector<Received> blocks = window_.OfKind(kSpectrumBlockKind);
  ASSERT_GE(blocks.size(), 38u);
  EXPECT_LE(blocks.size(), 41u);
  for (const Received& block : blocks) ASSERT_EQ(block.message.data.size(), 500u);
  // 40 blocks a second, each on its deadline.
  const double seconds =
      std::chrono::duration<double>(blocks.back().at - blocks.front().at).count();
  EXPECT_NEAR(seconds / static_cast<double>(blocks.size() - 1), 0.025, 0.004);
  // A 1 kHz tone: bands 13 and 14 (values 65 to 74), and nothing far from them.
  const std::vector<int32_t> last = blocks.back().Values();
  EXPECT_GT(std::max(last[69], last[74]), 1000);
  for (int j = 0; j < 25; ++j)
    if (j < 11 || j > 16) {
      EXPECT_EQ(last[5 * j + 4], 0) << "band " << j;
    }
}

// The blocks' own connection: blocks sent without waiting arrive whole and in order, the
// once-a-second wait is answered, and what the bus would refuse is not sent.
TEST_F(CaptureProgramTest, TheBlocksOwnConnectionKeepsTheirOrderAndRefusesWhatCannotCross) {
  const std::unique_ptr<BlockSender> sender = BlockSender::Connect();
  ASSERT_NE(sender, nullptr);
  constexpr int kBlocks = 200;
  for (int i = 0; i < kBlocks; ++i) {
    const platform::BusMessage block{"WM_COPYDATA", i, 0, kSpectrumBlockKind,
                                     std::vector<uint8_t>(500, static_cast<uint8_t>(i))};
    ASSERT_TRUE(sender->Send(app::kBusName, app::kMainWindowObjectPath, block, i == kBlocks - 1));
  }
  const std::vector<Received> blocks = window_.OfKind(kSpectrumBlockKind);
  ASSERT_EQ(blocks.size(), static_cast<size_t>(kBlocks));
  for (int i = 0; i < kBlocks; ++i) {
    ASSERT_EQ(blocks[i].message.wParam, i);
    ASSERT_EQ(blocks[i].message.data, std::vector<uint8_t>(500, static_cast<uint8_t>(i)));
  }

  const platform::BusMessage block{"WM_COPYDATA", 0, 0, kSpectrumBlockKind, {1, 2, 3, 4}};
  const struct {
    const char* what;
    std::string name, path;
    platform::BusMessage message;
    bool wait;
  } refused[] = {
      {"not copy-data", app::kBusName, app::kMainWindowObjectPath, {"WM_USER", 1, 2}, true},
      {"block too long",
       app::kBusName,
       app::kMainWindowObjectPath,
       {"WM_COPYDATA", 0, 0, 1, std::vector<uint8_t>(platform::kMaxCopyDataSize + 1)},
       false},
      {"bad message name", app::kBusName, app::kMainWindowObjectPath, {"", 0, 0, 1, {1}}, false},
      {"bad bus name", "no name", app::kMainWindowObjectPath, block, false},
      {"bad path", app::kBusName, "no/path", block, false},
      {"nobody answers", "io.github.velmora.Q7Pro.Nobody", app::kMainWindowObjectPath, block, true},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(sender->Send(c.name, c.path, c.message, c.wait)) << c.what;
  }
  EXPECT_EQ(window_.OfKind(kSpectrumBlockKind).size(), static_cast<size_t>(kBlocks));
}

// Blocks go out without waiting only while the window answered the last waited one: a window
// that did not answer in time gets nothing until the next waited block, a second later.
TEST_F(CaptureProgramTest, AWindowThatDidNotAnswerGetsNoBlocksUntilTheNextWaitedOne) {
  window_.AnswerTheFirstBlockLate();
  CaptureProcess capture(folder_, {"--wav", Tone("tone.wav", 1000, 2.0)}, Environment());
  EXPECT_EQ(capture.Wait(10000ms), 0) << capture.ErrorOutput();
  // Of the file's 80 blocks: the first, then none until block 41, then the rest.
  const size_t blocks = window_.OfKind(kSpectrumBlockKind).size();
  EXPECT_GE(blocks, 38u);
  EXPECT_LE(blocks, 43u);
}

TEST_F(CaptureProgramTest, PrintShowsTheCondensedBandsWithoutABus) {
  CaptureProcess capture(folder_, {"--wav", Tone("low.wav", 50, 0.3), "--print"},
                         Environment({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}}));
  ASSERT_EQ(capture.Wait(5000ms), 0) << capture.ErrorOutput();
  const std::string output = capture.Output();
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 12);
  const std::string lastLine = output.substr(output.rfind('\n', output.size() - 2) + 1);
  std::istringstream bands(lastLine);
  std::vector<int> values{std::istream_iterator<int>(bands), {}};
  ASSERT_EQ(values.size(), 25u);
  EXPECT_GT(*std::max_element(values.begin(), values.begin() + 4), 1000);
  EXPECT_TRUE(std::all_of(values.begin() + 6, values.end(), [](int v) { return v == 0; }));
  EXPECT_TRUE(window_.OfKind(kSpectrumBlockKind).empty());
}

TEST_F(CaptureProgramTest, LevelsComeBackAsParametersAndTheStopSequenceEndsIt) {
  CaptureProcess capture(folder_, {"--wav", Tone("long.wav", 440, 10)}, Environment());
  ASSERT_TRUE(window_.WaitForCaptureProgram()) << capture.ErrorOutput();
  ASSERT_TRUE(window_.WaitFor(kSpectrumBlockKind, AnyBlock));
  ASSERT_TRUE(window_.SendLevels(4, 1, 7));
  EXPECT_TRUE(window_.WaitFor(kParameterBlockKind, Parameters({4, 1, 7, 3, 40, 25})));
  ASSERT_TRUE(window_.Tell(6, 9));  // the red test slider
  EXPECT_TRUE(window_.WaitFor(kParameterBlockKind, Parameters({9, 1, 7, 3, 40, 25})));

  // Stop: no more blocks, and the parameters say so.
  ASSERT_TRUE(window_.Tell(2));
  ASSERT_TRUE(window_.Tell(4));
  EXPECT_TRUE(window_.WaitFor(kParameterBlockKind, Parameters({9, 1, 7, 0, 40, 25})));
  const size_t stopped = window_.OfKind(kSpectrumBlockKind).size();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(window_.OfKind(kSpectrumBlockKind).size(), stopped);
  ASSERT_TRUE(window_.Tell(5));
  EXPECT_EQ(capture.Wait(3000ms), 0) << capture.ErrorOutput();
}

TEST_F(CaptureProgramTest, ASecondInstanceIsRefusedAndTheFirstEndsWithTheMainProgram) {
  CaptureProcess first(folder_, {}, Environment());
  ASSERT_TRUE(window_.WaitForCaptureProgram()) << first.ErrorOutput();
  CaptureProcess second(folder_, {"--wav", Tone("t.wav", 1000, 0.2)}, Environment());
  EXPECT_EQ(second.Wait(5000ms), 3);
  EXPECT_EQ(second.ErrorOutput(), "velmora-audio-record already runs\n");
  // Told nothing, it captures nothing.
  EXPECT_TRUE(window_.WaitFor(kParameterBlockKind, Parameters({0, 0, 0, 0, 40, 25})));
  window_.Leave();
  EXPECT_EQ(first.Wait(3000ms), 0) << first.ErrorOutput();
}

TEST_F(CaptureProgramTest, WithoutASoundServerItSaysSoOnceAndKeepsTrying) {
  CaptureProcess capture(folder_, {},
                         Environment({{"PULSE_SERVER", "unix:" + folder_ + "/no-server"}}));
  ASSERT_TRUE(window_.WaitForCaptureProgram()) << capture.ErrorOutput();
  for (int wParam : {0, 3, 1}) ASSERT_TRUE(window_.Tell(wParam));
  EXPECT_TRUE(window_.WaitFor(kParameterBlockKind, Parameters({0, 0, 0, 2, 40, 25})));
  // Past one retry: still the one line, and silent blocks go on at the block rate.
  std::this_thread::sleep_for(std::chrono::seconds(3) + 500ms);
  const std::string said = capture.ErrorOutput();
  EXPECT_NE(said.find("no sound server runs"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  const std::vector<Received> blocks = window_.OfKind(kSpectrumBlockKind);
  EXPECT_GT(blocks.size(), 100u);
  EXPECT_EQ(blocks.back().Values(), std::vector<int32_t>(125, 0));
  capture.Signal(SIGTERM);
  EXPECT_EQ(capture.Wait(3000ms), 0);
}

TEST_F(CaptureProgramTest, ATonePlayedOnTheDefaultOutputLightsItsBandAlsoAfterASwitch) {
  testing::PulseDaemon pulse(folder_);
  if (!pulse.Running()) GTEST_SKIP() << "no PulseAudio daemon could be started on this machine";
  CaptureProcess capture(folder_, {}, Environment({{"PULSE_SERVER", pulse.Server()}}));
  ASSERT_NO_FATAL_FAILURE(StartCapturing(capture));
  ASSERT_TRUE(PlayInBackground(pulse, Tone("play.wav", 3000, 1.5)));
  // 3 kHz: band 18 (values 90 to 94).
  EXPECT_TRUE(window_.WaitFor(
      kSpectrumBlockKind, [](const Received& r) { return r.Values()[94] > 800; }, 6000ms))
      << capture.ErrorOutput();

  // The user switches to another output: the capture follows it there.
  const std::string server = "PULSE_SERVER=" + pulse.Server();
  ASSERT_EQ(std::system((server +
                         " pactl load-module module-null-sink sink_name=velmora_other"
                         " >/dev/null && " +
                         server + " pactl set-default-sink velmora_other")
                            .c_str()),
            0);
  ASSERT_TRUE(PlayInBackground(pulse, Tone("other.wav", 10000, 1.5), "velmora_other"));
  // 10 kHz: band 23 (values 115 to 119).
  EXPECT_TRUE(window_.WaitFor(
      kSpectrumBlockKind, [](const Received& r) { return r.Values()[119] > 800; }, 6000ms))
      << capture.ErrorOutput();
  EXPECT_NE(capture.ErrorOutput().find("capturing the new default output velmora_other"),
            std::string::npos);

  for (int wParam : {2, 4, 5}) ASSERT_TRUE(window_.Tell(wParam));
  EXPECT_EQ(capture.Wait(3000ms), 0) << capture.ErrorOutput();
}

TEST_F(CaptureProgramTest, CapturedSoundComesAtTheBlockRateWithTheToneInEveryBlock) {
  testing::PulseDaemon pulse(folder_);
  if (!pulse.Running()) GTEST_SKIP() << "no PulseAudio daemon could be started on this machine";
  CaptureProcess capture(folder_, {}, Environment({{"PULSE_SERVER", pulse.Server()}}));
  ASSERT_NO_FATAL_FAILURE(StartCapturing(capture));
  ASSERT_TRUE(PlayInBackground(pulse, Tone("play.wav", 1000, 3.0)));
  const auto lit = [](const Received& r) { return std::max(r.Values()[69], r.Values()[74]) > 800; };
  ASSERT_TRUE(window_.WaitFor(kSpectrumBlockKind, lit, 6000ms)) << capture.ErrorOutput();
  std::this_thread::sleep_for(1500ms);

  // The capture thread takes what the server sent once a block period: the blocks come at
  // the block rate however often the server hands sound over, none is left out or doubled.
  std::vector<Received> blocks = window_.OfKind(kSpectrumBlockKind);
  const auto first = std::find_if(blocks.begin(), blocks.end(), lit);
  ASSERT_NE(first, blocks.end());
  const Clock::time_point from = first->at;
  const auto inSecond = std::count_if(
      first, blocks.end(), [&](const Received& r) { return r.at >= from && r.at < from + 1s; });
  EXPECT_GE(inSecond, 36);
  EXPECT_LE(inSecond, 44);
  // The tone lights its band in every block while it plays.
  EXPECT_TRUE(std::all_of(first, first + inSecond, lit));

  for (int wParam : {2, 4, 5}) ASSERT_TRUE(window_.Tell(wParam));
  EXPECT_EQ(capture.Wait(3000ms), 0) << capture.ErrorOutput();
}

}  // namespace
}  // namespace velmora::audio_record
