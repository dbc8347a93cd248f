/*
 * Connects the capture program to the main window. An AudioDaemon's callbacks send over the
 * message bus, report launch failures and, at each watch step, post SyncCaptureProgram to the UI
 * thread. The watch thread reaches the window only through a mutex-guarded WindowLink shared with
 * every posted task, so each task checks the window again when it runs. Incoming blocks pass
 * through AudioSpectrum to the first keyboard. The style record is read from the audio style
 * document, sent to the capture program, and saved.
 */
#include "app/music/music_lighting.h"

#include <mutex>

#include "app/app_identity.h"
#include "app/main_window.h"
#include "app/music/music_wnd.h"
#include "app/music/tool_query.h"
#include "devices/discovery/main_window_devices.h"
#include "platform/debug_output.h"
#include "platform/message_bus.h"
#include "platform/paths.h"

namespace velmora::app {
namespace {

constexpr char kMusicEffectName[] = "light_mode_music";

// The first keyboard of the keyboard list, as the block handling's sink; nothing is handed on
// without one.
class KeyboardSink : public AudioLightSink {
 public:
  // keyboard is null when no keyboard is listed; both callbacks then drop the data.
  explicit KeyboardSink(devices::COrvaneUSBDevice* keyboard) : keyboard_(keyboard) {}
  void FeedAudioSpectrum(const int32_t* values, size_t count) override {
    if (keyboard_ != nullptr) keyboard_->FeedAudioSpectrum(values, count);
  }
  void SetAudioLightParams(const uint32_t* values, size_t count) override {
    if (keyboard_ != nullptr) keyboard_->SetAudioLightParams(values, count);
  }

