// The program's handling of the window messages that belong to feature parts
// (WindowMessageRoutes): the input hook's messages and switch go to the input hook's routes,
// the profile switch to the profile handlers; the feature menus' commands and the capture
// program's audio data have no handler yet, and a feature that adds one gives this class a
// member for it.
#pragma once

#include "app/input_hook/input_hook_routes.h"
#include "app/main_window.h"
#include "app/profile/profile_handlers.h"

namespace velmora::app {

class WindowMessageHandlers : public WindowMessageRoutes {
 public:
  explicit WindowMessageHandlers(InputHookRoutes& inputHook) : inputHook_(inputHook) {}

  void OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam) override;
  void SetInputHook(bool installed) override;
  // Timer 1055: the devices switch to the profiles their panels now show.
  void SwitchProfile() override {
    if (profiles_ != nullptr) profiles_->SwitchChosenProfiles();
  }
  void SetProfileHandlers(ProfileHandlers* profiles) { profiles_ = profiles; }
  // No feature opens a menu of its own yet.
  void OnMenuCommand(const std::string&, const std::string&) override {}
  // No feature takes the capture program's data yet; its blocks are dropped.
  void OnAudioData(uint32_t, const std::vector<uint8_t>&) override {}
  void OnWindowActivated(bool active) override;
  bool OnWindowInput(const toolkit::HostInputEvent& event) override;

 private:
  InputHookRoutes& inputHook_;
  ProfileHandlers* profiles_ = nullptr;
};

}  // namespace velmora::app
