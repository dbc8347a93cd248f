// The equaliser and the voice changer on PipeWire: each is a filter chain run by a `pipewire`
// child process with a generated configuration. The equaliser chain is a sink with ten peaking
// biquads that plays into the headset's output; the voice chain records the headset's
// microphone through a pitch-shifting LADSPA plugin and offers the result as a source. A
// changed level reaches the running chain with `pw-cli set-param`, so the sound does not stop.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sound_effects.h"

namespace velmora::osconf {

// Node names of the two chains' control nodes (the equaliser's sink, the voice changer's
// recording side; its source is kVoiceNode + ".source"), as pw-dump shows them.
inline constexpr const char* kEqualiserNode = "velmora_headset_equaliser";
inline constexpr const char* kVoiceNode = "velmora_headset_voice";
// Centre frequencies of the ten bands, in Hz.
inline constexpr int kBandFrequencies[kEqBands] = {31,   62,   125,  250,  500,
                                                   1000, 2000, 4000, 8000, 16000};
// Pitch factors of the four voice presets (deeper, higher, much higher, much deeper).
inline constexpr double kVoicePitch[kVoicePresets] = {0.75, 1.5, 1.9, 0.55};

// True when a PipeWire daemon's socket is present for this user.
bool PipeWireRuns();

// PipeWire effects when PipeWire runs, else effects that only keep their values.
std::unique_ptr<SoundEffects> MakeSoundEffects(const std::string& sinkTarget,
                                               const std::string& sourceTarget);

// The node name of card `card`'s node of media class mediaClass in a pw-dump listing; empty
// when there is none or the text is no listing.
std::string FindCardNode(std::string_view dumpJson, int card, const std::string& mediaClass);
// Runs pw-dump and answers FindCardNode for it; empty when PipeWire does not run.
std::string PipeWireNodeOfCard(int card, const std::string& mediaClass);

// The configuration texts of the two chains (tests compare them with what pw-dump shows).
std::string EqualiserChainConfig(const EqBands& bandsDb, const std::string& sinkTarget);
std::string VoiceChainConfig(int preset, const std::string& sourceTarget);

}  // namespace velmora::osconf
