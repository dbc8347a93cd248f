// The program's handling of the window messages that belong to feature parts
// (WindowMessageRoutes): the input hook's messages and switch go to the input hook's routes;
// the macro editor's action menu and hook messages go to its handlers, the profile switch to the
// profile handlers; the capture program's audio data to the music lighting.
#pragma once

#include "app/input_hook/input_hook_routes.h"
#include "app/macros/macro_handlers.h"
#include "app/main_window.h"
#include "app/music/music_lighting.h"
#include "app/profile/profile_handlers.h"

namespace velmora::app {

class WindowMessageHandlers : public WindowMessageRoutes {
 public:
  explicit WindowMessageHandlers(InputHookRoutes& inputHook) : inputHook_(inputHook) {}
  // The macro editor's handlers: its action menu's commands and the hook's macro messages.
  void SetMacros(MacroHandlers* macros) { macros_ = macros; }

  void OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam) override;
  void SetInputHook(bool installed) override;
  // Timer 1055: the devices switch to the profiles their panels now show.
  void SwitchProfile() override {
    if (profiles_ != nullptr) profiles_->SwitchChosenProfiles();
  }
  void SetProfileHandlers(ProfileHandlers* profiles) { profiles_ = profiles; }
  // The macro editor's action menu.
  void OnMenuCommand(const std::string& name, const std::string& userData) override;
  // The capture program's blocks go to the music lighting (dropped without one).
  void SetMusic(MusicLighting* music) { music_ = music; }
  void OnAudioData(uint32_t kind, const std::vector<uint8_t>& data) override {
    if (music_ != nullptr) music_->OnAudioData(kind, data);
  }
  void OnWindowActivated(bool active) override;
  bool OnWindowInput(const toolkit::HostInputEvent& event) override;

 private:
  InputHookRoutes& inputHook_;
  ProfileHandlers* profiles_ = nullptr;
  MacroHandlers* macros_ = nullptr;
  MusicLighting* music_ = nullptr;
};

}  // namespace velmora::app
