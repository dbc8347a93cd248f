/*
 * Library first, then card: only the first missing piece is given as the reason.
 */
#include "panels/headset/headset_audio_availability.h"

namespace velmora::panels {

AudioControlState LevelControlState(const HeadsetAudioAvailability& availability) {
  if (!availability.libraryUsable) return {.enabled = false, .reason = kHeadsetNoLibraryText};
  if (!availability.soundCard) return {.enabled = false, .reason = kHeadsetNoCardText};
  return {};
}

AudioControlState EffectControlState(const HeadsetAudioAvailability& availability) {
  AudioControlState state = LevelControlState(availability);
  if (!state.enabled) return state;
  // The library keeps the values and applies them once PipeWire runs.
  if (!availability.filterChain) state.reason = kHeadsetNeedsPipeWireText;
  return state;
}

std::string ReasonText(std::string_view key) {
  // For example "headset_audio_no_card_text" becomes "%[headset_audio_no_card_text]".
  return key.empty() ? std::string() : "%[" + std::string(key) + "]";
}

}  // namespace velmora::panels
