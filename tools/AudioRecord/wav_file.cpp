/*
 * Parses a RIFF/WAVE image held in memory. ParseWav walks the chunks, ReadFormat checks the fmt
 * chunk into a Format, and the data chunk is decoded by SampleAt one sample at a time and averaged
 * over its channels into mono. ReadWavFile only loads the bytes under a size cap and puts the path
 * in front of any error. The fmt chunk must come before the data chunk, and the walk ends at the
 * first data chunk.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace velmora::audio_record {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// This tag only points to a sub-format; ReadFormat swaps it for the sub-format's own tag.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian reads; the caller must make sure that 4 (or 2) bytes are there.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  size_t frameBytes = 0;
};

// One sample of the data chunk as -1 … 1.
float SampleAt(const uint8_t* p, const Format& format) {
  if (format.tag == kFormatFloat) {
    if (format.bits == 32) {
      float value;
      std::memcpy(&value, p, sizeof value);
      // NaN and infinities become silence; finite values outside -1 … 1 are clamped.
      return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    double value;
    std::memcpy(&value, p, sizeof value);
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, -1.0, 1.0)) : 0.0f;
  }
  switch (format.bits) {
    case 8:
      // 8-bit WAV samples are unsigned with 128 as silence: byte 0 gives -1 and byte 255 gives
      // 127/128.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of a 32-bit word so the sign bit lands in place, and
      // dividing by 2^31 then scales them like 32-bit samples: bytes 00 00 80 give -1.
      const uint32_t raw = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                           static_cast<uint32_t>(p[2]) << 24;
      return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
    }
    default:
      // Only 32-bit PCM reaches here, since ReadFormat accepts no other PCM width.
      return static_cast<float>(static_cast<int32_t>(Le32(p)) / 2147483648.0);
  }
}

bool ReadFormat(const uint8_t* p, size_t size, Format& format, std::string& error) {
  if (size < 16) {
    error = "the fmt chunk is too short";
    return false;
  }
  format.tag = Le16(p);
  format.channels = Le16(p + 2);
  const uint32_t rate = Le32(p + 4);
  const uint16_t blockAlign = Le16(p + 12);
  format.bits = Le16(p + 14);
  if (format.tag == kFormatExtensible) {
    // 40 bytes keep the sub-format field at offset 24 inside the chunk.
    if (size < 40) {
      error = "the extensible fmt chunk is too short";
      return false;
    }
    format.tag = Le16(p + 24);  // the sub-format GUID starts with the plain format's tag
  }
  if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
    error =
        "only PCM and floating-point samples are read (format " + std::to_string(format.tag) + ")";
    return false;
  }
  const bool bitsKnown = format.tag == kFormatPcm ? (format.bits == 8 || format.bits == 16 ||
                                                     format.bits == 24 || format.bits == 32)
                                                  : (format.bits == 32 || format.bits == 64);
  if (!bitsKnown) {
    error = std::to_string(format.bits) + "-bit samples of this format are not read";
    return false;
  }
  if (format.channels < 1 || format.channels > kMaxWavChannels) {
    error = "channel count " + std::to_string(format.channels) + " is not 1 to " +
            std::to_string(kMaxWavChannels);
    return false;
  }
  if (rate < static_cast<uint32_t>(kMinWavRate) || rate > static_cast<uint32_t>(kMaxWavRate)) {
    error = "sample rate " + std::to_string(rate) + " Hz is not " + std::to_string(kMinWavRate) +
            " to " + std::to_string(kMaxWavRate) + " Hz";
    return false;
  }
  format.rate = static_cast<int>(rate);
  // Every accepted width is whole bytes, so 2 channels of 24 bits give 6 bytes a frame, and the
  // header's block alignment must equal that.
  format.frameBytes = static_cast<size_t>(format.channels) * (format.bits / 8);
  if (blockAlign != format.frameBytes) {
    error = "the block alignment does not match the channels and sample size";
    return false;
  }
  return true;
}

}  // namespace

std::optional<WavAudio> ParseWav(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return std::nullopt;
  }
  std::optional<Format> format;
  size_t offset = 12;
  // offset never passes bytes.size(), so this subtraction cannot wrap; a trailing piece shorter
  // than a chunk header ends the walk.
  while (bytes.size() - offset >= 8) {
    const uint8_t* chunk = bytes.data() + offset;
    const size_t declared = Le32(chunk + 4);
    const size_t available = bytes.size() - offset - 8;
    // A chunk claiming more than remains is cut to what the file holds, so a truncated data chunk
    // is still read.
    const size_t size = std::min(declared, available);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      Format read;
      if (!ReadFormat(chunk + 8, size, read, error)) return std::nullopt;
      // A later fmt chunk replaces an earlier one.
      format = read;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format) {
        error = "the data chunk comes before the fmt chunk";
        return std::nullopt;
      }
      WavAudio audio;
      audio.sampleRate = format->rate;
      audio.channels = format->channels;
      // For 16-bit stereo (4-byte frames), 10 data bytes give 2 frames.
      const size_t frames = size / format->frameBytes;
      const size_t sampleBytes = static_cast<size_t>(format->bits / 8);
      audio.mono.resize(frames);
      const uint8_t* p = chunk + 8;
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < format->channels; ++c, p += sampleBytes) sum += SampleAt(p, *format);
        // Averaging rather than summing keeps the mix within -1 … 1.
        audio.mono[f] = sum / static_cast<float>(format->channels);
      }
      return audio;
    }
    // Chunks are padded to an even length.
    const size_t step = 8 + size + (size & 1);
    // size was already cut to what remains, so only a missing pad byte after an odd last chunk can
    // make the step overrun; the walk then ends.
    if (step > bytes.size() - offset) break;
    offset += step;
  }
  // Which chunk is named depends on whether a fmt chunk was seen before the end.
  error = format ? "the file has no data chunk" : "the file has no fmt chunk";
  return std::nullopt;
}

std::optional<WavAudio> ReadWavFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  char buffer[65536];
  // The last short read also counts: read fails then, but gcount still holds the bytes it got.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    // The cap is checked before each append, so no more than kMaxWavFileBytes are ever held;
    // shifting by 20 gives 256 for the message.
    if (bytes.size() + static_cast<size_t>(file.gcount()) > kMaxWavFileBytes) {
      error = path + " is larger than " + std::to_string(kMaxWavFileBytes >> 20) + " MiB";
      return std::nullopt;
    }
    bytes.insert(bytes.end(), buffer, buffer + file.gcount());
  }
  std::optional<WavAudio> audio = ParseWav(bytes, error);
  // The path goes in front of ParseWav's reason, so every error names the file.
  if (!audio) error = path + ": " + error;
  return audio;
}

}  // namespace velmora::audio_record
