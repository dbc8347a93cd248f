// The process-wide side of the headset's sound control: the loaded audio library and the two
// endpoint records (render and capture) with their feature words, chosen again at every
// headset page build and shared by all headset objects.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_config_library.h"

namespace velmora::devices {

// An endpoint record as the library gives it, and the three feature words read for it.
struct AudioEndpointRecord {
  OsConfEndpoint endpoint{};
  std::array<int32_t, 3> features{};
};

// Feature word 1 of the capture endpoint: the voice changer's on/off state can be read.
inline constexpr int32_t kVoiceChangerStateReadable = 0x20000;

struct AudioEndpoints {
  platform::AudioConfigLibrary library;
  AudioEndpointRecord render;
  AudioEndpointRecord capture;
};

// The one set of the process.
AudioEndpoints& ProcessAudioEndpoints();

// Says a failure to the user (the texts are the library's own messages).
using AudioNotice = std::function<void(const std::string& text)>;

// The comma-separated pieces of a feature answer, empty pieces dropped.
std::vector<std::string_view> SplitFeatureText(std::string_view text);

// Chooses the render endpoint (the first of kind 1, else 12, else 7, else 4, each with state
// 1) and the capture endpoint (the first of kind 2), then reads their feature words. A kind
// not found leaves its record as it was.
void SelectAudioEndpoints(AudioEndpoints& endpoints, const AudioNotice& notice);
// Reads "GetSupportFeature" of the record into its feature words 1–3 (pieces 0, 4 and 6); an
// answer of fewer than seven pieces says "UpdateAPOAvailable failed!" and keeps the words.
void ReadAudioFeatures(const platform::AudioConfigLibrary& library, AudioEndpointRecord& record,
                       const AudioNotice& notice);

}  // namespace velmora::devices
