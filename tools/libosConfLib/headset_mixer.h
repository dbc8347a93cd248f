// The sound card controls the library reads and sets for the headset: the microphone's capture
// level and switch, and monitoring (the microphone played back into the headphones).
#pragma once

namespace velmora::osconf {

enum class MixerSide { Microphone, Monitor };

// One headset's mixer. Levels are scalars from 0 to 1 over the control's range; channel −1
// means every channel, 0 and up one channel (a mono control answers for any channel).
class HeadsetMixer {
 public:
  virtual ~HeadsetMixer() = default;
  [[nodiscard]] virtual bool Has(MixerSide side) = 0;
  [[nodiscard]] virtual bool ReadDbRange(MixerSide side, double* minDb, double* maxDb) = 0;
  [[nodiscard]] virtual bool ReadDb(MixerSide side, int channel, double* db) = 0;
  [[nodiscard]] virtual bool ReadLevel(MixerSide side, int channel, double* scalar) = 0;
  [[nodiscard]] virtual bool WriteLevel(MixerSide side, int channel, double scalar) = 0;
  [[nodiscard]] virtual bool ReadMuted(MixerSide side, bool* muted) = 0;
  [[nodiscard]] virtual bool WriteMuted(MixerSide side, bool muted) = 0;
};

}  // namespace velmora::osconf
