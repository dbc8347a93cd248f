// Fuzzes the main window's handling of the capture program's blocks: the input is a run of
// blocks, each a kind byte, a 16-bit length and that many bytes (cut at the input's end).
// Blocks of other kinds, empty ones and ones longer than their buffers are refused; the
// keyboard is handed 500 values of which only the 25 band levels may be non-zero, every third
// spectrum block, and six parameters per parameter block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/music/audio_spectrum.h"

namespace {

using namespace velmora::app;

struct CheckingSink : AudioLightSink {
  void FeedAudioSpectrum(const int32_t* values, size_t count) override {
    if (count != kSpectrumValues) std::abort();
    for (size_t i = kSpectrumBands; i < count; ++i)
      if (values[i] != 0) std::abort();
    ++feeds;
  }
  void SetAudioLightParams(const uint32_t*, size_t count) override {
    if (count != kAudioParamValues) std::abort();
    ++params;
  }
  int feeds = 0;
  int params = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  AudioSpectrum spectrum;
  CheckingSink sink;
  int spectra = 0, parameters = 0;
  while (input.size() >= 3) {
    const uint32_t kind = input[0];
    const size_t length = std::min<size_t>(input[1] | input[2] << 8, input.size() - 3);
    const std::span<const uint8_t> block = input.subspan(3, length);
    input = input.subspan(3 + length);
    const bool taken = spectrum.TakeBlock(kind, block, sink);
    if (taken != IsAcceptedAudioBlock(kind, block.size())) std::abort();
    if (taken && kind == kSpectrumBlockKind) ++spectra;
    if (taken && kind == kAudioParamsBlockKind) ++parameters;
    for (int32_t level : spectrum.BandLevels())
      if (level < 0) std::abort();
  }
  if (sink.feeds != spectra / kBlocksPerFeed || sink.params != parameters) std::abort();
  return 0;
}
