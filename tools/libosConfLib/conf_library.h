// The library's process-wide state behind its entry points: the endpoint set (the headset card
// or the fake set), the equaliser and voice-changer values, and the property table that turns a
// property access into a mixer or filter-chain change.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "endpoint_set.h"
#include "sound_effects.h"

namespace velmora::osconf {

// Equaliser band levels the library accepts, in dB; values beyond are clamped.
inline constexpr int kMinBandDb = -24;
inline constexpr int kMaxBandDb = 24;

class ConfLibrary {
 public:
  // Reads VELMORA_OSCONF_FAKE; the real card is looked for by CreateDeviceList. A different
  // fake text than the last one starts the state afresh.
  int32_t Init();
  // Lists the endpoints again: the fake set, else the headset card if one is plugged in; the
  // filter chains are made again when the headset's nodes or PipeWire's presence changed.
  int32_t CreateDeviceList();
  int32_t GetDeviceCount(int32_t flow, int32_t* count);
  int32_t GetDeviceById(int32_t flow, int32_t index, OsConfEndpoint* record);
  int32_t PropertyControl(const OsConfEndpoint& endpoint, const char16_t* name, void** value,
                          void** channel, int32_t direction);

  // Tests: replaces the endpoint set and the effects (the fake text is parsed as Init does).
  void UseForTest(EndpointSet set, std::unique_ptr<SoundEffects> effects);

 private:
  enum class Role { Render, Capture };
  struct Access {
    Role role;
    std::string name;
    int32_t channel;
    bool write;
    const unsigned char* in;  // the value buffer's first bytes on a write
    std::string out;          // the decimal text a read answers
  };

  void ResetState();
  int32_t Render(Access& access);
  int32_t Capture(Access& access);
  int32_t MixerAccess(Access& access, MixerSide side, const std::string& property);
  int32_t Stored(Access& access);
  std::string SupportFeature(Role role) const;

  std::mutex lock_;
  bool fake_ = false;
  std::string fakeText_;
  EndpointSet set_;
  std::unique_ptr<SoundEffects> effects_;
  // What effects_ was made for.
  bool effectsOnPipeWire_ = false;
  std::string effectsSink_;
  std::string effectsSource_;
  bool eqEnabled_ = false;
  EqBands bands_{};
  bool voiceEnabled_ = false;
  int voicePreset_ = 0;
  std::map<std::string, int32_t> stored_;  // effects the headset has no counterpart of on Linux
};

// The one library state of the process.
ConfLibrary& TheLibrary();

}  // namespace velmora::osconf
