#include "audio_record.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <tuple>

#include "app/app_identity.h"
#include "block_sender.h"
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

// The values as the main window reads them: 32-bit little-endian.
void PutValues(const int32_t* values, size_t count, uint8_t* bytes) {
  for (size_t i = 0; i < count; ++i) {
    const auto value = static_cast<uint32_t>(values[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
  }
}

std::vector<uint8_t> BytesOf(const int32_t* values, size_t count) {
  std::vector<uint8_t> bytes(count * sizeof(int32_t));
  PutValues(values, count, bytes.data());
  return bytes;
}

void PrintBands(std::ostream& out, const BandLevels& bands) {
  for (int j = 0; j < kBandCount; ++j) out << (j == 0 ? "" : " ") << bands[j];
  out << "\n" << std::flush;
}

// Measures the spectrum blocks and hands them on: to the main window over the bus, or printed
// (print set). Captured sound is measured on the capture thread, which wakes once a block
// period for it, so that a block costs one wake-up and no hand-over of samples to another
// thread; the loop makes the blocks of a file, and silent ones while the sound card delivers
// nothing. The mutex keeps the two threads apart.
class BlockOutlet {
 public:
  BlockOutlet(int rate, platform::MessageBus* bus, BlockSender* sender, std::ostream* print)
      : analyser_(rate),
        bus_(bus),
        sender_(sender),
        print_(print),
        silence_(static_cast<size_t>(rate / kBlocksPerSecond), 0.0f),
        message_{kCopyDataName, 0, 0, kSpectrumBlockKind,
                 std::vector<uint8_t>(kSentSpectrumValues * sizeof(int32_t))} {}

  size_t BlockSamples() const { return silence_.size(); }

  // Capture thread: the samples captured over the last block period, a block of their own.
  void Captured(std::span<const float> samples) {
    std::lock_guard lock(mutex_);
    analyser_.Push(samples);
    lastCaptured_ = Clock::now();
    MakeLocked();
  }

  // The loop: a block of these samples (a file's share), or of a block's worth of silence.
  void Make(std::span<const float> samples) {
    std::lock_guard lock(mutex_);
    analyser_.Push(samples);
    MakeLocked();
  }
  void MakeSilent() { Make(silence_); }

  // When the last block of captured sound went out (the epoch before the first).
  Clock::time_point LastCaptured() {
    std::lock_guard lock(mutex_);
    return lastCaptured_;
  }

  // Forgets every sample: the next block is measured over silence and new sound only.
  void Clear() {
    std::lock_guard lock(mutex_);
    analyser_.Clear();
  }

 private:
  void MakeLocked() {
    const SpectrumBlock block = LayOutBlock(analyser_.Measure(), blockNumber_++);
    if (print_ != nullptr) {
      PrintBands(*print_, condenser_.Condense(block));
      return;
    }
    if (bus_ == nullptr) return;
    PutValues(block.data(), kSentSpectrumValues, message_.data.data());
    // Waiting for the window's answer to every block would cost more than the spectrum
    // itself: one block a second is sent with a wait, the others go out without one while
    // that last answer came back, so a window that stopped taking them is not flooded.
    const bool wait = blockNumber_ % kBlocksPerSecond == 1;
    if (!wait && !windowTakes_) return;
    if (sender_ != nullptr) {
      const bool sent = sender_->Send(busName_, objectPath_, message_, wait);
      if (wait) windowTakes_ = sent;
    } else if (wait) {
      windowTakes_ = bus_->PostTo(busName_, objectPath_, message_);
    } else {
      std::ignore = bus_->PostWithoutWaiting(busName_, objectPath_, message_);
    }
  }

  std::mutex mutex_;
  SpectrumAnalyser analyser_;
  BandCondenser condenser_;
  platform::MessageBus* const bus_;
  BlockSender* const sender_;  // the blocks' own connection; without one they go through bus_
  std::ostream* const print_;
  const std::vector<float> silence_;  // a block's worth
  uint64_t blockNumber_ = 0;
  bool windowTakes_ = false;  // the main window answered the last block sent with a wait
  Clock::time_point lastCaptured_{};
  // Built once: each block only rewrites the values, nothing is allocated or formatted.
  platform::BusMessage message_;
  const std::string busName_ = app::kBusName;
  const std::string objectPath_ = app::kMainWindowObjectPath;
};

// Where the samples come from: the WAV file's, a block's worth at a time, or the sound card's,
// which go straight from the capture thread to the outlet.
class SampleFeed {
 public:
  SampleFeed(std::optional<WavAudio> wav, BlockOutlet& outlet, std::ostream& err)
      : wav_(std::move(wav)),
        capture_(
            outlet.BlockSamples(),
            [&err](const std::string& text) {
              err << "velmora-audio-record: " << text << std::endl;
            },
            [&outlet](std::span<const float> samples) { outlet.Captured(samples); }) {}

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

  // The file's next share of samples (the rate need not divide evenly).
  std::span<const float> Next() {
    ++blocks_;
    const size_t end = std::min<size_t>(wav_->mono.size(), blocks_ * Rate() / kBlocksPerSecond);
    const size_t begin = std::min(position_, end);
    position_ = end;
    return std::span<const float>(wav_->mono).subspan(begin, end - begin);
  }

 private:
  std::optional<WavAudio> wav_;
  size_t position_ = 0;
  uint64_t blocks_ = 0;
  PulseCapture capture_;
};

// The next block deadline, one period after the last; after a stall (a slow main window, a
// suspended machine) the loop starts again from now instead of catching up.
Clock::time_point NextDeadline(Clock::time_point deadline) {
  deadline += kBlockPeriod;
  const Clock::time_point now = Clock::now();
  return deadline < now - kBlockPeriod ? now + kBlockPeriod : deadline;
}

int RunLoop(SampleFeed& feed, BlockOutlet& outlet, Controls& controls, platform::MessageBus* bus) {
  const Clock::time_point started = Clock::now();
  Clock::time_point deadline = started;
  Clock::time_point runningSince = started;
  bool wasRunning = false;
  std::optional<CaptureState> stateSent;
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
    if (now.running && !wasRunning) deadline = runningSince = Clock::now();
    wasRunning = now.running;
    if (now.reset) outlet.Clear();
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

    if (feed.FromFile()) {
      if (feed.Ended()) return kExitDone;
      outlet.Make(feed.Next());
      deadline = NextDeadline(deadline);
      continue;
    }
    // The capture thread makes the blocks while sound arrives. This loop only watches: once
    // none came for kStarvedBlocks periods (no sound server, an output that delivers nothing)
    // it sends silence at the block rate until sound arrives again.
    const Clock::time_point quietFrom =
        std::max(outlet.LastCaptured(), runningSince) + kStarvedBlocks * kBlockPeriod;
    if (Clock::now() < quietFrom) {
      deadline = quietFrom;
      continue;
    }
    outlet.MakeSilent();
    deadline = NextDeadline(deadline);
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
  const int rate = wav ? wav->sampleRate : kCaptureRate;
  // The blocks go on a connection of their own, written on the thread that makes them; without
  // it they take the program's GDBus connection.
  std::unique_ptr<BlockSender> sender;
  if (bus) sender = BlockSender::Connect();
  BlockOutlet outlet(rate, bus.get(), sender.get(), arguments.print ? &out : nullptr);
  SampleFeed feed(std::move(wav), outlet, err);
  const int result = RunLoop(feed, outlet, controls, bus.get());
  // The capture thread, which sends blocks, ends before the bus goes; the watch and the bus go
  // before the controls they call.
  feed.Run(false);
  watch.reset();
  sender.reset();
  bus.reset();
  return result;
}

}  // namespace velmora::audio_record
