// The interfaces through which a device talks to its page's companion panels.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace velmora::profiles {
struct AudioLightRecord;
struct KeyAssignment;
}  // namespace velmora::profiles

namespace velmora::devices {

class PageControl;

// What a device hands to and reads from its page's companion panels. The panels layer
// implements these; the device never sees a toolkit class.

// The key and light buttons of the device's picture on its page: the "DeviceKeyButton"
// controls named "key_<n>" and "light_<n>". The UI side binds them to the picture the device
// names; device logic only reaches them through this.
class KeyButtonBoard {
 public:
  virtual ~KeyButtonBoard() = default;
  // nullptr when the picture has no such button.
  virtual PageControl* KeyButton(int index) const = 0;
  virtual PageControl* LightButton(int index) const = 0;
};

// The lighting panel ("LightControlItem").
class LightingPanelLink {
 public:
  virtual ~LightingPanelLink() = default;
  // The lighting record as three 32-bit words (bytes 0-3, 4-7, 8-11, little-endian).
  virtual void ShowLightInfo(uint32_t word0, uint32_t word1, uint32_t word2) = 0;
  virtual void SetCustomMode(int index) = 0;
  virtual void SetColour(uint8_t red, uint8_t green, uint8_t blue) = 0;
  // The colour the panel shows; false when it shows none.
  [[nodiscard]] virtual bool GetColour(uint8_t& red, uint8_t& green, uint8_t& blue) const = 0;
  virtual void InitLightModes(const std::vector<std::string>& names,
                              const std::vector<bool>& visible, int maxBrightness,
                              int maxSpeed) = 0;
  // The audio-lighting record in the panel's music area.
  virtual void ShowAudioLight(const profiles::AudioLightRecord& record) = 0;
};

// The profile panel ("DeviceProfileItem").
class ProfilePanelLink {
 public:
  virtual ~ProfilePanelLink() = default;
  // The profile list changed on disk: the panel shows it again.
  virtual void ReloadProfileList() = 0;
  // The user switched the device to its profile number on the device itself (UI thread).
  virtual void DeviceSwitchedProfile(int number) = 0;
};

// The key assignment panel ("KeySetControlItem").
class KeyAssignPanelLink {
 public:
  virtual ~KeyAssignPanelLink() = default;
  virtual void ShowPanel() = 0;
  // Holds the key's current and default assignment and shows the current one.
  virtual void LoadKey(const profiles::KeyAssignment& current,
                       const profiles::KeyAssignment& factory) = 0;
  // The macro names the panel offers, in macro order.
  virtual void SetMacroNames(const std::vector<std::string>& names) = 0;
  // What the key capture field says about where keys are captured (a language key), or nothing
  // when keys are captured anywhere on the desktop (empty).
  virtual void ShowCaptureNotice(const std::string& textKey) = 0;
};

// The macro panel ("MacroControlItem").
class MacroPanelLink {
 public:
  virtual ~MacroPanelLink() = default;
  virtual void SetMacroNames(const std::vector<std::string>& names) = 0;
};

// The shooting pattern panel ("ShootControlItem") of a mouse page.
class ShootPanelLink {
 public:
  virtual ~ShootPanelLink() = default;
  // Pattern n's file was replaced from elsewhere (the device API): the panel shows it again.
  virtual void PatternFileChanged(int pattern) = 0;
};

// The power indicator: shows the six status bytes.
class PowerIndicatorLink {
 public:
  virtual ~PowerIndicatorLink() = default;
  virtual void ShowPowerStatus(std::span<const uint8_t, 6> status) = 0;
};

// The device's selector entry: its timers run the device's periodic work on the UI thread.
class SelectorEntryLink {
 public:
  virtual ~SelectorEntryLink() = default;
  virtual void StartDeviceTimer(int timerId, uint32_t intervalMs) = 0;
};

// The UI thread, as far as a device's worker threads reach it: work posted here runs on the
// UI thread, in order. Callable from any thread.
class UiThreadLink {
 public:
  virtual ~UiThreadLink() = default;
  virtual void Post(std::function<void()> work) = 0;
};

// Messages a device posts to the main window: the profile number the device runs after a
// resynchronise, and status byte 4 of a power status read (each as wParam, lParam 0).
inline constexpr uint32_t kDeviceProfileMessage = 3328;
inline constexpr uint32_t kDeviceStatusMessage = 3329;

// A monitor's size in pixels; 0 x 0 when it is not known.
struct MonitorSize {
  int width = 0;
  int height = 0;
};

// The main window, as far as a device addresses it.
class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;
  virtual void PostDeviceMessage(uint32_t message, uint64_t wParam, int64_t lParam) = 0;
  // The size of the monitor the main window is on (a mouse stores it in its parameter
  // record). UI thread.
  virtual MonitorSize GetMonitorSize() const { return {}; }
};

// The key-assignment vocabulary: the text keys that name an assignment, one per part of a
// key combination (modifiers first), e.g. {"keyboard_key_LCtrl", "keyboard_key_C"}; a key
// switched off names "close_text". Empty when the assignment has no name.
class KeyLabelSource {
 public:
  virtual ~KeyLabelSource() = default;
  virtual std::vector<std::string> TextKeys(uint8_t type, uint8_t first, uint8_t second) const = 0;
};

// The legends the user's keyboard layout prints on the keys: the text a key with a keyboard
// usage code produces (an AZERTY layout gives "A" for the usage of Q); empty where the layout
// gives no printable text.
class KeyLegendSource {
 public:
  virtual ~KeyLegendSource() = default;
  virtual std::string Legend(uint8_t usage) const = 0;
};

// Looks up the language text of a key (through the page's hidden "text_test" label on the
// real page); returns the key itself when there is no text.
class LanguageTexts {
 public:
  virtual ~LanguageTexts() = default;
  virtual std::string Text(const std::string& key) const = 0;
};

}  // namespace velmora::devices
