// The headset device family: its lighting shared with the mouse pad, its light frames as HID
// output reports, and its sound through the audio library.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "devices/headset/headset_audio.h"
#include "devices/pad_light_device.h"
#include "profiles/hd7720_profiledata.h"

namespace velmora::devices {

// The USB headset: 13 LEDs, no programmable keys, on its cable only. Its light is the LED-row
// device's with a wave of its own, streamed as twelve output reports a frame; its microphone,
// monitoring, equaliser and voice changer go through the audio library (Audio()).
class COrvaneHD7720Device : public CPadLightDevice {
 public:
  COrvaneHD7720Device();
  ~COrvaneHD7720Device() override;

  std::string GetClass() const override { return "OrvaneHD7720Device"; }

  // Builds the page, then starts the audio library (from audioLibraryPath).
  void BindPageControls() override;
  // The LED-row page, then the voice and voice-changer panels found by name.
  void BuildPage() override;
  // The profile, the audio state read over its values, the page, then the light thread. The
  // headset reads no device information and no parameter record here.
  void Initialise() override;
  // The LED-row profile, then its audio values, band list and custom names.
  [[nodiscard]] bool ReloadProfile() override;
  // The LED-row page, then the audio values on the two panels.
  void ShowProfile() override;

  HeadsetAudio& Audio() { return audio_; }
  profiles::CHd7720Profiledata& HeadsetProfile() { return headsetProfile_; }
  // Where StartAudio loads the library from (the program's own by default).
  void SetAudioLibraryPath(std::string path) { audioLibraryPath_ = std::move(path); }
  // Who says the library's failures to the user; without one they only go to the log.
  void SetAudioNotice(AudioNotice notice) { audioNotice_ = std::move(notice); }

 protected:
  // The frame is the twelve output reports of the LED colours.
  bool BuildLightFrame(std::vector<uint8_t>& frame) override;
  // Writes the reports one after the other on the wired interface's handle, without the
  // command channel's locks; a report that fails is neither retried nor reported.
  bool TransmitLightFrame(const std::vector<uint8_t>& frame) override;

 private:
  profiles::CHd7720Profiledata& headsetProfile_;
  AudioNotice audioNotice_;
  HeadsetAudio audio_;
  std::string audioLibraryPath_;
};

}  // namespace velmora::devices
