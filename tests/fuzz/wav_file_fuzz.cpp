// Fuzzes the capture program's WAV reader: any bytes either give a sound of a readable rate and
// channel count whose samples lie in -1 … 1, or one line saying why they are no WAV file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::audio_record;
  std::string error;
  const auto audio = ParseWav(std::span<const uint8_t>(data, size), error);
  if (!audio) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (audio->sampleRate < kMinWavRate || audio->sampleRate > kMaxWavRate || audio->channels < 1 ||
      audio->channels > kMaxWavChannels || audio->mono.size() > size)
    std::abort();
  for (float sample : audio->mono)
    if (!(sample >= -1.0f && sample <= 1.0f)) std::abort();
  return 0;
}
