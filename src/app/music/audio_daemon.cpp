#include "app/music/audio_daemon.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <tuple>

#include "app/app_identity.h"
#include "platform/debug_output.h"
#include "platform/message_bus.h"
#include "platform/single_instance.h"

extern char** environ;

namespace velmora::app {
namespace {

int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

void PutLevel(std::array<uint8_t, kStyleLevelsBlockSize>& block, size_t index, uint32_t value) {
  for (size_t b = 0; b < 4; ++b) block[4 * index + b] = static_cast<uint8_t>(value >> (8 * b));
}

}  // namespace

std::array<uint8_t, kStyleLevelsBlockSize> StyleLevelsBlock(
    const profiles::AudioStyleLevels& levels) {
  std::array<uint8_t, kStyleLevelsBlockSize> block{};
  PutLevel(block, 0, levels.red);
  PutLevel(block, 1, levels.green);
  PutLevel(block, 2, levels.blue);
  return block;
}

AudioDaemon::AudioDaemon(Services services) : services_(std::move(services)) {}

AudioDaemon::~AudioDaemon() {
  // A capture program that was told to end has done so by now, or ends with the main program
  // (it follows the program's bus name); only its exit status is collected here.
  std::lock_guard lock(childLock_);
  if (child_ > 0) ::waitpid(child_, nullptr, WNOHANG);
}

bool AudioDaemon::IsCaptureProgramRunning() {
  platform::SingleInstanceLock probe(kAudioRecordLockName);
  return probe.Acquire() != platform::SingleInstanceLock::Result::Acquired;
}

bool AudioDaemon::Launch(platform::Event& exit) {
  std::string path = services_.programPath;
  char* argv[] = {path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    platform::DebugOutputF("%s cannot be started: %s", path.c_str(), std::strerror(error));
    if (services_.launchFailed) services_.launchFailed(exit);
    return false;
  }
  {
    std::lock_guard lock(childLock_);
    child_ = pid;
  }
  ++launches_;
  // The new program has said nothing yet; its first blocks come after the start message.
  reportedState_ = 0;
  lastBlock_ = Now();
  return true;
}

bool AudioDaemon::Send(const platform::BusMessage& message) {
  return services_.send && services_.send(message);
}

bool AudioDaemon::SendSequence(std::initializer_list<int64_t> wParams, int64_t firstLParam) {
  bool first = true;
  for (const int64_t wParam : wParams) {
    const platform::BusMessage message{
        .name = kAudioDaemonMessage, .wParam = wParam, .lParam = first ? firstLParam : 0};
    first = false;
    if (!Send(message)) return false;
  }
  return true;
}

void AudioDaemon::Find() {
  const platform::BusMessage hello{
      .name = kAudioDaemonMessage, .wParam = kDaemonHello, .lParam = kMainWindowHandle};
  known_ = Send(hello);
  if (!known_) return;
  ++finds_;
  lastBlock_ = Now();
  // A program found anew (a restarted one among them) has been told nothing yet: should its
  // start get lost, the next SetCapturing sends it again instead of trusting what the
  // program before it was told.
  toldCapturing_ = -1;
  if (SendSequence({kDaemonReset, kDaemonStart}, 0)) toldCapturing_ = 1;
}

void AudioDaemon::SetCapturing(bool capturing) {
  if (!known_ || toldCapturing_.load() == int{capturing}) return;
  if (SendMessage(capturing ? kDaemonStart : kDaemonStop, 0)) toldCapturing_ = int{capturing};
}

void AudioDaemon::Stop() {
  const platform::BusMessage stop{.name = kAudioDaemonMessage, .wParam = kDaemonStop};
  known_ = Send(stop);
  if (known_) std::ignore = SendSequence({kDaemonRelease, kDaemonQuit}, 0);
}

bool AudioDaemon::SendMessage(int64_t wParam, int64_t lParam) {
  if (!known_) return false;
  return Send({.name = kAudioDaemonMessage, .wParam = wParam, .lParam = lParam});
}

bool AudioDaemon::SendStyleLevels(const profiles::AudioStyleRecord& record) {
  if (!known_) return false;
  const auto block = StyleLevelsBlock(profiles::LevelsToSend(record));
  return Send({.name = kAudioDaemonMessage,
               .wParam = kMainWindowHandle,
               .dataKind = kStyleLevelsBlockKind,
               .data = std::vector<uint8_t>(block.begin(), block.end())});
}

void AudioDaemon::NoteBlock(uint32_t kind, std::span<const uint8_t> data) {
  lastBlock_ = Now();
  constexpr size_t kStateOffset = 3 * sizeof(uint32_t);
  if (kind == 2 && data.size() >= kStateOffset + sizeof(uint32_t)) {
    uint32_t state = 0;
    std::memcpy(&state, data.data() + kStateOffset, sizeof state);
    reportedState_ = state;
  }
}

pid_t AudioDaemon::LaunchedProcess() {
  std::lock_guard lock(childLock_);
  return child_;
}

bool AudioDaemon::ChildRuns() {
  std::lock_guard lock(childLock_);
  if (child_ <= 0) return false;
  if (::waitpid(child_, nullptr, WNOHANG) == 0) return true;
  child_ = -1;
  return false;
}

bool AudioDaemon::LooksHung() const {
  if (reportedState_ == kCaptureStateStopped) return false;
  const auto silent = std::chrono::steady_clock::duration(Now() - lastBlock_.load());
  return silent > kCaptureHangTime;
}

void AudioDaemon::EndHungChild() {
  std::lock_guard lock(childLock_);
  if (child_ <= 0) return;
  platform::DebugOutput("the capture program sends no blocks: it is started again");
  ::kill(child_, SIGKILL);
  ::waitpid(child_, nullptr, 0);
  child_ = -1;
  known_ = false;
  reportedState_ = 0;
}

void AudioDaemon::Watch(platform::Event& exit) {
  // The step sleeps on the exit event, so the watch ends as soon as it is told to.
  while (!exit.Wait(kWatchStepMs)) {
    if (services_.onStep) services_.onStep();
    if (ChildRuns() && LooksHung()) EndHungChild();
    // A program of ours that still runs holds its mark; only otherwise is the mark asked,
    // since asking takes the lock for a moment.
    const bool running =
        ChildRuns() || (services_.isRunning ? services_.isRunning() : IsCaptureProgramRunning());
    if (running) {
      // A program slower to take its bus name than the launch's wait is found now.
      if (!known_) Find();
      continue;
    }
    known_ = false;
    if (!Launch(exit)) continue;
    if (exit.Wait(kLaunchSettleMs)) break;
    Find();
  }
  platform::DebugOutput("AudioDaemonThreadPrc stop");
}

}  // namespace velmora::app
