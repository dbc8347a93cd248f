// The mouse parameter record: one 128-byte block per device profile, of which 71 bytes are
// read and the first 66 written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "devices/light_state.h"
#include "profiles/light_records.h"
#include "profiles/mouse_records.h"
#include "profiles/stage_words.h"

namespace velmora::devices {

inline constexpr size_t kMouseRecordReadSize = 71;
inline constexpr size_t kMouseRecordWriteSize = 66;
inline constexpr uint16_t kMouseRecordStride = 128;
inline constexpr size_t kMouseRecordStages = 5;
// Select items from this one up are not the device's own modes: they store entry 0.
inline constexpr uint8_t kFirstHostOnlyMode = 10;

using MouseParameterRecord = std::array<uint8_t, kMouseRecordReadSize>;
using MouseRecordImage = std::array<uint8_t, kMouseRecordWriteSize>;

enum MouseRecordByte : size_t {
  kMouseByte0 = 0,
  kMouseModeByte = 1,
  kMouseBrightnessByte = 2,
  kMouseSpeedByte = 3,  // 4 - speed level
  kMouseDirectionByte = 4,
  kMouseMultiColourByte = 5,
  kMouseRedByte = 6,
  kMouseGreenByte = 7,
  kMouseBlueByte = 8,
  kMouseReportRateByte = 11,
  kMouseActiveStageByte = 12,
  kMouseFirstStageByte = 14,
  kMouseByte59 = 59,
  kMouseScreenWidthByte = 60,
  kMouseScreenHeightByte = 62,
  kMouseCorrectMinSqByte = 64,
  kMouseCorrectPixThreshByte = 65,
};

// What the record is built from.
struct MouseRecordSource {
  uint8_t byte0 = 0;
  uint8_t byte59 = 1;
  profiles::LightInfoRecord light;
  std::span<const int32_t> modeValues;
  uint16_t reportRate = 0;  // high half of system word 3
  uint8_t activeStage = 0;
  std::span<const profiles::DPIStageRecord> stages;  // the first five are written
  uint16_t screenWidth = 0;
  uint16_t screenHeight = 0;
  std::span<const profiles::CorrectInfoEntry> correction;
};

// The 66 bytes as written: byte 1 the mode list's value at the select item (entry 0 for a
// select item of 10 or more; the item itself when the list lacks the entry), byte 3 the
// inverse speed, the stages a list does not hold stay 0, bytes 64-65 from the first selected
// correction entry.
MouseRecordImage BuildMouseRecord(const MouseRecordSource& source);

// The light settings a record read back carries: the select item whose value is byte 1 (byte 1
// itself when no entry has it), brightness, 4 - byte 3 (an inverse above 4 counts as 4),
// multicolour and colour; the direction is not read (it stays previous's, as does everything
// else of previous).
profiles::LightInfoRecord LightOfMouseRecord(const MouseParameterRecord& record,
                                             std::span<const int32_t> modeValues,
                                             const profiles::LightInfoRecord& previous);

}  // namespace velmora::devices
