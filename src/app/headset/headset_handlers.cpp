/*
 * Connects the headset page's notifications to the HD7720 headset's audio object. Each handler
 * first casts the device to the headset and does nothing for another family. The voice and
 * voice-changer panels are found by child name on the device's page, and both receive the same
 * audio availability. Most handlers drop the notification's value, since the audio calls take no
 * value and the headset reads its panel itself.
 */
#include "app/headset/headset_handlers.h"

#include "devices/device_page.h"
#include "devices/headset/headset_device.h"
#include "panels/headset/magic_control_ui.h"
#include "panels/headset/voice7720_control_ui.h"

namespace velmora::app {
namespace {

// Child names searched on the device's page; a page lacking a child yields a null panel.
constexpr const char* kVoicePanelName = "Voice7720ControlItem";
constexpr const char* kVoiceChangerPanelName = "MagicControlItem";

// A device without a page has no panels, so null.
devices::PageControl* PagePanel(devices::COrvaneUSBDevice& device, const char* name) {
  devices::PageControl* page = device.GetPage();
  return page != nullptr ? devices::FindChildByName(*page, name) : nullptr;
}

}  // namespace

devices::COrvaneHD7720Device* HeadsetOf(devices::COrvaneUSBDevice& device) {
  return dynamic_cast<devices::COrvaneHD7720Device*>(&device);
}

// The headset check runs first, so another device's page is never searched; a child of the wrong
// panel type also gives null.
panels::CVoice7720ControlUI* VoicePanelOf(devices::COrvaneUSBDevice& device) {
  if (HeadsetOf(device) == nullptr) return nullptr;
  devices::PageControl* panel = PagePanel(device, kVoicePanelName);
  return panel != nullptr ? dynamic_cast<panels::CVoice7720ControlUI*>(panel->AsHeadsetVoicePanel())
                          : nullptr;
}

panels::CMagicControlUI* VoiceChangerPanelOf(devices::COrvaneUSBDevice& device) {
  if (HeadsetOf(device) == nullptr) return nullptr;
  devices::PageControl* panel = PagePanel(device, kVoiceChangerPanelName);
  return panel != nullptr
             ? dynamic_cast<panels::CMagicControlUI*>(panel->AsHeadsetVoiceChangerPanel())
             : nullptr;
}

void ShowHeadsetAudioAvailability(devices::COrvaneUSBDevice& device) {
  devices::COrvaneHD7720Device* headset = HeadsetOf(device);
  if (headset == nullptr) return;
  devices::HeadsetAudio& audio = headset->Audio();
  // Built once from the headset's audio state and shown unchanged on whichever panels exist.
  const panels::HeadsetAudioAvailability availability{.libraryUsable = audio.LibraryUsable(),
                                                      .soundCard = audio.SoundCardFound(),
                                                      .filterChain = audio.EffectsHeard()};
  // Either panel may be missing; each present one gets the device type, then the availability.
  if (panels::CVoice7720ControlUI* voice = VoicePanelOf(device)) {
    voice->SetDeviceType(device.GetDeviceType());
    voice->ShowAudioAvailability(availability);
  }
  if (panels::CMagicControlUI* changer = VoiceChangerPanelOf(device)) {
    changer->SetDeviceType(device.GetDeviceType());
    changer->ShowAudioAvailability(availability);
  }
}

// Another device reports success, so the dispatch shows no message. Of the save results, only
// NameUnusable returns false; a refused save with nothing to store or past the limit still returns
// true.
bool HeadsetHandlers::SaveCustomEqualiser(devices::COrvaneUSBDevice& device) {
  devices::COrvaneHD7720Device* headset = HeadsetOf(device);
  if (headset == nullptr) return true;
  return headset->Audio().SaveCustomEqualiser() != devices::CustomEqualiserSave::NameUnusable;
}

void HeadsetHandlers::DeleteCustomEqualiser(devices::COrvaneUSBDevice& device) {
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().DeleteCustomEqualiser();
}

void HeadsetHandlers::CustomEqualiserChosen(devices::COrvaneUSBDevice& device, int) {
  // The headset reads the chosen item from the panel.
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().ApplyCustomEqualiser();
}

void HeadsetHandlers::VoicePresetChanged(devices::COrvaneUSBDevice& device, int preset,
                                         bool selected) {
  // A deselected option's notification is dropped. A preset outside 1 to kVoiceChangerPresetCount
  // never reaches the headset, e.g. 0 or kVoiceChangerPresetCount + 1.
  if (!selected || preset < 1 || preset > panels::kVoiceChangerPresetCount) return;
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().SelectVoiceChanger(preset);
}

void HeadsetHandlers::EqualiserPresetChanged(devices::COrvaneUSBDevice& device, int preset,
                                             bool selected) {
  // Unlike the voice preset, no range check runs here before the headset.
  if (!selected) return;
  // Presets outside 1-13 are ignored by the headset.
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().SelectEqualiser(preset);
}

void HeadsetHandlers::VoiceChangerSwitched(devices::COrvaneUSBDevice& device, bool) {
  // The headset reads the switch from the panel.
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().ToggleVoiceChanger();
}

void HeadsetHandlers::MicrophoneSwitched(devices::COrvaneUSBDevice& device, bool) {
  // The headset flips its own mute state, whatever the option shows.
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().ToggleMicrophone();
}

// The option's state is ignored; each notification toggles monitoring.
void HeadsetHandlers::MonitoringSwitched(devices::COrvaneUSBDevice& device, bool) {
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device)) headset->Audio().ToggleMonitor();
}

void HeadsetHandlers::EqualiserBandChanged(devices::COrvaneUSBDevice& device, int band, int) {
  // The headset reads the band's slider; bands outside 0-9 are ignored by it.
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().SetEqualiserBand(band);
}

// The slider value is not passed on, because SetMicrophoneLevel takes no argument.
void HeadsetHandlers::MicrophoneLevelChanged(devices::COrvaneUSBDevice& device, int) {
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device))
    headset->Audio().SetMicrophoneLevel();
}

// The value is dropped here too; SetMonitorLevel takes no argument.
void HeadsetHandlers::MonitoringLevelChanged(devices::COrvaneUSBDevice& device, int) {
  if (devices::COrvaneHD7720Device* headset = HeadsetOf(device)) headset->Audio().SetMonitorLevel();
}

}  // namespace velmora::app
