// What the headset's audio operations need from its two panels: the voice and equaliser panel
// (microphone, monitoring, equaliser bands and custom equalisers) and the voice-changer panel.
// The panels implement these; the device reaches them only through these links.
#pragma once

#include <string>

namespace velmora::devices {

class HeadsetVoicePanel {
 public:
  virtual ~HeadsetVoicePanel() = default;
  virtual void ShowMicrophoneOn(bool on) = 0;
  virtual void SetMicrophoneSlider(int position) = 0;
  [[nodiscard]] virtual int GetMicrophoneSlider() = 0;
  virtual void ShowMonitorOn(bool on) = 0;
  virtual void SetMonitorSlider(int position) = 0;
  [[nodiscard]] virtual int GetMonitorSlider() = 0;
  virtual void ShowEqualiserType(int type) = 0;
  virtual void SetCustomMode(bool on) = 0;
  virtual void SetBandValue(int band, int value) = 0;
  [[nodiscard]] virtual int GetBandValue(int band) = 0;
  // The custom equaliser list: −1 selects none (and clears the name field).
  virtual void ClearCustomNames() = 0;
  virtual void AddCustomName(const std::string& name) = 0;
  virtual void SelectCustom(int slot) = 0;
  [[nodiscard]] virtual int GetSelectedCustom() = 0;
  [[nodiscard]] virtual int GetCustomCount() = 0;
  [[nodiscard]] virtual std::string GetCustomNameAt(int slot) = 0;
  virtual void RemoveCustom(int slot) = 0;
  [[nodiscard]] virtual std::string GetCustomNameText() = 0;
};

class HeadsetVoiceChangerPanel {
 public:
  virtual ~HeadsetVoiceChangerPanel() = default;
  virtual void ShowVoiceChangerOn(bool on) = 0;
  virtual void ShowVoiceChangerType(int preset) = 0;
  [[nodiscard]] virtual bool IsVoiceChangerChecked() = 0;
  virtual void SetOptionsEnabled(bool enabled) = 0;
};

}  // namespace velmora::devices
