/*
 * Converts between a DPI stage's slider position and its DPI figure, using the step, highest
 * position and base taken from the device information record. Every conversion clamps through
 * ClampStagePosition and uses the Usable helpers, so a zero step or highest position cannot divide
 * by zero. The two-step sensor code switches to the fixed upper step above the knee position.
 * PositionForDpi inverts DpiForPosition by rounding down, and NearestDpis combines both directions
 * to find the figures around a requested DPI.
 */
#include "devices/mouse/mouse_dpi_scale.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmora::devices {
namespace {

// These are byte offsets into the information record; the Word fields span two bytes.
constexpr size_t kButtonsOffset = 5;
constexpr size_t kSensorOffset = 9;
constexpr size_t kStepOffset = 11;
constexpr size_t kHighestOffset = 12;
constexpr size_t kBaseOffset = 14;

bool TwoStep(const MouseSensorInfo& info) {
  // This also requires the slider to reach past the knee. DpiForPosition can skip that check
  // because clamping already keeps p at or below the highest position.
  return info.sensorCode == kTwoStepSensorCode &&
         UsableHighestPosition(info) > kTwoStepKneePosition;
}

// The figure of the knee: the last position of the lower scale.
int64_t KneeDpi(const MouseSensorInfo& info) {
  // For example, step 50 and base 100 give 50 × 48 + 100 = 2500.
  return int64_t{UsableDpiStep(info)} * kTwoStepKneePosition + info.baseDpi;
}

}  // namespace

MouseSensorInfo MouseSensorInfo::FromInfoRecord(const transport::DeviceInfoRecord& record) {
  return MouseSensorInfo{.buttons = record.Byte(kButtonsOffset),
                         .sensorCode = record.Word(kSensorOffset),
                         .dpiStep = record.Byte(kStepOffset),
                         .highestPosition = record.Word(kHighestOffset),
                         .baseDpi = record.Word(kBaseOffset)};
}

int UsableDpiStep(const MouseSensorInfo& info) { return std::max<int>(info.dpiStep, 1); }

int UsableHighestPosition(const MouseSensorInfo& info) {
  return std::max<int>(info.highestPosition, 1);
}

int ClampStagePosition(const MouseSensorInfo& info, int position) {
  return std::clamp(position, 0, UsableHighestPosition(info));
}

int DpiForPosition(const MouseSensorInfo& info, int position) {
  const int p = ClampStagePosition(info, position);
  if (info.sensorCode == kTwoStepSensorCode && p > kTwoStepKneePosition) {
    // For example, with that knee of 2500, position 50 gives 2500 + 2 × 200 = 2900. The sum is
    // done in 64 bits before narrowing to int.
    return static_cast<int>(KneeDpi(info) + int64_t{p - kTwoStepKneePosition} * kTwoStepUpperStep);
  }
  return static_cast<int>(int64_t{p} * UsableDpiStep(info) + info.baseDpi);
}

int PositionForDpi(const MouseSensorInfo& info, int dpi) {
  const int64_t value = std::max<int64_t>(dpi, info.baseDpi);
  int64_t position = 0;
  // The upper scale starts above the knee's figure, so every figure maps back to the position
  // that shows it.
  if (TwoStep(info) && value > KneeDpi(info)) {
    // Rounds down: 2950 gives 450 / 200 = 2, so position 50.
    position = (value - KneeDpi(info)) / kTwoStepUpperStep + kTwoStepKneePosition;
  } else {
    // Rounds down: dpi 630 with step 50 and base 100 gives position 10.
    position = (value - info.baseDpi) / UsableDpiStep(info);
  }
  position = std::min<int64_t>(position, std::numeric_limits<int>::max());
  return ClampStagePosition(info, static_cast<int>(position));
}

int PositionForText(const MouseSensorInfo& info, std::string_view text) {
  int64_t value = 0;
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Leading spaces are skipped and digits are read up to the first non-digit, so "12x" reads 12
    // and "-5" reads 0. The value saturates at INT_MAX.
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), std::numeric_limits<int>::max());
  }
  if (value == 0) return 0;
  return PositionForDpi(info, static_cast<int>(value));
}

std::vector<int> NearestDpis(const MouseSensorInfo& info, int dpi) {
  const int position = PositionForDpi(info, dpi);
  const int below = DpiForPosition(info, position);
  // For example, with step 50 and base 100, dpi 630 maps to position 10 and figure 600, giving
  // {600, 650}.
  if (below == dpi) return {dpi};
  if (dpi < below) return {below};  // under the base
  if (position >= UsableHighestPosition(info)) return {below};
  return {below, DpiForPosition(info, position + 1)};
}

}  // namespace velmora::devices
