/*
 * Reads a bus message into a DaemonRequest. Any nonzero kind or any data makes it a block, which
 * must be the 40-byte style-levels block. Each of its first three little-endian 32-bit values
 * keeps only its low byte.
 */
#include "daemon_command.h"

#include "app/app_identity.h"

namespace velmora::audio_record {
namespace {

int32_t LevelAt(const std::vector<uint8_t>& data, size_t index) {
  return data[4 * index];  // the low 8 bits of the little-endian value
}

}  // namespace

std::optional<DaemonRequest> ReadDaemonRequest(const platform::BusMessage& message) {
  DaemonRequest request;
  if (message.dataKind != 0 || !message.data.empty()) {
    if (message.dataKind != kStyleLevelsBlockKind || message.data.size() != kStyleLevelsBlockSize)
      return std::nullopt;
    request.command = DaemonCommand::kStyleLevels;
    for (size_t i = 0; i < 3; ++i) request.levels[i] = LevelAt(message.data, i);
    return request;
  }
  if (message.name != app::kAudioDaemonMessage || message.wParam < 0 || message.wParam > 8)
    return std::nullopt;
  request.command = static_cast<DaemonCommand>(message.wParam);
  // Only the low byte of lParam is kept, so 0x1FF gives 255.
  request.value = message.lParam & 0xFF;
  return request;
}

}  // namespace velmora::audio_record
