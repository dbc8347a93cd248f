// HeadsetHandlers: what the headset page's voice, equaliser and voice-changer controls do. Each
// notification reaches the headset's own sound operation (which reads the panel, writes the
// audio library and stores the profile); another device does nothing. A custom equaliser name
// the headset cannot use is told with "message_text_5" by the dispatch.
#pragma once

#include "app/dispatch/headset_routes.h"

namespace velmora::devices {
class COrvaneHD7720Device;
}

namespace velmora::panels {
class CMagicControlUI;
class CVoice7720ControlUI;
}  // namespace velmora::panels

namespace velmora::app {

// The headset behind a device; null for another family.
devices::COrvaneHD7720Device* HeadsetOf(devices::COrvaneUSBDevice& device);
// The headset's two panels on its page; null for another device or a page without them.
panels::CVoice7720ControlUI* VoicePanelOf(devices::COrvaneUSBDevice& device);
panels::CMagicControlUI* VoiceChangerPanelOf(devices::COrvaneUSBDevice& device);

// Gives a headset's panels its device type and shows on them what its sound controls can do
// on this machine (audio library, sound card, PipeWire). Does nothing for another device.
void ShowHeadsetAudioAvailability(devices::COrvaneUSBDevice& device);

class HeadsetHandlers : public HeadsetRoutes {
 public:
  // False only for a name the headset cannot use (taken, too long, a line break): a save with
  // nothing to save or over the twentieth custom equaliser is refused silently.
  [[nodiscard]] bool SaveCustomEqualiser(devices::COrvaneUSBDevice& device) override;
  void DeleteCustomEqualiser(devices::COrvaneUSBDevice& device) override;
  void CustomEqualiserChosen(devices::COrvaneUSBDevice& device, int item) override;
  // Only the newly selected option counts.
  void VoicePresetChanged(devices::COrvaneUSBDevice& device, int preset, bool selected) override;
  void EqualiserPresetChanged(devices::COrvaneUSBDevice& device, int preset,
                              bool selected) override;
  void VoiceChangerSwitched(devices::COrvaneUSBDevice& device, bool selected) override;
  void MicrophoneSwitched(devices::COrvaneUSBDevice& device, bool selected) override;
  void MonitoringSwitched(devices::COrvaneUSBDevice& device, bool selected) override;
  void EqualiserBandChanged(devices::COrvaneUSBDevice& device, int band, int value) override;
  void MicrophoneLevelChanged(devices::COrvaneUSBDevice& device, int value) override;
  void MonitoringLevelChanged(devices::COrvaneUSBDevice& device, int value) override;
};

}  // namespace velmora::app
