// The mouse pad's parameter record: the pad's copy of it, and the record as the pad stores it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/light_state.h"
#include "profiles/light_records.h"

namespace velmora::devices {

inline constexpr size_t kMousePadRecordSize = 21;
// The pad's record of profile p is written at p x 64 and read back (27 bytes, of which the
// first 21 are kept) at p x 25; for profile 0 both are offset 0.
inline constexpr uint16_t kMousePadWriteStride = 64;
inline constexpr uint16_t kMousePadReadStride = 25;
inline constexpr size_t kMousePadReadSize = 27;

// The pad's copy of its record. Byte 0 is the profile number, bytes 1-8 the light settings,
// bytes 9-20 are not interpreted and go back to the pad as they were read. Unlike the stored
// record, the copy holds the light mode index in byte 1 and the speed level in byte 3.
using MousePadRecord = std::array<uint8_t, kMousePadRecordSize>;

enum MousePadRecordByte : size_t {
  kPadProfileByte = 0,
  kPadModeByte = 1,
  kPadBrightnessByte = 2,
  kPadSpeedByte = 3,  // the stored record holds 4 - speed level
  kPadDirectionByte = 4,
  kPadMultiColourByte = 5,
  kPadRedByte = 6,
  kPadGreenByte = 7,
  kPadBlueByte = 8,
};

// The copy of a record read at the pad's profile: byte 0 = profile, bytes 1-20 as read, with
// the mode byte turned into the index of the light mode list entry of that value (the byte
// itself when no entry has it) and the stored 4 - speed back into the speed level. read holds
// at least kMousePadRecordSize bytes.
MousePadRecord MousePadCopyFromDevice(uint8_t profile, std::span<const uint8_t> read,
                                      std::span<const int32_t> modeValues);

// The record the pad stores, from the copy: byte 1 = the light mode list's value at the copy's
// mode index (the index itself outside the list), byte 3 = 4 - speed level.
MousePadRecord MousePadRecordForDevice(const MousePadRecord& copy,
                                       std::span<const int32_t> modeValues);

// The light settings of the copy (mode index, brightness, speed, direction, multicolour and
// colour) and the copy's bytes 1-8 from light settings.
LightSettings MousePadCopyLight(const MousePadRecord& copy);
void PutLightIntoCopy(const LightSettings& light, MousePadRecord& copy);

}  // namespace velmora::devices
