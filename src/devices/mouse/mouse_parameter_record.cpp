/*
 * Converts between the mouse's parameter record and the host's settings. BuildMouseRecord fills a
 * zeroed write image from a MouseRecordSource, and LightOfMouseRecord lays the light bytes of a
 * read record over a previous light record. Speed travels inverted both ways through InvertSpeed.
 */
#include "devices/mouse/mouse_parameter_record.h"

#include <algorithm>

#include "devices/keyboard/keyboard_parameter_record.h"

namespace velmora::devices {
namespace {

constexpr uint8_t kMaxSpeedLevel = 4;

uint8_t InvertSpeed(uint8_t value) {
  // Values above 4 count as 4, so 1 becomes 3 and 9 becomes 0. The same step serves both
  // directions, so speeds 0-4 survive the round trip.
  return static_cast<uint8_t>(kMaxSpeedLevel - std::min(value, kMaxSpeedLevel));
}

// Low byte first: a width of 1920 (0x0780) is stored as 0x80 then 0x07.
void PutHalf(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

MouseRecordImage BuildMouseRecord(const MouseRecordSource& source) {
  // Value-initialised, so bytes not set below (9-10, 13 and stages the list lacks) stay 0.
  MouseRecordImage r{};
  r[kMouseByte0] = source.byte0;
  // Items from kFirstHostOnlyMode up store the mode byte of entry 0.
  const int item = source.light.selectItem >= kFirstHostOnlyMode ? 0 : source.light.selectItem;
  r[kMouseModeByte] = ModeByteForIndex(item, source.modeValues);
  r[kMouseBrightnessByte] = source.light.light;
  r[kMouseSpeedByte] = InvertSpeed(source.light.speed);
  r[kMouseDirectionByte] = source.light.fx;
  r[kMouseMultiColourByte] = source.light.multiColor;
  r[kMouseRedByte] = source.light.red;
  r[kMouseGreenByte] = source.light.green;
  r[kMouseBlueByte] = source.light.blue;
  r[kMouseReportRateByte] = static_cast<uint8_t>(source.reportRate);
  r[kMouseActiveStageByte] = source.activeStage;
  // At most five stages, each taking DPIStageRecord::kByteSize bytes from byte 14 on.
  const size_t stages = std::min(source.stages.size(), kMouseRecordStages);
  for (size_t s = 0; s < stages; ++s) {
    source.stages[s].ToBytes(&r[kMouseFirstStageByte + s * profiles::DPIStageRecord::kByteSize]);
  }
  r[kMouseByte59] = source.byte59;
  PutHalf(&r[kMouseScreenWidthByte], source.screenWidth);
  PutHalf(&r[kMouseScreenHeightByte], source.screenHeight);
  // Only the first entry with a non-zero select counts; with none, bytes 64-65 stay 0.
  const auto selected =
      std::find_if(source.correction.begin(), source.correction.end(),
                   [](const profiles::CorrectInfoEntry& e) { return e.select != 0; });
  if (selected != source.correction.end()) {
    r[kMouseCorrectMinSqByte] = selected->minSq;
    r[kMouseCorrectPixThreshByte] = selected->pixThresh;
  }
  return r;
}

profiles::LightInfoRecord LightOfMouseRecord(const MouseParameterRecord& record,
                                             std::span<const int32_t> modeValues,
                                             const profiles::LightInfoRecord& previous) {
  // Starting from previous keeps the direction and every field the record does not carry.
  profiles::LightInfoRecord light = previous;
  light.selectItem = static_cast<uint8_t>(ModeIndexForByte(record[kMouseModeByte], modeValues));
  light.light = record[kMouseBrightnessByte];
  light.speed = InvertSpeed(record[kMouseSpeedByte]);
  light.multiColor = record[kMouseMultiColourByte];
  light.red = record[kMouseRedByte];
  light.green = record[kMouseGreenByte];
  light.blue = record[kMouseBlueByte];
  return light;
}

}  // namespace velmora::devices
