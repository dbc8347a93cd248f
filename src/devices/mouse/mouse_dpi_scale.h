// The mouse's sensor as its information record describes it, and the conversion between a
// DPI stage's slider position and the DPI figure the page shows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "transport/device_info_record.h"

namespace velmora::devices {

// The sensor code that selects the two-step DPI scale: positions above 48 count 200 DPI each.
inline constexpr uint16_t kTwoStepSensorCode = 0x3325;
inline constexpr int kTwoStepKneePosition = 48;
inline constexpr int kTwoStepUpperStep = 200;

// The information record's mouse fields.
struct MouseSensorInfo {
  uint8_t buttons = 0;           // byte 5: programmable buttons
  uint16_t sensorCode = 0;       // bytes 9-10
  uint8_t dpiStep = 0;           // byte 11: DPI per slider position
  uint16_t highestPosition = 0;  // bytes 12-13
  uint16_t baseDpi = 0;          // bytes 14-15: DPI at position 0

  static MouseSensorInfo FromInfoRecord(const transport::DeviceInfoRecord& record);
  bool operator==(const MouseSensorInfo&) const = default;
};

// The scale of a mouse not read yet: every 16-bit position, shown as the figure it is.
inline constexpr MouseSensorInfo kUnreadSensor{.dpiStep = 1, .highestPosition = 0xFFFF};

// The values the conversions use: a DPI step of 0 counts as 1 and a highest position of 0 as
// 1 (the nearest values that make a scale), so a broken record never divides by zero.
int UsableDpiStep(const MouseSensorInfo& info);
int UsableHighestPosition(const MouseSensorInfo& info);

// A position held within 0 and the highest position.
int ClampStagePosition(const MouseSensorInfo& info, int position);
// The DPI figure of a slider position (held within the slider's range first).
int DpiForPosition(const MouseSensorInfo& info, int position);
// The position of a DPI figure: below the base counts as the base; the position whose figure
// is the highest one not above dpi, held within the slider's range.
int PositionForDpi(const MouseSensorInfo& info, int dpi);
// The position typed text names: empty text (or text without a leading number) counts as 0.
int PositionForText(const MouseSensorInfo& info, std::string_view text);
// The DPI figures the sensor takes nearest to dpi: dpi itself when it can take it, else the
// figure below and the figure above it (one of them at the ends of the range).
std::vector<int> NearestDpis(const MouseSensorInfo& info, int dpi);

}  // namespace velmora::devices
