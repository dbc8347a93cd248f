#include "audio_record.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

#include "app/app_identity.h"
#include "daemon_command.h"
#include "platform/bus_name_watch.h"
#include "platform/message_bus.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "pulse_capture.h"
#include "record_arguments.h"
#include "spectrum_analyser.h"
#include "spectrum_layout.h"
#include "wav_file.h"

namespace velmora::audio_record {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kBlockPeriod = std::chrono::microseconds(1'000'000 / kBlocksPerSecond);
// The name the blocks carry; the main window tells copy-data blocks apart by their kind.
constexpr char kCopyDataName[] = "WM_COPYDATA";
// While stopped, how soon parameters the main window did not take go again.
constexpr auto kParameterRetry = std::chrono::milliseconds(500);
// Blocks in a row without captured samples after which the sound counts as silent.
constexpr int kStarvedBlocks = 4;

// What the bus thread, the signal watcher and the name watch tell the block loop.
class Controls {
 public:
  explicit Controls(bool running) : running_(running) {}

  void Apply(const DaemonRequest& request) {
    std::lock_guard lock(mutex_);
    switch (request.command) {
      case DaemonCommand::kHello:
        parametersDue_ = true;
        break;
      case DaemonCommand::kStart:
        running_ = true;
        break;
      case DaemonCommand::kStop:
        running_ = false;
        break;
      case DaemonCommand::kReset:
        resetDue_ = true;
        break;
      case DaemonCommand::kRelease:
        running_ = false;
        releaseDue_ = true;
        break;
      case DaemonCommand::kQuit:
        quit_ = true;
        break;
      case DaemonCommand::kRedLevel:
      case DaemonCommand::kGreenLevel:
      case DaemonCommand::kBlueLevel:
        levels_[static_cast<int>(request.command) - static_cast<int>(DaemonCommand::kRedLevel)] =
            static_cast<int32_t>(request.value);
        parametersDue_ = true;
        break;
      case DaemonCommand::kStyleLevels:
        std::copy(std::begin(request.levels), std::end(request.levels), levels_.begin());
        parametersDue_ = true;
        break;
    }
    changed_.notify_all();
  }

  void Quit() {
    std::lock_guard lock(mutex_);
    quit_ = true;
    changed_.notify_all();
  }

  // The main program's bus name: the capture program ends once an owner it saw has gone.
  void MainProgramOwned(bool owned) {
    std::lock_guard lock(mutex_);
    if (owned) mainSeen_ = true;
    if (!owned && mainSeen_) quit_ = true;
    changed_.notify_all();
  }

  // What the loop must do now; waits until `deadline` while running, or until something
  // changes while stopped.
  struct Snapshot {
    bool quit, running, reset, release, parametersDue, mainSeen;
    std::array<int32_t, 3> levels;
  };
  Snapshot WaitUntil(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    const auto due = [this] { return quit_ || resetDue_ || releaseDue_ || parametersDue_; };
    if (running_) {
      changed_.wait_until(lock, deadline, [&] { return due() || !running_; });
    } else {
      changed_.wait_until(lock, deadline, [&] { return due() || running_; });
    }
    Snapshot snapshot{quit_, running_, resetDue_, releaseDue_, parametersDue_, mainSeen_, levels_};
    resetDue_ = releaseDue_ = parametersDue_ = false;
    return snapshot;
  }

