/*
 * Joins the headset to the LED-row device. The constructor gives the base a headset profile and
 * builds the audio part over it. Page building binds the two audio panels before the library
 * starts. Initialising loads the profile, reads the audio state over its values, shows both and
 * then starts the light thread. Each light frame is the headset's reports laid end to end, which
 * transmitting cuts back into report-sized pieces and writes in order.
 */
#include "devices/headset/headset_device.h"

#include <algorithm>
#include <memory>
#include <span>
#include <tuple>

#include "devices/headset/headset_light_reports.h"
#include "platform/audio_config_library.h"
#include "platform/debug_output.h"

namespace velmora::devices {
namespace {

constexpr PadLightFamily kHeadsetFamily{.identity = kHeadsetIdentity,
                                        .kind = DeviceKind::Headset,
                                        .ledCount = kHeadsetLedCount,
                                        .lightKind = profiles::kLightKindHeadset,
                                        .keyPicture = "hd7720_device_key_light",
                                        .wave = kHeadsetWave,
                                        .battery = true};

constexpr const char* kVoicePanelName = "Voice7720ControlItem";
constexpr const char* kVoiceChangerPanelName = "MagicControlItem";

}  // namespace

COrvaneHD7720Device::COrvaneHD7720Device()
    : CPadLightDevice(kHeadsetFamily, std::make_unique<profiles::CHd7720Profiledata>()),
      headsetProfile_(static_cast<profiles::CHd7720Profiledata&>(profile_)),
      audio_(
          ProcessAudioEndpoints(), headsetProfile_, [this] { SaveProfile(); },
          [this](const std::string& text) {
            platform::DebugOutput(text.c_str());
            // audioNotice_ is read when a notice arrives, so one set later through SetAudioNotice
            // still applies; without one the text reaches only the debug output.
            if (audioNotice_) audioNotice_(text);
          }),
      audioLibraryPath_(platform::DefaultAudioLibraryPath()) {}

// The light thread reads the headset's members: it stops before they go.
COrvaneHD7720Device::~COrvaneHD7720Device() { StopWorkerThreads(); }

void COrvaneHD7720Device::BindPageControls() {
  BuildPage();
  // The panels are bound first so that the defaults and state StartAudio handles find them bound.
  audio_.StartAudio(audioLibraryPath_);
}

void COrvaneHD7720Device::BuildPage() {
  CPadLightDevice::BuildPage();
  HeadsetVoicePanel* voice = nullptr;
  HeadsetVoiceChangerPanel* changer = nullptr;
  // Without a layout or page both panels stay null, and SetPanels still runs so the audio part
  // drops any earlier binding.
  if (!layoutPath_.empty() && page_ != nullptr) {
    // A panel the page lacks stays unbound: its operations then work on the stored values.
    if (PageControl* panel = FindChildByName(*page_, kVoicePanelName)) {
      voice = panel->AsHeadsetVoicePanel();
    }
    if (PageControl* panel = FindChildByName(*page_, kVoiceChangerPanelName)) {
      changer = panel->AsHeadsetVoiceChangerPanel();
    }
  }
  audio_.SetPanels(voice, changer);
}

void COrvaneHD7720Device::Initialise() {
  // The headset always has a document (its shipped default stands in for a missing one).
  std::ignore = ReloadProfile();
  // This must follow ReloadProfile, whose TakeProfileValues gives the values the library state is
  // read over.
  audio_.ReadAudioState();
  ShowProfile();
  StartLightThread();
}

bool COrvaneHD7720Device::ReloadProfile() {
  std::ignore = CPadLightDevice::ReloadProfile();
  audio_.TakeProfileValues();
  return true;
}

void COrvaneHD7720Device::ShowProfile() {
  CPadLightDevice::ShowProfile();
  audio_.ShowValues();
}

bool COrvaneHD7720Device::BuildLightFrame(std::vector<uint8_t>& frame) {
  const HeadsetLightReports reports = BuildHeadsetLightReports(ledColors_);
  // The frame holds only whole reports, and report r starts at byte r times
  // kHeadsetLightReportSize.
  frame.resize(kHeadsetLightReportCount * kHeadsetLightReportSize);
  for (size_t r = 0; r < reports.size(); ++r) {
    std::copy(reports[r].begin(), reports[r].end(), frame.begin() + r * kHeadsetLightReportSize);
  }
  return true;
}

bool COrvaneHD7720Device::TransmitLightFrame(const std::vector<uint8_t>& frame) {
  const std::span<const uint8_t> bytes(frame);
  // The loop stops at the last whole report, so trailing bytes shorter than a report are never
  // sent; each write's result is dropped and the frame always counts as sent.
  for (size_t at = 0; at + kHeadsetLightReportSize <= bytes.size(); at += kHeadsetLightReportSize) {
    std::ignore =
        commandChannel_.Wired().SetOutputReport(bytes.subspan(at, kHeadsetLightReportSize));
  }
  return true;
}

}  // namespace velmora::devices
