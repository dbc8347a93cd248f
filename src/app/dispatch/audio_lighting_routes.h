// What the main window's dispatch hands to audio-reactive lighting.
#pragma once

namespace velmora::app {

class AudioLightingRoutes {
 public:
  virtual ~AudioLightingRoutes() = default;
  // "music_setting_btn": the audio style window.
  virtual void OpenAudioStyleWindow() = 0;
  // The current device was restored to its defaults: the audio style document is too.
  virtual void ResetAudioStyleDocument() = 0;
};

}  // namespace velmora::app
