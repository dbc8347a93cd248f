// Wave-grid patterns of the keyboard's light modes: centre waves, random ripples, edge waves.
// Each sends one set of waves at a time and starts the next once the grid has run empty.
#include "devices/keyboard/keyboard_light_paint.h"
#include "devices/keyboard/keyboard_light_steps.h"

namespace velmora::devices {
namespace {

constexpr size_t kCentreColumn = kGridColumns / 2;
constexpr int kCentreWavesFadeMode = 13;
constexpr int kRandomRipplesFadeMode = 14;
constexpr int kEdgeWavesFadeMode = 16;

// Sends one wave right from column 0 and one wave left from column 22, both across every row.
void SeedEdges(WaveGrid& wave) {
  wave.SeedMovingRight(0, WaveGrid::kAllRows);
  wave.SeedMovingLeft(kGridColumns - 1, WaveGrid::kAllRows);
}

}  // namespace

void StartCentreWaves(KeyboardEffectBuffers& buffers) {
  buffers.wave.Clear();
  buffers.wave.Seed(kCentreColumn, WaveGrid::kAllRows);
  buffers.stepCount = 0;
}

void StepCentreWaves(const KeyboardLightContext& ctx) {
  FadeAllKeys(ctx, kCentreWavesFadeMode);
  // A new set starts only once the last one has left the grid. It is seeded after the fade, so its
  // keys are lit at full strength this step.
  if (ctx.buffers.wave.Empty()) ctx.buffers.wave.Seed(kCentreColumn, WaveGrid::kAllRows);
  LightWaveCells(ctx, ctx.settings.multiColour != 0);
  PaintFadedKeys(ctx);
  // The wave moves on every second step, so centre waves advance at half the rate of the other
  // grid modes. stepCount wraps at 256, which keeps the parity.
  if (++ctx.buffers.stepCount % 2 == 0) ctx.buffers.wave.Move();
}

void StepRandomRipples(const KeyboardLightContext& ctx) {
  if (ctx.buffers.wave.Empty()) {
    GridCell cell;
    const uint8_t position = kRainKeys[ctx.random.Below(kRainKeyCount)];
    // A key the grid does not show seeds nothing, so the grid stays empty and the next step draws
    // again. The ripple colour is still redrawn.
    if (FindGridCell(position, cell)) {
      // The seed covers only the key's own row: row 3 gives mask 1 << 3 = 8.
      ctx.buffers.wave.Seed(cell.column, static_cast<uint8_t>(1u << cell.row));
    }
    ctx.buffers.rippleColour = static_cast<uint8_t>(ctx.random.Below(kColourWheelSize));
  }
  FadeAllKeys(ctx, kRandomRipplesFadeMode);
  // Copying the colour every step keeps every cell of this ripple in its drawn colour.
  ctx.buffers.waveColour = ctx.buffers.rippleColour;
  LightWaveCells(ctx, true);
  ForEachGridKey([&](size_t position, size_t, size_t) {
    // Keys always take their stored wheel colour here, ignoring the colour in the settings.
    PaintKey(ctx, position, ColourWheelAt(ctx.buffers.colourIndex[position]),
             FadedBrightness(ctx.buffers.fade[position], ctx.settings.brightness));
  });
  ctx.buffers.wave.Move();
}

void StartEdgeWaves(KeyboardEffectBuffers& buffers) {
  buffers.wave.Clear();
  SeedEdges(buffers.wave);
}

void StepEdgeWaves(const KeyboardLightContext& ctx) {
  FadeAllKeys(ctx, kEdgeWavesFadeMode);
  if (ctx.buffers.wave.Empty()) SeedEdges(ctx.buffers.wave);
  LightWaveCells(ctx, ctx.settings.multiColour != 0);
  PaintFadedKeys(ctx);
  ctx.buffers.wave.Move();
}

}  // namespace velmora::devices
