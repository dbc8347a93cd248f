// One mouse light step and frame per light mode: the mode's effect over the 15 LEDs (the
// custom effect player for mode 10) and the 45-byte frame the LEDs make.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "devices/custom_effect_player.h"
#include "devices/light_effects.h"
#include "devices/mouse/mouse_light_effects.h"

namespace velmora::devices {
namespace {

// Every frame moves the effects' clock on by 2 ms, whatever the real time taken.
constexpr uint32_t kLoopMs = 2;
// Modes from 10 up fall to the switch's default and run the custom effect player; the benchmark
// range ends here.
constexpr uint8_t kCustomMode = 10;

struct MouseFrameRig {
  // StartMouseEffects readies the mouse state before the first frame, and the single effect step
  // gives the custom player something to play.
  explicit MouseFrameRig(uint8_t mode) {
    settings.mode = mode;
    settings.brightness = 4;
    settings.speed = 4;
    settings.direction = 1;
    settings.multiColour = 1;
    settings.red = 255;
    StartMouseEffects(mouse);
    effectSteps = {profiles::LightEffectEntry{1, 20, 4, 1, 1, 255, 0, 0, 1000, 0}};
  }

  MouseEffectFrame Frame() { return MouseEffectFrame{base, mouse, settings, leds}; }

  void RunFrame() {
    nowMs += kLoopMs;
    // Mode picks the step; those given Frame() use the mouse state as well as the shared base
    // state.
    switch (settings.mode) {
      case 0:
        StepMouseWave(Frame());
        break;
      case 1:
        StepSpectrum(base, settings, leds);
        break;
      case 2:
        StepBreathing(base, settings, leds);
        break;
      case 3:
        StepStatic(settings, leds);
        break;
      case 4:
        StepFlash(base, settings, nowMs, leds);
        break;
      case 5:
        StepMouseMarquee(Frame());
        break;
      case 6:
        StepMouseRandomFade(Frame());
        break;
      case 7:
        StepBreathingPalette(base, settings, leds);
        break;
      case 8:
        StepFlashPalette(base, settings, nowMs, leds);
        break;
      case 9:
        StepOff(leds);
        break;
      default: {
        const CustomLightEffect effect{effectLock, effectSteps, effectCount, effectIndex};
        player.Loop(effect, base, leds, nowMs);
      }
    }
    // Each LED becomes three bytes at 3 × i, red, green, blue, each scaled by that LED's
    // brightness, so LED 2 fills bytes 6 to 8.
    for (size_t i = 0; i < leds.size(); ++i) {
      frame[3 * i] = ScaleByBrightness(leds[i].red, leds[i].brightness);
      frame[3 * i + 1] = ScaleByBrightness(leds[i].green, leds[i].brightness);
      frame[3 * i + 2] = ScaleByBrightness(leds[i].blue, leds[i].brightness);
    }
  }

  LightSettings settings;
  BaseEffectState base;
  MouseEffectState mouse;
  std::array<LedColor, kMouseLedCount> leds{};
  std::array<uint8_t, kMouseLedCount * 3> frame{};
  CustomLightEffectPlayer player;
  platform::CriticalSection effectLock;
  std::vector<profiles::LightEffectEntry> effectSteps;
  size_t effectCount = 1;
  size_t effectIndex = 0;
  uint32_t nowMs = 0;
};

void BM_MouseLightFrame(benchmark::State& state) {
  MouseFrameRig rig(static_cast<uint8_t>(state.range(0)));
  // DoNotOptimize and ClobberMemory make the frame's writes count, so the packing is not dropped
  // from the timed loop.
  for (auto _ : state) {
    rig.RunFrame();
    benchmark::DoNotOptimize(rig.frame.data());
    benchmark::ClobberMemory();
  }
}

// Modes 0-9 and the custom effect player (10).
BENCHMARK(BM_MouseLightFrame)
    ->ArgName("mode")
    ->DenseRange(0, kCustomMode)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

}  // namespace
}  // namespace velmora::devices
