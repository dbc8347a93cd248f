// An equaliser band change written to the audio library while its filter chain runs on a
// private PipeWire daemon: the time until the write returns, which is when pw-cli has set the
// chain's control (the benchmark checks with pw-dump afterwards that the last value arrived).
#include <benchmark/benchmark.h>

#include <cstring>

#include "conf_library.h"
#include "fake_endpoint_set.h"
#include "pipewire_daemon.h"

namespace velmora::osconf {
namespace {

int32_t WriteBand(ConfLibrary& library, const char16_t* name, int32_t level) {
  unsigned char bytes[platform::kOsConfBufferBytes] = {};
  std::memcpy(bytes, &level, sizeof level);
  void* value = bytes;
  return library.PropertyControl(OsConfEndpoint{1, 0, 0, 0}, name, &value, nullptr,
                                 platform::kOsConfWrite);
}

void BM_EqualiserBandChange(benchmark::State& state) {
  testing::PrivatePipeWireDaemon daemon;
  if (const std::string why = daemon.Start(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  ConfLibrary library;
  library.UseForTest(std::move(*ParseFakeEndpointSet("headset;sink=velmora_test_sink")),
                     MakeSoundEffects("velmora_test_sink", ""));
  benchmark::DoNotOptimize(WriteBand(library, u"Enable_EQ_GFX", 1));
  if (!testing::ShowsParam(kEqualiserNode, "band1:Gain", 0)) {
    state.SkipWithError("the equaliser chain did not start");
    return;
  }
  int32_t level = 0;
  for (auto _ : state) {
    level = level == 6 ? -6 : 6;
    benchmark::DoNotOptimize(WriteBand(library, u"EQ_Slider5", level));
  }
  if (!testing::ShowsParam(kEqualiserNode, "band5:Gain", level)) {
    state.SkipWithError("the last band change did not reach the chain");
  }
  library.UseForTest(EndpointSet{}, nullptr);
}
BENCHMARK(BM_EqualiserBandChange)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace velmora::osconf

BENCHMARK_MAIN();
