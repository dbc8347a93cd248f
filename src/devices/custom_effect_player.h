// The custom light effect player the slowly paced light threads share (mouse, mouse pad and
// headset), and the loop thresholds of those threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "devices/light_effects.h"
#include "devices/light_state.h"
#include "platform/critical_section.h"
#include "profiles/light_records.h"

namespace velmora::devices {

// Loops of a slowly paced light thread before a light step runs, at speed level speedLevel
// (28, 23, 18, 13, 7 for levels 0-4; a higher level counts as 4).
uint32_t SlowLoopThreshold(uint32_t speedLevel);

// The device's custom light effect as the player reads it: the step list with its step count
// and current step index, all guarded by the device's effect-list lock.
struct CustomLightEffect {
  platform::CriticalSection& lock;
  const std::vector<profiles::LightEffectEntry>& steps;
  size_t& count;
  size_t& index;
};

// Plays a custom light effect, one call per loop of the light thread. The current step is
// drawn by its kind (0 its colour at its brightness, 1 breathing, 2 flash, 4 spectrum,
// 5 breathing through the palette, each taking its step when the step's speed level has
// counted SlowLoopThreshold loops; other kinds keep the last frame). Once more than the step's
// "Time" in milliseconds has passed since it began, the next step follows, round and round.
// An empty list switches every LED off.
//
// The caller holds the device's frame lock around Loop (it writes the LEDs and the effect
// state); Loop takes the effect-list lock inside it.
class CustomLightEffectPlayer {
 public:
  // Starts over: the current step begins again at the next loop.
  void Restart();
  void Loop(const CustomLightEffect& effect, BaseEffectState& state, std::span<LedColor> leds,
            uint32_t nowMs);

 private:
  // Copies the current step (the index wraps to 0 past the end); false for an empty list.
  [[nodiscard]] bool TakeCurrentStep(const CustomLightEffect& effect,
                                     profiles::LightEffectEntry& step, size_t& index) const;
  void Draw(const profiles::LightEffectEntry& step, BaseEffectState& state,
            std::span<LedColor> leds, uint32_t nowMs);
  void AdvanceWhenDone(const CustomLightEffect& effect, const profiles::LightEffectEntry& step,
                       uint32_t nowMs);

  uint32_t loops_ = 0;
  bool running_ = false;
  size_t runningIndex_ = 0;
  uint32_t stepStartMs_ = 0;
};

}  // namespace velmora::devices
