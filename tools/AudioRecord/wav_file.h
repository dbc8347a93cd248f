// Reads a WAV file for velmora-audio-record's --wav input: the RIFF/WAVE container with
// integer PCM (8, 16, 24 or 32 bits) or floating-point samples (32 or 64 bits), also in the
// extensible format, mixed down to one channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::audio_record {

// Files larger than this are refused before they are read.
inline constexpr size_t kMaxWavFileBytes = 256u * 1024 * 1024;
inline constexpr int kMinWavRate = 4000;
inline constexpr int kMaxWavRate = 384000;
inline constexpr int kMaxWavChannels = 32;

struct WavAudio {
  int sampleRate = 0;
  int channels = 0;           // of the file; the samples are mixed down to one
  std::vector<float> mono{};  // -1 … 1 (a float file's samples are kept as they are, clamped)
};

// Parses the file's bytes. Chunks other than "fmt " and "data" are skipped; a data chunk that
// claims more bytes than the file holds is read as far as it goes, a last partial frame is
// dropped. Nullopt with error set to one line saying why when the bytes are not such a file.
std::optional<WavAudio> ParseWav(std::span<const uint8_t> bytes, std::string& error);

// Reads and parses the file at path; error also names files that cannot be read or are too
// large.
std::optional<WavAudio> ReadWavFile(const std::string& path, std::string& error);

}  // namespace velmora::audio_record
