// Sounds for the capture program's tests: tones and silence as samples and as WAV files.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace velmora::audio_record::testing {

inline std::vector<float> Tone(double hz, double seconds, int rate, double amplitude = 0.25) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
  return samples;
}

inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out += static_cast<char>(value >> (8 * b));
}

// A 16-bit PCM WAV file of the samples, each written to every one of `channels`.
inline std::string WavBytes(const std::vector<float>& samples, int rate, int channels = 1) {
  std::string data;
  for (float s : samples) {
    const auto value = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    for (int c = 0; c < channels; ++c) PutLe(data, static_cast<uint16_t>(value), 2);
  }
  std::string file = "RIFF";
  PutLe(file, static_cast<uint32_t>(36 + data.size()), 4);
  file += "WAVEfmt ";
  PutLe(file, 16, 4);
  PutLe(file, 1, 2);
  PutLe(file, channels, 2);
  PutLe(file, rate, 4);
  PutLe(file, rate * 2 * channels, 4);
  PutLe(file, 2 * channels, 2);
  PutLe(file, 16, 2);
  file += "data";
  PutLe(file, static_cast<uint32_t>(data.size()), 4);
  return file + data;
}

inline void WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::ofstream(path, std::ios::binary) << WavBytes(samples, rate);
}

}  // namespace velmora::audio_record::testing
