/*
 * Converts between the pad's stored parameter record and the program's copy of it. Reading maps
 * the stored mode value to an index in the light-mode list and the stored inverse speed to a
 * level, and writing maps both back. The light-settings helpers move bytes 1-8 between the copy
 * and LightSettings. A speed level of 0-4 survives a write and a read: level 1 is stored as 3 and
 * read back as 1.
 */
#include "devices/pad_parameter_record.h"

#include <algorithm>

#include "devices/keyboard/keyboard_parameter_record.h"

namespace velmora::devices {
namespace {

constexpr uint8_t kMaxSpeedLevel = 4;

// A stored inverse above 4 (or a level above 4) would make a negative speed: it counts as 4.
uint8_t InvertSpeed(uint8_t value) {
  // With stored 1 this gives level 3, and stored 7 counts as 4 and gives level 0. The same formula
  // turns a level back into its stored value.
  return static_cast<uint8_t>(kMaxSpeedLevel - std::min(value, kMaxSpeedLevel));
}

}  // namespace

MousePadRecord MousePadCopyFromDevice(uint8_t profile, std::span<const uint8_t> read,
                                      std::span<const int32_t> modeValues) {
  MousePadRecord copy{};
  // A read shorter than 21 bytes leaves the rest of the copy zero, and bytes past 21 are dropped.
  std::copy_n(read.begin(), std::min(read.size(), copy.size()), copy.begin());
  // Byte 0 always holds the profile the read was made for, whatever the read's own byte 0 held.
  copy[kPadProfileByte] = profile;
  copy[kPadModeByte] = static_cast<uint8_t>(ModeIndexForByte(copy[kPadModeByte], modeValues));
  copy[kPadSpeedByte] = InvertSpeed(copy[kPadSpeedByte]);
  return copy;
}

MousePadRecord MousePadRecordForDevice(const MousePadRecord& copy,
                                       std::span<const int32_t> modeValues) {
  MousePadRecord record = copy;
  const size_t index = copy[kPadModeByte];
  // A mode index outside the list is written to the pad as it stands.
  if (index < modeValues.size()) record[kPadModeByte] = static_cast<uint8_t>(modeValues[index]);
  record[kPadSpeedByte] = InvertSpeed(copy[kPadSpeedByte]);
  return record;
}

LightSettings MousePadCopyLight(const MousePadRecord& copy) {
  return LightSettings{.mode = copy[kPadModeByte],
                       .brightness = copy[kPadBrightnessByte],
                       .speed = copy[kPadSpeedByte],
                       .direction = copy[kPadDirectionByte],
                       .multiColour = copy[kPadMultiColourByte],
                       .red = copy[kPadRedByte],
                       .green = copy[kPadGreenByte],
                       .blue = copy[kPadBlueByte]};
}

void PutLightIntoCopy(const LightSettings& light, MousePadRecord& copy) {
  copy[kPadModeByte] = light.mode;
  copy[kPadBrightnessByte] = light.brightness;
  copy[kPadSpeedByte] = light.speed;
  copy[kPadDirectionByte] = light.direction;
  copy[kPadMultiColourByte] = light.multiColour;
  copy[kPadRedByte] = light.red;
  copy[kPadGreenByte] = light.green;
  copy[kPadBlueByte] = light.blue;
}

}  // namespace velmora::devices
