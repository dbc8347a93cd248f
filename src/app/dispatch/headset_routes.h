// What the main window's dispatch hands to the headset's voice, equaliser and voice-changer
// handlers (headsets only).
#pragma once

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

class HeadsetRoutes {
 public:
  virtual ~HeadsetRoutes() = default;

  // Saves the custom equaliser; false when it could not be saved (the user is told).
  [[nodiscard]] virtual bool SaveCustomEqualiser(devices::COrvaneUSBDevice& device) = 0;
  virtual void DeleteCustomEqualiser(devices::COrvaneUSBDevice& device) = 0;
  virtual void CustomEqualiserChosen(devices::COrvaneUSBDevice& device, int item) = 0;
  // "magic_option_" N and "7720_eq_option_" N.
  virtual void VoicePresetChanged(devices::COrvaneUSBDevice& device, int preset, bool selected) = 0;
  virtual void EqualiserPresetChanged(devices::COrvaneUSBDevice& device, int preset,
                                      bool selected) = 0;
  virtual void VoiceChangerSwitched(devices::COrvaneUSBDevice& device, bool selected) = 0;
  virtual void MicrophoneSwitched(devices::COrvaneUSBDevice& device, bool selected) = 0;
  virtual void MonitoringSwitched(devices::COrvaneUSBDevice& device, bool selected) = 0;
  // "7720_eq_hz_slider_" N.
  virtual void EqualiserBandChanged(devices::COrvaneUSBDevice& device, int band, int value) = 0;
  virtual void MicrophoneLevelChanged(devices::COrvaneUSBDevice& device, int value) = 0;
  virtual void MonitoringLevelChanged(devices::COrvaneUSBDevice& device, int value) = 0;
};

}  // namespace velmora::app
