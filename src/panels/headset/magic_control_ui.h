#pragma once

// CMagicControlUI ("MagicControl"): the headset page's voice-changer panel: the on/off switch
// and the four presets, which are enabled only while the voice changer is on. It is a view: the
// headset fills it and reads it back through devices::HeadsetVoiceChangerPanel. Setters change
// controls without notifications; a missing control is skipped.

#include <string>

#include "devices/headset/headset_audio_panels.h"
#include "panels/headset/headset_audio_availability.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class COptionUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

inline constexpr const char* kMagicControlClass = "MagicControl";
inline constexpr const char* kVoiceChangerOptionPrefix = "magic_option_";
inline constexpr int kVoiceChangerPresetCount = 4;

class CMagicControlUI : public toolkit::CHorizontalLayoutUI,
                        public devices::HeadsetVoiceChangerPanel {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  void SetDeviceType(int type) { deviceType_ = type; }
  int GetDeviceType() const { return deviceType_; }
  // The preset last shown: 1-4, 0 for none.
  int GetVoiceChangerType() const { return preset_; }

  // Enables the controls that can work and gives the others the reason as their tool tip.
  void ShowAudioAvailability(const HeadsetAudioAvailability& availability);

  // devices::HeadsetVoiceChangerPanel
  void ShowVoiceChangerOn(bool on) override;
  // Selects preset n (1-4) alone; another n selects none and is remembered as 0.
  void ShowVoiceChangerType(int preset) override;
  [[nodiscard]] bool IsVoiceChangerChecked() override;  // false without the switch
  void SetOptionsEnabled(bool enabled) override;

 private:
  toolkit::COptionUI* PresetOption(int n);
  toolkit::COptionUI* EnableOption();
  toolkit::CControlUI* OptionLayout();

  int deviceType_ = 0;
  int preset_ = 0;
  bool optionsEnabled_ = false;
  HeadsetAudioAvailability availability_;

  toolkit::COptionUI* lastOption_ = nullptr;
  toolkit::COptionUI* enableOption_ = nullptr;
  toolkit::CControlUI* optionLayout_ = nullptr;
  toolkit::CControlUI* notice_ = nullptr;
};

}  // namespace velmora::panels
