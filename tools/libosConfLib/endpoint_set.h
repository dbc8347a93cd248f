// The endpoints the library lists: the headset card's playback side (render) and capture side,
// or the fake set's endpoints, each with the mixer behind it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "headset_mixer.h"
#include "platform/audio_config_abi.h"

namespace velmora::osconf {

// Endpoint kinds and states as the program's choice rules look for them.
inline constexpr int32_t kKindHeadphones = 1;
inline constexpr int32_t kKindMicrophone = 2;
inline constexpr int32_t kStateActive = 1;
inline constexpr int32_t kStateUnplugged = 4;

struct EndpointSet {
  std::vector<OsConfEndpoint> render;
  std::vector<OsConfEndpoint> capture;
  std::unique_ptr<HeadsetMixer> mixer;      // null: no mixer controls
  std::set<std::string> failingProperties;  // fake set only: these accesses fail
  int32_t captureFeatures = 0x20000;        // feature word 1 of capture endpoints
  std::string sinkTarget;                   // PipeWire node the equaliser plays to
  std::string sourceTarget;                 // PipeWire node the voice changer records from
};

}  // namespace velmora::osconf
