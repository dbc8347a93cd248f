#pragma once

// What the headset's sound controls can do on this machine, and the language key a control
// shows in its tool tip when it cannot: without the audio library or without the headset's
// sound card no sound control works; without PipeWire the equaliser and the voice changer keep
// their values but are not heard until PipeWire runs.

#include <string>
#include <string_view>

namespace velmora::panels {

struct HeadsetAudioAvailability {
  bool libraryUsable = true;
  bool soundCard = true;
  bool filterChain = true;
  bool operator==(const HeadsetAudioAvailability&) const = default;
};

inline constexpr std::string_view kHeadsetNoLibraryText = "headset_audio_no_library_text";
inline constexpr std::string_view kHeadsetNoCardText = "headset_audio_no_card_text";
inline constexpr std::string_view kHeadsetNeedsPipeWireText = "headset_audio_needs_pipewire_text";

// How a group of controls is shown: enabled or not, and the language key of the reason (empty
// when all is well).
struct AudioControlState {
  bool enabled = true;
  std::string_view reason;
  bool operator==(const AudioControlState&) const = default;
};

// The microphone and monitoring switches and levels.
AudioControlState LevelControlState(const HeadsetAudioAvailability& availability);
// The equaliser and the voice changer.
AudioControlState EffectControlState(const HeadsetAudioAvailability& availability);

// A reason as a control's text or tool tip: "%[key]", empty for none.
std::string ReasonText(std::string_view key);

}  // namespace velmora::panels
