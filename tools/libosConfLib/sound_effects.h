// What the equaliser and the voice changer do to the sound: applied by the PipeWire filter
// chains when PipeWire runs, otherwise only remembered.
#pragma once

#include <array>
#include <string>

namespace velmora::osconf {

inline constexpr int kEqBands = 10;
using EqBands = std::array<int, kEqBands>;
inline constexpr int kVoicePresets = 4;

class SoundEffects {
 public:
  virtual ~SoundEffects() = default;
  // True while the changes are heard (the filter chains run).
  [[nodiscard]] virtual bool Available() = 0;
  virtual void ApplyEqualiser(bool enabled, const EqBands& bandsDb) = 0;
  virtual void ApplyVoice(bool enabled, int preset) = 0;
};

// Keeps nothing running: the values stay in the library's state and are reported unavailable.
class NoSoundEffects final : public SoundEffects {
 public:
  [[nodiscard]] bool Available() override { return false; }
  void ApplyEqualiser(bool, const EqBands&) override {}
  void ApplyVoice(bool, int) override {}
};

}  // namespace velmora::osconf