  void ParametersDue() {
    std::lock_guard lock(mutex_);
    parametersDue_ = true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool running_;
  bool quit_ = false;
  bool resetDue_ = false;
  bool releaseDue_ = false;
  bool parametersDue_ = true;  // the main window hears the state once at the start
  bool mainSeen_ = false;
  std::array<int32_t, 3> levels_{};
};

std::vector<uint8_t> BytesOf(const int32_t* values, size_t count) {
  std::vector<uint8_t> bytes(count * sizeof(int32_t));
  for (size_t i = 0; i < count; ++i) {
    const auto value = static_cast<uint32_t>(values[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
  }
  return bytes;
}

// Where the samples come from: the WAV file's, a block's worth at a time, or the sound card's.
class SampleFeed {
 public:
  SampleFeed(std::optional<WavAudio> wav, std::ostream& err)
      : wav_(std::move(wav)), capture_([&err](const std::string& text) {
          err << "velmora-audio-record: " << text << std::endl;
        }) {}

  int Rate() const { return wav_ ? wav_->sampleRate : kCaptureRate; }
  bool FromFile() const { return wav_.has_value(); }
  bool Ended() const { return wav_ && position_ >= wav_->mono.size(); }

  void Run(bool running) {
    if (wav_) return;
    if (running) {
      capture_.Start();
    } else {
      capture_.Stop();
    }
  }

  CaptureState State(bool running) const {
    if (!running) return CaptureState::kStopped;
    if (wav_) return CaptureState::kReadingFile;
    return capture_.Capturing() ? CaptureState::kCapturing : CaptureState::kNoSoundServer;
  }

  // The samples of the next block: the file's next share (the rate need not divide evenly),
  // or what the sound card delivered since the last block, silence once it stopped delivering.
  std::vector<float> Next() {
    if (wav_) {
      ++blocks_;
      const size_t end = std::min<size_t>(wav_->mono.size(), blocks_ * Rate() / kBlocksPerSecond);
      std::vector<float> share(wav_->mono.begin() + std::min(position_, end),
                               wav_->mono.begin() + end);
      position_ = end;
      return share;
    }
    std::vector<float> samples = capture_.Take();
    if (!samples.empty()) {
      starved_ = 0;
      return samples;
    }
    if (++starved_ < kStarvedBlocks) return samples;
    return std::vector<float>(Rate() / kBlocksPerSecond, 0.0f);
  }

 private:
  std::optional<WavAudio> wav_;
  size_t position_ = 0;
  uint64_t blocks_ = 0;
  int starved_ = 0;
  PulseCapture capture_;
};

void PrintBands(std::ostream& out, const BandLevels& bands) {
  for (int j = 0; j < kBandCount; ++j) out << (j == 0 ? "" : " ") << bands[j];
  out << "\n" << std::flush;
}

int RunLoop(const RecordArguments& arguments, SampleFeed& feed, Controls& controls,
            platform::MessageBus* bus, std::ostream& out) {
  SpectrumAnalyser analyser(feed.Rate());
  BandCondenser condenser;
  uint64_t blockNumber = 0;
  const Clock::time_point started = Clock::now();
  Clock::time_point deadline = started;
  bool wasRunning = false;
  std::optional<CaptureState> stateSent;
  bool windowTakes = false;  // the main window answered the last block sent with a wait
  // The main window did not take the last parameters (busy past the call's time-out): they go
  // again, at the next block or, while stopped, after kParameterRetry.
  bool parametersPending = false;
  while (true) {
    const Controls::Snapshot now = controls.WaitUntil(deadline);
    if (now.quit) return kExitDone;
    if (bus != nullptr && !now.mainSeen &&
        Clock::now() - started > std::chrono::seconds(kMainProgramWaitSeconds)) {
      return kExitDone;  // nobody to send to
    }
    if (now.release || now.running != wasRunning) feed.Run(now.running);
    if (now.running && !wasRunning) deadline = Clock::now();
    wasRunning = now.running;
    if (now.reset) analyser.Clear();
    const CaptureState state = feed.State(now.running);
    if (bus != nullptr && (now.parametersDue || parametersPending || stateSent != state)) {
      const int32_t parameters[kParameterCount] = {now.levels[0],    now.levels[1],
                                                   now.levels[2],    static_cast<int32_t>(state),
                                                   kBlocksPerSecond, kBandCount};
      // A state change the main window missed would leave it believing the old state for
      // good: parameters it did not take are sent again until it does.
      parametersPending = !bus->PostTo(
          app::kBusName, app::kMainWindowObjectPath,
          {kCopyDataName, 0, 0, kParameterBlockKind, BytesOf(parameters, kParameterCount)});
      stateSent = state;
    }
    if (!now.running) {
      // Stopped, it sleeps until told something; only while the main program has not shown
      // up yet does it wake to give up on it in time.
      deadline = bus != nullptr && !now.mainSeen
                     ? started + std::chrono::seconds(kMainProgramWaitSeconds) +
                           std::chrono::milliseconds(1)
                     : Clock::now() + std::chrono::hours(24);
      if (parametersPending) deadline = std::min(deadline, Clock::now() + kParameterRetry);
      continue;
    }
    if (Clock::now() < deadline) continue;  // woken early by a control change

    if (feed.Ended()) return kExitDone;
    analyser.Push(feed.Next());
    const SpectrumBlock block = LayOutBlock(analyser.Measure(), blockNumber++);
    if (arguments.print) {
      PrintBands(out, condenser.Condense(block));
    } else if (bus != nullptr) {
      // Waiting for the window's answer to every block would cost more than the spectrum
      // itself: one block a second is sent with a wait, the others go out without one while
      // that last answer came back, so a window that stopped taking them is not flooded.
      const platform::BusMessage message{kCopyDataName, 0, 0, kSpectrumBlockKind,
                                         BytesOf(block.data(), kSentSpectrumValues)};
      if (blockNumber % kBlocksPerSecond == 1) {
        windowTakes = bus->PostTo(app::kBusName, app::kMainWindowObjectPath, message);
      } else if (windowTakes) {
        std::ignore = bus->PostWithoutWaiting(app::kBusName, app::kMainWindowObjectPath, message);
      }
    }
    // The next deadline follows this one by the period; after a stall (a slow main window,
    // a suspended machine) the loop starts again from now instead of catching up.
    deadline += kBlockPeriod;
    if (deadline < Clock::now() - kBlockPeriod) deadline = Clock::now() + kBlockPeriod;
  }
}

}  // namespace

int RunAudioRecord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const RecordArguments arguments = ParseRecordArguments(args);
  if (!arguments.usable) {
    err << arguments.error << "\n" << kRecordUsage;
    return kExitUsage;
  }
  if (arguments.help) {
    out << kRecordUsage;
    return kExitDone;
  }
  platform::TerminationSignals::BlockInProcess();

  // --print only shows the bands: it sends nothing and may run beside the capture program.
  const bool sends = !arguments.print;
  platform::SingleInstanceLock lock(app::kAudioRecordLockName);
  if (sends) {
    switch (lock.Acquire()) {
      case platform::SingleInstanceLock::Result::Acquired:
        break;
      case platform::SingleInstanceLock::Result::HeldElsewhere:
        err << "velmora-audio-record already runs\n";
        return kExitAlreadyRunning;
      case platform::SingleInstanceLock::Result::Failed:
        err << "cannot use the lock file " << lock.Path() << "\n";
        return kExitFailed;
    }
  }
  std::optional<WavAudio> wav;
  if (!arguments.wavPath.empty()) {
    std::string error;
    wav = ReadWavFile(arguments.wavPath, error);
    if (!wav) {
      err << error << "\n";
      return kExitFailed;
    }
  }

  // Started from the main window, the capture waits for its start message; by hand (a file,
  // or --print) it starts at once.
  Controls controls(arguments.print || wav.has_value());
  platform::TerminationSignals signals;
  if (!signals.Start([&controls](int) { controls.Quit(); })) {
    err << "cannot watch for the end signals\n";
    return kExitFailed;
  }
  std::unique_ptr<platform::MessageBus> bus;
  std::unique_ptr<platform::BusNameWatch> watch;
  if (sends) {
    bus = platform::MessageBus::Connect(
        app::kAudioRecordBusName, app::kAudioRecordObjectPath,
        [&controls](const platform::BusMessage& message) {
          if (const std::optional<DaemonRequest> request = ReadDaemonRequest(message))
            controls.Apply(*request);
        });
    if (!bus || bus->NameState() != platform::BusNameResult::Owned) {
      err << "no session bus to reach VELMORA Q7 PRO on\n";
      return kExitFailed;
    }
    watch = platform::BusNameWatch::Start(
        app::kBusName, [&controls](bool owned) { controls.MainProgramOwned(owned); });
    if (!watch) {
      err << "cannot watch for VELMORA Q7 PRO on the session bus\n";
      return kExitFailed;
    }
  }
  SampleFeed feed(std::move(wav), err);
  const int result = RunLoop(arguments, feed, controls, bus.get(), out);
  // The watch and the bus go before the controls they call.
  watch.reset();
  bus.reset();
  return result;
}

}  // namespace velmora::audio_record
