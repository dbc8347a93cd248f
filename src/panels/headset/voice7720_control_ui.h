#pragma once

// CVoice7720ControlUI ("Voice7720Control"): the headset page's voice and equaliser panel. It
// shows the microphone and monitoring switches and levels, the twelve preset equalisers and the
// custom one, the ten band sliders and the list of the user's custom equalisers. It is a view:
// the headset fills it and reads it back through devices::HeadsetVoicePanel; the main window
// routes its notifications to the headset. Setters change controls without notifications; a
// missing control is skipped and its getter answers the default documented below.

#include <string>
#include <vector>

#include "devices/headset/headset_audio_panels.h"
#include "panels/headset/headset_audio_availability.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class CComboUI;
class COptionUI;
class CSliderUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

inline constexpr const char* kVoice7720ControlClass = "Voice7720Control";
inline constexpr const char* kEqualiserOptionPrefix = "7720_eq_option_";
inline constexpr const char* kEqualiserSliderPrefix = "7720_eq_hz_slider_";
// Options 1-12 are the presets, 13 the custom equaliser; sliders 0-9 are bands 1-10.
inline constexpr int kEqualiserOptionCount = 13;
inline constexpr int kEqualiserSliderCount = 10;
// The height of a custom equaliser's row in the name list.
inline constexpr int kCustomNameItemHeight = 30;

class CVoice7720ControlUI : public toolkit::CHorizontalLayoutUI, public devices::HeadsetVoicePanel {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  void SetDeviceType(int type) { deviceType_ = type; }
  int GetDeviceType() const { return deviceType_; }
  // The equaliser type last shown: 1-13, 0 for none.
  int GetEqualiserType() const { return equaliserType_; }

  // Enables the controls that can work, gives the others the reason as their tool tip, and
  // shows the reason under the panel's title.
  void ShowAudioAvailability(const HeadsetAudioAvailability& availability);
  const HeadsetAudioAvailability& GetAudioAvailability() const { return availability_; }

  // devices::HeadsetVoicePanel
  void ShowMicrophoneOn(bool on) override;
  void SetMicrophoneSlider(int position) override;
  [[nodiscard]] int GetMicrophoneSlider() override;  // -1 without the slider
  void ShowMonitorOn(bool on) override;
  void SetMonitorSlider(int position) override;
  [[nodiscard]] int GetMonitorSlider() override;  // -1 without the slider
  // Selects option n (1-13) alone; another n selects none and is remembered as 0.
  void ShowEqualiserType(int type) override;
  // The custom equaliser controls are enabled only in custom mode.
  void SetCustomMode(bool on) override;
  void SetBandValue(int band, int value) override;
  [[nodiscard]] int GetBandValue(int band) override;  // -1 without the slider
  void ClearCustomNames() override;
  void AddCustomName(const std::string& name) override;
  // Selects without notification (-1: none) and empties the name field.
  void SelectCustom(int slot) override;
  [[nodiscard]] int GetSelectedCustom() override;  // -1 for none or without the list
  [[nodiscard]] int GetCustomCount() override;     // 0 without the list
  [[nodiscard]] std::string GetCustomNameAt(int slot) override;
  void RemoveCustom(int slot) override;
  void SetCustomNameText(const std::string& text);
  [[nodiscard]] std::string GetCustomNameText() override;  // empty without the edit

 private:
  toolkit::COptionUI* EqualiserOption(int n);
  toolkit::CSliderUI* BandSlider(int band);
  toolkit::CControlUI* CustomLayout();
  toolkit::CComboUI* NameList();
  toolkit::CControlUI* NameEdit();
  toolkit::COptionUI* MicrophoneOption();
  toolkit::CSliderUI* MicrophoneSlider();
  toolkit::COptionUI* MonitorOption();
  toolkit::CSliderUI* MonitorSlider();
  void ShowControlState(toolkit::CControlUI* control, const AudioControlState& state);

  int deviceType_ = 0;
  int equaliserType_ = 0;
  bool customMode_ = false;
  HeadsetAudioAvailability availability_;

  toolkit::COptionUI* lastOption_ = nullptr;
  toolkit::CSliderUI* lastSlider_ = nullptr;
  toolkit::CControlUI* customLayout_ = nullptr;
  toolkit::CComboUI* nameList_ = nullptr;
  toolkit::CControlUI* nameEdit_ = nullptr;
  toolkit::COptionUI* micOption_ = nullptr;
  toolkit::CSliderUI* micSlider_ = nullptr;
  toolkit::COptionUI* monitorOption_ = nullptr;
  toolkit::CSliderUI* monitorSlider_ = nullptr;
  toolkit::CControlUI* notice_ = nullptr;
};

}  // namespace velmora::panels
