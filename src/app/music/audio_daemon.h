// The capture program velmora-audio-record as the main window sees it: started beside the
// program, found on the session bus, told to start and stop, sent the style levels, and
// watched on worker slot 1, which starts it again when it ended (within about a second) or
// stopped sending blocks while it says it captures.
#pragma once

#include <sys/types.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>

#include "platform/event.h"
#include "profiles/audio_style_document.h"

namespace velmora::platform {
struct BusMessage;
}

namespace velmora::app {

inline constexpr const char* kAudioRecordProgram = "velmora-audio-record";
// The language key of the message box of a launch that failed ("Record open failed!").
inline constexpr const char* kRecordOpenFailedKey = "music_record_open_failed_text";
// The audio daemon message's wParam values.
inline constexpr int64_t kDaemonHello = 0;
inline constexpr int64_t kDaemonStart = 1;
inline constexpr int64_t kDaemonStop = 2;
inline constexpr int64_t kDaemonReset = 3;
inline constexpr int64_t kDaemonRelease = 4;
inline constexpr int64_t kDaemonQuit = 5;
// The block of the style levels: three 32-bit levels and 28 zero bytes.
inline constexpr uint32_t kStyleLevelsBlockKind = 10;
inline constexpr size_t kStyleLevelsBlockSize = 40;
// The capture program's state in its parameter block (value 3): stopped; any other state
// (capturing, waiting for a sound server, reading a file) sends 40 blocks a second.
inline constexpr uint32_t kCaptureStateStopped = 0;
// How long a capture program that says it runs may go without a block before it is taken for
// hung and started again.
inline constexpr std::chrono::milliseconds kCaptureHangTime{4000};
// The watch's step, and its wait between a launch and the search for the new program.
inline constexpr uint32_t kWatchStepMs = 1000;
inline constexpr uint32_t kLaunchSettleMs = 500;
// The main window as the capture program knows it (lParam of the hello message and wParam of
// the style block): the program answers the main window's bus name, so only its presence counts.
inline constexpr int64_t kMainWindowHandle = 1;

// The 40-byte block of kind 10 for the levels.
std::array<uint8_t, kStyleLevelsBlockSize> StyleLevelsBlock(
    const profiles::AudioStyleLevels& levels);

class AudioDaemon {
 public:
  struct Services {
    // Sends a message (or block) to the capture window and waits for it to be taken; false when
    // there is no capture window or it did not take it in time.
    std::function<bool(const platform::BusMessage&)> send;
    // The capture program's executable.
    std::string programPath;
    // Shows "Record open failed!" and returns once it is dismissed (or the watch must end).
    std::function<void(platform::Event& exit)> launchFailed;
    // Whether the capture program's running mark is held; empty: its lock file is asked.
    std::function<bool()> isRunning;
    // Called on the watch thread at each step (about once a second); may be empty.
    std::function<void()> onStep;
  };

  explicit AudioDaemon(Services services);
  // Ends a capture program this object started that still runs only when told (Stop); it is
  // reaped here.
  ~AudioDaemon();
  AudioDaemon(const AudioDaemon&) = delete;
  AudioDaemon& operator=(const AudioDaemon&) = delete;

  // Starts the capture program; on failure shows the message box (and waits for it).
  bool Launch(platform::Event& exit);
  // Looks for the capture window: when it takes the hello message it is known and gets the
  // reset and start messages.
  void Find();
  // At shut-down: the stop, release and quit messages, when the capture window is there.
  void Stop();
  // Worker slot 1: about once a second, starts the capture program when its running mark is
  // gone (and ends and starts again a hung one), then finds it. Ends with the exit event.
  void Watch(platform::Event& exit);

  // Whether a capture window was found (and not lost since), and how many times one was found
  // (a restarted program counts anew).
  bool IsKnown() const { return known_.load(); }
  int Finds() const { return finds_.load(); }
  // The audio daemon message (wParam, lParam) to the capture window; false while none is known
  // or it did not take it.
  bool SendMessage(int64_t wParam, int64_t lParam);
  // Tells a known capture program to capture (start message) or to rest (stop message) when
  // it was last told the other; nothing while none is known.
  void SetCapturing(bool capturing);
  // The block of kind 10 with the levels of the record's style; nothing while none is known.
  bool SendStyleLevels(const profiles::AudioStyleRecord& record);

  // A block of the capture program arrived (any thread): the watch's sign of life.
  void NoteBlock(uint32_t kind, std::span<const uint8_t> data);
  // Launches so far (the watch's restarts included), and the process of the last one (-1 once
  // it ended and was reaped).
  int Launches() const { return launches_.load(); }
  pid_t LaunchedProcess();

  // The running mark of velmora-audio-record: whether its lock file is held.
  static bool IsCaptureProgramRunning();

 private:
  bool Send(const platform::BusMessage& message);
  bool SendSequence(std::initializer_list<int64_t> wParams, int64_t firstLParam);
  // Reaps the program this object started when it ended; true while it still runs.
  bool ChildRuns();
  // True when the capture program says it captures but sent no block for kCaptureHangTime.
  bool LooksHung() const;
  void EndHungChild();

  Services services_;
  std::atomic<bool> known_{false};
  std::atomic<int> launches_{0};
  std::atomic<int> finds_{0};
  std::mutex childLock_;
  pid_t child_ = -1;  // guarded by childLock_
  std::atomic<std::chrono::steady_clock::rep> lastBlock_{0};
  std::atomic<uint32_t> reportedState_{0};
  // What the capture program was last told: 1 capture, 0 rest, -1 nothing yet.
  std::atomic<int> toldCapturing_{-1};
};

}  // namespace velmora::app
