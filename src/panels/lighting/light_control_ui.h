#pragma once

// CLightControlUI ("LightControl"): a device page's lighting panel. It shows the device's
// lighting record (mode, brightness, speed, direction, colour, multi-colour flag and, for
// keyboards, the secondary and custom modes) and the audio-lighting record, and enables its
// groups of controls by the selected mode with one rule table per device kind. It is a view:
// it never talks to the device. Setters change controls without sending notifications.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "devices/device_links.h"
#include "profiles/light_records.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class CComboUI;
class COptionUI;
class CColorPaletteUI;
class CProgressUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

inline constexpr const char* kLightControlClass = "LightControl";

// The lighting record's first three words as the panel reads them (little-endian bytes).
struct LightWords {
  uint8_t mode = 0;
  uint8_t brightness = 0;
  uint8_t speed = 0;
  uint8_t direction = 0;
  uint8_t multiColour = 0;
  uint8_t red = 0, green = 0, blue = 0;
  uint8_t secondaryMode = 0;
};
LightWords UnpackLightWords(uint32_t word0, uint32_t word1, uint32_t word2);

// 0xFF000000 | red << 16 | green << 8 | blue.
constexpr uint32_t ArgbOf(uint8_t red, uint8_t green, uint8_t blue) {
  return 0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | uint32_t{blue};
}

enum class Component : int { Red = 0, Green = 1, Blue = 2 };
// The component of an ARGB colour.
uint8_t ComponentOf(uint32_t argb, Component component);
// The number a digit-only colour edit holds: empty counts 0, above 255 counts 255.
int ColourEditValue(const std::string& text);

class CLightControlUI : public toolkit::CHorizontalLayoutUI, public devices::LightingPanelLink {
 public:
  ~CLightControlUI() override = default;
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // devices::LightingPanelLink
  void ShowLightInfo(uint32_t word0, uint32_t word1, uint32_t word2) override;
  void SetCustomMode(int index) override;
  void SetColour(uint8_t red, uint8_t green, uint8_t blue) override;
  [[nodiscard]] bool GetColour(uint8_t& red, uint8_t& green, uint8_t& blue) const override;
  void InitLightModes(const std::vector<std::string>& names, const std::vector<bool>& visible,
                      int maxBrightness, int maxSpeed) override;
  void ShowAudioLight(const profiles::AudioLightRecord& record) override;

  void SetLightKind(int kind) { kind_ = kind; }

  void SetMode(int index);
  int GetMode();  // -1 without the combo
  int GetCustomMode();
  // Selects "custom_bright_color_btn" (bright) or "custom_off_color_btn".
  void ShowCustomKeyBrush(bool bright);
  void SetSecondaryMode(int index);
  int GetSecondaryMode();  // -1 without the combo
  void SetBrightness(int value);
  int GetBrightness();  // 0 without the slider
  void SetSpeed(int value);
  int GetSpeed();
  void SetColourText(Component component, const std::string& text);
  std::string GetColourText(Component component);  // empty without the edit
  // Palette selection and colour display.
  void SetPaletteColour(uint32_t argb);
  uint32_t GetPaletteColour();  // 0xFF000000 without the palette
  void SetColourDisplay(uint32_t argb);
  // Background colour of "color_option_" + index; 0 without such a control.
  uint32_t GetOptionColour(int index);
  void SetMultiColour(bool on);
  bool GetMultiColour();
  // Whether the mode lets the user turn the multi-colour switch on.
  bool IsMultiColourOffered();
  // Set: "deng_FXL_check" selected, "deng_FXR_check" cleared; clear: the reverse.
  void SetDirection(bool left);
  // "deng_same_mode" is visible only with several devices and shown.
  void ShowSameMode(bool shown);
  void SetMultiDevice(bool several);
  void ApplyModeLayout(int kind, int mode);

  // Audio lighting. Each returns false (and logs why) when one of its controls is missing.
  [[nodiscard]] bool SetAudioLightInfo(const profiles::AudioLightRecord& record);
  // Takes what the panel shows into record, the device's record (the panel holds none of its
  // own, so no edit can be undone by a stale copy): the style, the multi-colour flag and the
  // edited colour (byte 8); with takeColour the colour display becomes the edited colour.
  [[nodiscard]] bool GetAudioLightInfo(bool takeColour, profiles::AudioLightRecord& record);
  uint32_t GetAudioOptionColour(int index);
  uint32_t GetAudioPaletteColour();
  // The audio colour edit's text; false when the edit is missing.
  [[nodiscard]] bool GetAudioColourText(Component component, std::string& text);

 private:
  toolkit::CControlUI* Find(const std::string& name) const;
  toolkit::CComboUI* Combo(const char* name) const;
  toolkit::CProgressUI* Slider(const char* name) const;
  toolkit::COptionUI* Option(const char* name) const;
  toolkit::CColorPaletteUI* Palette(const char* name) const;
  void Enable(const char* name, bool on);
  void Show(const char* name, bool on);
  void SelectTab(const char* name, int index);
  void SetDirectionTexts(const char* left, const char* right);
  void ShowAudioColour(uint32_t argb);

  // Sub-controls found by name, kept once found.
  mutable std::map<std::string, toolkit::CControlUI*> found_;
  int kind_ = 0;
  bool multiDevice_ = false;
};

}  // namespace velmora::panels
