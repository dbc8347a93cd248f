// The main window's operations that the event dispatch runs: the window implements them.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/core/ui_types.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::toolkit {
class CControlUI;
}

namespace velmora::app {

enum class SystemCommand { Minimise, Maximise, Restore };

// The nine title buttons the window holds references to.
enum class TitleButton {
  Close,
  Maximise,
  Restore,
  Minimise,
  Skin,
  GameMode,
  Cloud,
  SmartEyes,
  Set
};

// Button sets of the message box: a notice with "confirm_btn" only, or a question with
// "confirm_btn" and "cancel_btn".
enum class MessageBoxButtons : int { Notice = 0, Question = 1 };
// What the message box returns when the user confirmed.
inline constexpr int kMessageBoxConfirmed = 1;

// The desktop's own settings tools the window can launch.
enum class DesktopSettings : int { Keyboard = 0, Mouse = 1 };

// Window message 1054: wParam 1 installs the input hook for the window, 0 removes it.
inline constexpr uint32_t kInputHookMessage = 1054;

// The window-level operations of the dispatch tables. All run on the UI thread.
class MainWindowActions {
 public:
  virtual ~MainWindowActions() = default;

  // The start-up sequence that runs once the skin is built ("windowinit").
  virtual void RunWindowInit() = 0;
  // "root" was resized: when the display changed since, clear that flag and lay the window
  // out for the screen again.
  virtual void OnRootResized() = 0;
  // Close the child windows, hide the window to the tray and tell the devices it is hidden.
  virtual void CloseToTray() = 0;
  // Hide the window (the no-device notice's button).
  virtual void HideWindow() = 0;
  // Flip the light-control flag, announce it to other programs and hand it to the devices.
  virtual void FlipLightControl() = 0;
  virtual void SendSystemCommand(SystemCommand command) = 0;
  // Open the skin window placed next to anchor.
  virtual void OpenSkinWindow(toolkit::CControlUI& anchor) = 0;
  // Open the menu of interface languages under anchor; choosing one switches the language.
  virtual void OpenLanguageMenu(toolkit::CControlUI& anchor) = 0;
  // Open the settings window (once at a time), centred on the screen or under the title bar.
  virtual void OpenSettingsWindow(bool centred) = 0;
  // Ask or tell the user; textKey is a language key. kMessageBoxConfirmed when confirmed.
  [[nodiscard]] virtual int ShowMessageBox(const std::string& textKey,
                                           MessageBoxButtons buttons) = 0;
  // Tell the user text that is already in the interface language (a filled-in format).
  [[nodiscard]] virtual int ShowMessageText(const std::string& text, MessageBoxButtons buttons) {
    return ShowMessageBox(text, buttons);
  }
  // Start the one-shot timer (1055, 400 ms) from which the selected profile is switched to.
  virtual void StartProfileSwitchTimer() = 0;
  // Post a message to the window itself (kInputHookMessage).
  virtual void PostWindowMessage(uint32_t message, toolkit::UiWParam wParam,
                                 toolkit::UiLParam lParam) = 0;
  // Whether the audio capture program's window has been found.
  [[nodiscard]] virtual bool IsAudioDaemonKnown() const = 0;
  // Send the audio capture program the audio daemon message; false when it did not get it.
  [[nodiscard]] virtual bool SendAudioDaemonMessage(toolkit::UiWParam wParam,
                                                    toolkit::UiLParam lParam) = 0;
  // Start the desktop's keyboard or mouse settings tool, without waiting for it.
  virtual void LaunchDesktopSettings(DesktopSettings which) = 0;

  // The device of the selected selector entry; null when none is selected.
  [[nodiscard]] virtual devices::COrvaneUSBDevice* GetCurrentDevice() const = 0;
  // The title button the window looked up; null when the skin has none.
  [[nodiscard]] virtual toolkit::CControlUI* GetTitleButton(TitleButton button) const = 0;

  // The device selector: an entry's select option changed, and the previous and next buttons.
  virtual void OnDeviceEntrySelected() = 0;
  virtual void SelectPreviousDevice() = 0;
  virtual void SelectNextDevice() = 0;
  // The edit lock of key editing and macro recording: with lockSelector the device selector
  // and the current device's profile panel are locked (or unlocked) with it; the current
  // device's key edit buttons are disabled while locked.
  virtual void SetEditLock(bool lockSelector, bool locked) = 0;
};

}  // namespace velmora::app
