// The audio-driven light mode (mode 29) and its seven audio light styles.
#include "devices/keyboard/keyboard_light_audio.h"

#include <algorithm>

#include "devices/keyboard/keyboard_light_paint.h"
#include "devices/keyboard/keyboard_light_steps.h"

namespace velmora::devices {
namespace {

// A band value of 0 maps to depth 600, an empty bar, and 2000 to depth 0, a full bar. Values
// outside 0-2000 fall outside the 0-600 depth range.
constexpr int32_t kDepthRange = 600;
constexpr int32_t kValueRange = 2000;
// Depth given to a negative band value, whose raw level would be above 600. It still yields a bar
// one row high: (600 - 500) * 6 / 600 = 1.
constexpr int32_t kNegativeDepth = 500;
constexpr int32_t kLoudnessRange = 25;
// Fade mode that the ripple and sparkle styles pass to FadeAllKeys.
constexpr int kAudioFadeMode = 29;
// Wheel steps between rows when sevenColor colours the bars by row. For example, row 2 starts 2 *
// 32 = 64 steps round the wheel.
constexpr uint32_t kRowColourStep = 32;
constexpr uint32_t kSparklesPerLoudness = 1;
// 23 / 2 = 11, the middle of the 23 grid columns. The centre bars measure their distance from this
// column.
constexpr size_t kCentreColumn = kGridColumns / 2;

// Values of the style record's audioMode, as StepAudio switches on them.
enum AudioStyle : uint8_t {
  kBarsFromBottom = 0,
  kBarsFromTop = 1,
  kWholePulse = 2,
  kBarsFromCentre = 3,
  kRipples = 4,
  kRainbowBars = 5,
  kSparkles = 6,
};

Rgb Foreground(const KeyboardLightContext& ctx) {
  const profiles::AudioLightRecord& s = ctx.audio.style;
  return Rgb{s.fgRed, s.fgGreen, s.fgBlue};
}

Rgb Background(const KeyboardLightContext& ctx) {
  const profiles::AudioLightRecord& s = ctx.audio.style;
  return Rgb{s.bkRed, s.bkGreen, s.bkBlue};
}

uint8_t Level(const KeyboardLightContext& ctx) {
  return BrightnessForLevel(ctx.settings.brightness);
}

// The band a grid column shows when the 25 bands spread over width columns.
int32_t BandValue(const KeyboardLightContext& ctx, size_t column, size_t width) {
  // Scales a column into the 25 bands. With width 23, column 11 reads band 11 * 25 / 23 = 11. The
  // min keeps the index below 25.
  return ctx.audio.bands[std::min(column * kAudioBandCount / width, kAudioBandCount - 1)];
}

// Bars of the bands' heights, rising from the bottom row, hanging from the top row, or
// (fromCentre) rising from the bottom and mirrored out from the centre column.
enum class BarShape { kFromBottom, kFromTop, kFromCentre };

void PaintBars(const KeyboardLightContext& ctx, BarShape shape, bool rainbow) {
  // Row colouring applies only to the plain bar styles, since the rainbow style colours by column
  // instead.
  const bool rowColours = !rainbow && ctx.audio.style.sevenColor != 0;
  ForEachGridKey([&](size_t position, size_t row, size_t column) {
    // Centre bars use the distance from column 11 (0-11) over a width of 12. Columns 10 and 12
    // therefore read the same band, which mirrors the bars.
    const size_t distance =
        column > kCentreColumn ? column - kCentreColumn : kCentreColumn - column;
    const int32_t value = shape == BarShape::kFromCentre
                              ? BandValue(ctx, distance, kCentreColumn + 1)
                              : BandValue(ctx, column, kGridColumns);
    // Example: value 1000 gives depth 300 and a height of (600 - 300) * 6 / 600 = 3 rows.
    const size_t height = AudioBarHeight(value);
    // A bar of height h lights rows 0 to h - 1 when hanging from the top, or rows 6 - h to 5 when
    // rising from the bottom. Height 0 lights nothing, because row >= 6 never holds.
    const bool lit = shape == BarShape::kFromTop ? row < height : row >= kGridRows - height;
    Rgb colour = Background(ctx);
    if (lit) {
      colour = rainbow      ? ColourWheelAt(RainbowIndexOfColumn(column))
               : rowColours ? ColourWheelAt(WheelIndexAfter(0, uint32_t(row) * kRowColourStep))
                            : Foreground(ctx);
    }
    // Unlit keys are painted too, in the background colour, so the last frame's bars never linger.
    PaintKey(ctx, position, colour, Level(ctx));
  });
}

void PaintWholePulse(const KeyboardLightContext& ctx) {
  // ctx is const but base is a reference, so the advanced phase carries into the next step. The
  // colour walks the wheel one index per step.
  ctx.base.phase = WheelIndexAfter(ctx.base.phase, 1);
  const Rgb colour = ctx.audio.style.sevenColor ? ColourWheelAt(ctx.base.phase) : Foreground(ctx);
  // Brightness scales with loudness. Loudness 25 gives the full level, 13 gives 13/25 of it, and 0
  // leaves every key dark.
  const auto brightness =
      static_cast<uint8_t>(Level(ctx) * AudioLoudness(ctx.audio.bands) / kLoudnessRange);
  ForEachGridKey(
      [&](size_t position, size_t, size_t) { PaintKey(ctx, position, colour, brightness); });
}

// Keys above the background: lit keys in the foreground (or their wheel colour), fading out.
void PaintFadingOverBackground(const KeyboardLightContext& ctx) {
  const Rgb background = Background(ctx);
  const Rgb foreground = Foreground(ctx);
  ForEachGridKey([&](size_t position, size_t, size_t) {
    const uint8_t fade = ctx.buffers.fade[position];
    // A key whose fade has run out shows the background at the full level rather than a dimmed
    // foreground.
    if (fade == 0) {
      PaintKey(ctx, position, background, Level(ctx));
      return;
    }
    const Rgb colour =
        ctx.audio.style.sevenColor ? ColourWheelAt(ctx.buffers.colourIndex[position]) : foreground;
    PaintKey(ctx, position, colour, FadedBrightness(fade, ctx.settings.brightness));
  });
}

void PaintRipples(const KeyboardLightContext& ctx) {
  // Fading comes before lighting, so keys lit this step start at full strength while older ones
  // dim. The wave moves only after painting, so newly lit cells are shown before they advance.
  FadeAllKeys(ctx, kAudioFadeMode);
  LightWaveCells(ctx, true);
  PaintFadingOverBackground(ctx);
  ctx.buffers.wave.Move();
}

void PaintSparkles(const KeyboardLightContext& ctx) {
  FadeAllKeys(ctx, kAudioFadeMode);
  // One sparkle per loudness point, so 0-25 keys light per step. A key drawn twice keeps the later
  // random colour.
  const int32_t sparkles = AudioLoudness(ctx.audio.bands) * kSparklesPerLoudness;
  for (int32_t i = 0; i < sparkles; ++i) {
    // Sparkles fall only on the 104 full-size keys, never on layout-variant or extra positions.
    const uint8_t position = kRainKeys[ctx.random.Below(kRainKeyCount)];
    ctx.buffers.fade[position] = 255;
    ctx.buffers.colourIndex[position] = static_cast<uint8_t>(ctx.random.Below(kColourWheelSize));
  }
  PaintFadingOverBackground(ctx);
}

// 25 - (average of levelOf over the bands) * 25 / 600; 0 for no bands.
template <typename LevelOf>
int64_t ScaledAverage(std::span<const int32_t> bands, LevelOf levelOf) {
  // No bands gives 0 rather than a division by zero.
  if (bands.empty()) return 0;
  int64_t total = 0;
  for (int32_t value : bands) total += levelOf(value);
  // Integer division truncates. An average depth of 300 gives 25 - 300 * 25 / 600 = 25 - 12 = 13.
  const int64_t average = total / static_cast<int64_t>(bands.size());
  return kLoudnessRange - average * kLoudnessRange / kDepthRange;
}

}  // namespace

int64_t AudioBandLevel(int32_t value) {
  // The value is widened first so that value * 600 stays in range. Example: 1000 gives 600 - 300 =
  // 300, while -100 gives 630, which becomes 500.
  const int64_t level = kDepthRange - int64_t{value} * kDepthRange / kValueRange;
  return level > kDepthRange ? kNegativeDepth : level;
}

int32_t AudioBandDepth(int32_t value) {
  // Bands beyond 2000 have a negative level, which is clamped here to depth 0, a full bar.
  return static_cast<int32_t>(std::max<int64_t>(AudioBandLevel(value), 0));
}

uint32_t AudioBarHeight(int32_t value) {
  // Depth 0 gives 6 rows and depth 600 gives 0. Truncation rounds partial rows down, so depth 150
  // gives 450 * 6 / 600 = 4.
  return static_cast<uint32_t>((kDepthRange - AudioBandDepth(value)) * int32_t(kGridRows) /
                               kDepthRange);
}

int32_t AudioLoudness(std::span<const int32_t> bands) {
  return static_cast<int32_t>(ScaledAverage(bands, AudioBandDepth));
}

int64_t AudioBlockLevel(std::span<const int32_t> bands) {
  // Uses the unclamped level, so bands beyond 2000 push the result above 25.
  return ScaledAverage(bands, AudioBandLevel);
}

void StepAudio(const KeyboardLightContext& ctx) {
  // audioMode comes from the style record that SetAudioStyle stores.
  switch (ctx.audio.style.audioMode) {
    case kBarsFromBottom:
      PaintBars(ctx, BarShape::kFromBottom, false);
      break;
    case kBarsFromTop:
      PaintBars(ctx, BarShape::kFromTop, false);
      break;
    case kWholePulse:
      PaintWholePulse(ctx);
      break;
    case kBarsFromCentre:
      PaintBars(ctx, BarShape::kFromCentre, false);
      break;
    case kRipples:
      PaintRipples(ctx);
      break;
    case kRainbowBars:
      PaintBars(ctx, BarShape::kFromBottom, true);
      break;
    case kSparkles:
      PaintSparkles(ctx);
      break;
    default:
      break;  // an unknown style keeps the last frame
  }
}

}  // namespace velmora::devices