 private:
  devices::COrvaneUSBDevice* keyboard_;
};

}  // namespace

// The window as the watch thread reaches it: cleared on the UI thread when the window goes,
// so a message box posted from the watch finds no window any more.
struct MusicLighting::WindowLink {
  std::mutex lock;
  CMainWnd* window = nullptr;
};

MusicLighting::Paths MusicLighting::ProgramPaths(const std::string& programData) {
  return {.program = platform::JoinPath(platform::ExecutableDir(), kAudioRecordProgram),
          .userFile = platform::UserDataPath() + profiles::kAudioStyleFileName,
          .defaultFile = platform::JoinPath(platform::JoinPath(programData, "DefaultData"),
                                            std::string("AudioFile") + ".json")};
}

MusicLighting::MusicLighting(Paths paths)
    : window_(std::make_shared<WindowLink>()),
      daemon_({.send = [this](const platform::BusMessage& m) { return SendToCapture(m); },
               .programPath = paths.program,
               .launchFailed = [this](platform::Event& exit) { ShowLaunchFailure(exit); },
               .isRunning = {},
               .onStep = [this] { PostToWindow([this](CMainWnd&) { SyncCaptureProgram(); }); }}),
      document_(paths.userFile, paths.defaultFile) {}

// Tasks already posted hold their own shared_ptr to the link; after this they find no window and
// do nothing.
MusicLighting::~MusicLighting() { SetWindow(nullptr); }

void MusicLighting::SetWindow(CMainWnd* window) {
  std::lock_guard guard(window_->lock);
  window_->window = window;
}

bool MusicLighting::SendToCapture(const platform::BusMessage& message) {
  // With no bus set, every send fails, so Find leaves the daemon unknown.
  return bus_ != nullptr && bus_->PostTo(kAudioRecordBusName, kAudioRecordObjectPath, message);
}

void MusicLighting::ShowLaunchFailure(platform::Event& exit) {
  toolkit::Host* host = nullptr;
  {
    std::lock_guard guard(window_->lock);
    // Only the host pointer is taken under the lock; the post itself happens without holding it.
    if (window_->window != nullptr) host = window_->window->GetHost();
  }
  if (host == nullptr) return;
  // The box is the UI thread's; the watch waits until it is dismissed or the watch must end.
  auto dismissed = std::make_shared<platform::Event>(platform::Event::ResetMode::Manual);
  host->Loop().Post([link = window_, dismissed] {
    CMainWnd* window = nullptr;
    {
      std::lock_guard guard(link->lock);
      window = link->window;
    }
    if (window != nullptr)
      std::ignore =
          window->ShowMessageBox(std::string(kRecordOpenFailedKey), MessageBoxButtons::Notice);
    // The event is set even when the window is gone, so the watch is never left waiting for a box
    // that is not shown.
    dismissed->Set();
  });
  // Either the exit event or the dismissal ends the wait; both lead to the same return, so the
  // result is ignored.
  std::ignore = platform::Event::WaitAny({&exit, dismissed.get()}, platform::kInfinite);
}

void MusicLighting::PostToWindow(std::function<void(CMainWnd&)> work) {
  toolkit::Host* host = nullptr;
  {
    std::lock_guard guard(window_->lock);
    if (window_->window != nullptr) host = window_->window->GetHost();
  }
  if (host == nullptr) return;
  host->Loop().Post([link = window_, work = std::move(work)] {
    CMainWnd* window = nullptr;
    {
      std::lock_guard guard(link->lock);
      window = link->window;
    }
    if (window != nullptr) work(*window);
  });
}

// The effect's position in modes is its number; nullopt when no mode carries the music name.
std::optional<uint8_t> MusicLighting::MusicEffect(const devices::COrvaneUSBDevice& device) {
  const auto ranges = device.GetLightRanges();
  for (size_t i = 0; i < ranges.modes.size(); ++i) {
    if (ranges.modes[i].name == kMusicEffectName) return static_cast<uint8_t>(i);
  }
  return std::nullopt;
}

bool MusicLighting::RunsMusic(const devices::COrvaneUSBDevice& device) {
  const std::optional<uint8_t> music = MusicEffect(device);
  return music && device.ReadLightRecord().selectItem == *music;
}

devices::COrvaneUSBDevice* MusicLighting::FirstKeyboard() {
  // The lock is held during the device list query, so the window cannot be cleared in the middle
  // of it.
  std::lock_guard guard(window_->lock);
  if (window_->window == nullptr) return nullptr;
  const auto keyboards = window_->window->Devices().Devices(devices::DeviceList::Keyboards);
  return keyboards.empty() ? nullptr : keyboards.front();
}

void MusicLighting::SyncCaptureProgram() {
  if (!daemon_.IsKnown()) return;
  // Finds() rises with each successful Find, so each newly found program gets the levels once.
  // After the first find, 1 differs from 0, the levels go out, and 1 is recorded.
  if (const int finds = daemon_.Finds(); finds != levelsSentForFind_) {
    levelsSentForFind_ = finds;
    std::ignore = daemon_.SendStyleLevels(current_);
  }
  devices::COrvaneUSBDevice* keyboard = FirstKeyboard();
  // A message is sent only on a change, because SetCapturing returns early when the program was
  // last told the same state.
  daemon_.SetCapturing(keyboard != nullptr && RunsMusic(*keyboard));
}

void MusicLighting::Start(devices::MainWindowDevices& devices) {
  devices.StartWorker(kWorkerSlot, [this](platform::Event& exit) { daemon_.Watch(exit); });
  // never is never set, so the box of a failed start-up launch waits only for its dismissal.
  platform::Event never(platform::Event::ResetMode::Manual);
  std::ignore = daemon_.Launch(never);
  document_.Load();
  // The capture window is not found yet at start-up: the levels go out once it is.
  std::ignore = daemon_.SendStyleLevels(ReadAudioStyle());
}

void MusicLighting::FindAudioDaemon() {
  daemon_.Find();
  // Syncing right after the find gives a new program its levels and capture state at once rather
  // than at the next watch step.
  SyncCaptureProgram();
}

void MusicLighting::StopAudioDaemon() { daemon_.Stop(); }

void MusicLighting::OnAudioData(uint32_t kind, std::span<const uint8_t> data) {
  // A new sink for each block picks up whichever keyboard is first at that moment.
  KeyboardSink sink(FirstKeyboard());
  std::ignore = spectrum_.TakeBlock(kind, data, sink);
}

void MusicLighting::AnswerToolQuery() {
  if (bus_ == nullptr) return;
  const auto reply = BuildToolReply();
  const platform::BusMessage message{.name = "WM_COPYDATA",
                                     .wParam = kMainWindowHandle,
                                     .dataKind = kToolReplyBlockKind,
                                     .data = std::vector<uint8_t>(reply.begin(), reply.end())};
  // No "WorkTool" running is the usual case: the call then fails quietly.
  std::ignore = bus_->PostTo(kWorkToolBusName, kWorkToolObjectPath, message);
}

profiles::AudioStyleRecord MusicLighting::ReadAudioStyle() {
  current_ = document_.Read();
  return current_;
}

void MusicLighting::ResetAudioStyleDocument() {
  document_.Reset();
  // current_ is reloaded from the reset document.
  std::ignore = ReadAudioStyle();
}

bool MusicLighting::CommitStyleRecord(const profiles::AudioStyleRecord& record) {
  // The levels go out before the save, so the capture program follows the record even when saving
  // fails.
  std::ignore = daemon_.SendStyleLevels(record);
  current_ = record;
  document_.Write(record);
  return document_.Save() == profiles::WriteResult::Ok;
}

void MusicLighting::OpenAudioStyleWindow() {
  CMainWnd* owner = nullptr;
  {
    std::lock_guard guard(window_->lock);
    owner = window_->window;
  }
  // styleWindowOpen_ stops a call made during the modal loop from opening a second window.
  if (styleWindowOpen_ || owner == nullptr || owner->GetHost() == nullptr) return;
  MusicWnd window;
  if (!window.Open(*owner->GetHost(), owner)) return;
  window.SetAudioStyleDpi(owner->GetDpi());
  window.SetStyleRecord(ReadAudioStyle());
  styleWindowOpen_ = true;
  window.CenterWindow();
  // Only a ShowModal result of 1 commits; any other result leaves the record and the file
  // unchanged.
  if (window.ShowModal() == 1 && !CommitStyleRecord(window.GetStyleRecord()))
    platform::DebugOutput("AudioFile.json cannot be written");
  styleWindowOpen_ = false;
}

}  // namespace velmora::app
