// The music lighting on the main window's side: the capture program (started, found, watched
// on worker slot 1, stopped), its blocks feeding the first keyboard, the audio style document
// and its window, the test sliders' messages and the answer to the tool query.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/dispatch/audio_lighting_routes.h"
#include "app/music/audio_daemon.h"
#include "app/music/audio_spectrum.h"
#include "profiles/audio_style_document.h"

namespace velmora::platform {
class MessageBus;
}
namespace velmora::devices {
class COrvaneUSBDevice;
class MainWindowDevices;
}  // namespace velmora::devices

namespace velmora::app {

class CMainWnd;

class MusicLighting : public AudioLightingRoutes {
 public:
  // The worker slot of the capture program's watch.
  static constexpr size_t kWorkerSlot = 1;

  struct Paths {
    std::string program;      // velmora-audio-record
    std::string userFile;     // the user's "AudioFile.json"
    std::string defaultFile;  // DefaultData's "AudioFile.json"
  };
  // The paths of an installed program: the capture program beside the executable, the user
  // file in UserDataPath(), the default in programData's DefaultData.
  static Paths ProgramPaths(const std::string& programData);

  explicit MusicLighting(Paths paths);
  ~MusicLighting() override;
  MusicLighting(const MusicLighting&) = delete;
  MusicLighting& operator=(const MusicLighting&) = delete;

  // The bus the capture window and "WorkTool" are reached over; null: none is reached.
  void SetBus(platform::MessageBus* bus) { bus_ = bus; }
  // The window that owns the style window and shows the launch's message box; null at the end.
  void SetWindow(CMainWnd* window);

  // Start-up: the watch on worker slot 1, the capture program, the style document (the levels
  // go out once the capture window is found).
  void Start(devices::MainWindowDevices& devices);
  // Timer 1011 and the watch: finds the capture window and sends it the start messages and
  // the current style's levels.
  void FindAudioDaemon();
  // Shut-down, after the workers ended: the stop messages.
  void StopAudioDaemon();
  bool IsAudioDaemonKnown() const { return daemon_.IsKnown(); }
  bool SendAudioDaemonMessage(int64_t wParam, int64_t lParam) {
    return daemon_.SendMessage(wParam, lParam);
  }
  // UI thread: a capture program found since the last call gets the current style's levels,
  // and the capture program captures only while the first keyboard runs its music effect and
  // rests (measuring nothing) otherwise. The watch asks for it once a second.
  void SyncCaptureProgram();
  // Whether the device runs its music effect (the effect named "light_mode_music"), and that
  // effect's index among its effects (nullopt while it has read none).
  static bool RunsMusic(const devices::COrvaneUSBDevice& device);
  static std::optional<uint8_t> MusicEffect(const devices::COrvaneUSBDevice& device);

  // A block arrived on the bus thread: only the watch's sign of life is noted there.
  void NoteBlock(uint32_t kind, std::span<const uint8_t> data) { daemon_.NoteBlock(kind, data); }
  // A block on the UI thread: condensed and handed to the first keyboard.
  void OnAudioData(uint32_t kind, std::span<const uint8_t> data);
  // The tool query message: the tool reply to "WorkTool" when it is there.
  void AnswerToolQuery();

  // AudioLightingRoutes
  void OpenAudioStyleWindow() override;
  void ResetAudioStyleDocument() override;

  // The current record, and a record chosen elsewhere (the bus API): it is sent, becomes
  // the document's and is saved, as the style window's OK does. False when it could not be
  // saved.
  const profiles::AudioStyleRecord& CurrentRecord() const { return current_; }
  bool CommitStyleRecord(const profiles::AudioStyleRecord& record);

  // The keyboard's effect before the bus API switched it to music, to go back to.
  void SetEffectBeforeMusic(uint8_t effect) { effectBeforeMusic_ = effect; }
  uint8_t EffectBeforeMusic() const { return effectBeforeMusic_; }

  AudioDaemon& Daemon() { return daemon_; }
  const AudioSpectrum& Spectrum() const { return spectrum_; }

 private:
  struct WindowLink;
  bool SendToCapture(const platform::BusMessage& message);
  void ShowLaunchFailure(platform::Event& exit);
  // Runs work on the UI thread with the window, when there is one; from any thread.
  void PostToWindow(std::function<void(CMainWnd&)> work);
  devices::COrvaneUSBDevice* FirstKeyboard();
  profiles::AudioStyleRecord ReadAudioStyle();

  platform::MessageBus* bus_ = nullptr;
  std::shared_ptr<WindowLink> window_;
  AudioDaemon daemon_;
  AudioSpectrum spectrum_;
  profiles::AudioStyleDocument document_;
  profiles::AudioStyleRecord current_;
  bool styleWindowOpen_ = false;
  uint8_t effectBeforeMusic_ = 0;
  int levelsSentForFind_ = 0;  // the find whose capture program got the levels
};

}  // namespace velmora::app
