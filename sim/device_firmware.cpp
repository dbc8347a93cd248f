/*
 * Answers command packets over a DeviceMemory under one mutex. Respond counts the command byte,
 * then dispatches through Execute and seals whatever reply comes back. Block commands are found in
 * a table that maps each code to a memory area and a direction. The remaining codes are handled by
 * a switch, and three of them set or clear flags. Snapshot, Load and the query methods take the
 * same mutex, so a test can inspect state while requests arrive on another thread.
 */
#include "sim/device_firmware.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace velmora::sim {
namespace {

enum class Access { Read, Write };

struct AreaCommand {
  uint8_t code;
  MemoryArea area;
  Access access;
};

// Which memory area each block command reaches.
constexpr AreaCommand kAreaCommands[] = {
    {kCommandReadDeviceInfo, MemoryArea::Information, Access::Read},
    {kCommandReadParams, MemoryArea::Parameters, Access::Read},
    {kCommandWriteParams, MemoryArea::Parameters, Access::Write},
    {kCommandReadKeyMap, MemoryArea::KeyMap, Access::Read},
    {kCommandWriteKeyMap, MemoryArea::KeyMap, Access::Write},
    {kCommandWriteColorTable, MemoryArea::ColorTables, Access::Write},
    {kCommandStreamLightFrame, MemoryArea::LightFrame, Access::Write},
    {kCommandWriteMacroData, MemoryArea::Macro, Access::Write},
    {kCommandWriteShootData, MemoryArea::Shooting, Access::Write},
    {kCommandReadStatus, MemoryArea::Status, Access::Read},
    {kCommandReadLedMap, MemoryArea::LedMap, Access::Read},
};

// This is a linear search over the table. A code that is not in the table falls through to the
// switch in Execute.
std::optional<AreaCommand> FindAreaCommand(uint8_t code) {
  for (const auto& c : kAreaCommands) {
    if (c.code == code) return c;
  }
  return std::nullopt;
}

}  // namespace

DeviceFirmware::DeviceFirmware(DeviceMemory factoryMemory) : memory_(std::move(factoryMemory)) {}

Packet DeviceFirmware::Respond(const Packet& request) {
  std::lock_guard lock(mutex_);
  // There is one counter for each possible byte value, so the index never leaves the array. The
  // command is counted before it runs, so refused and unknown requests count too.
  ++commandCounts_[CommandOf(request)];
  Packet reply = Execute(request);
  // Sealing here covers every path out of Execute, error replies included.
  SealPacket(reply);
  return reply;
}

Packet DeviceFirmware::Execute(const Packet& request) {
  const uint8_t command = CommandOf(request);
  // A code in the table never reaches the switch, so a table entry would shadow a case below.
  if (auto areaCommand = FindAreaCommand(command)) {
    return areaCommand->access == Access::Read ? ReadArea(request, areaCommand->area)
                                               : WriteArea(request, areaCommand->area);
  }
  switch (command) {
    case kCommandBeginConfig:
      inConfig_ = true;
      return MakeReply(request, kStatusOk);
    case kCommandEndConfig:
      inConfig_ = false;
      return MakeReply(request, kStatusOk);
    case kCommandAnnounceLightControl:
      lightControlAnnounced_ = true;
      return MakeReply(request, kStatusOk);
    case kCommandQueryLink: {
      // Answering at all means the device is reachable.
      Packet reply = MakeReply(request, kStatusOk);
      reply[kPacketDataOffset] = kLinkUp;
      return reply;
    }
    default:
      // An unknown command leaves both flags unchanged.
      return MakeReply(request, kReplyStatusFE);
  }
}

Packet DeviceFirmware::ReadArea(const Packet& request, MemoryArea area) {
  const size_t length = ChunkLength(request);
  // Refusing lengths over 56 keeps the data span below inside the packet, because byte 8 plus 56
  // bytes ends at byte 64.
  if (length > kPacketDataCapacity) return MakeReply(request, kReplyStatusFF);
  // The battery's current values are copied into status bytes 0-1 just before the read, so a read
  // of those bytes sees fresh values. If the status area is shorter than two bytes the copy is
  // dropped, and the read below decides the reply.
  if (area == MemoryArea::Status && battery_ != nullptr) {
    const uint8_t state[] = {static_cast<uint8_t>(battery_->Percent()), battery_->ChargeState()};
    std::ignore = memory_.Write(MemoryArea::Status, 0, state);  // the block holds both bytes
  }
  Packet reply = MakeReply(request, kStatusOk);
  // Only the requested bytes are filled; the rest of the data area stays zero. For example, offset
  // 10 with length 4 copies area bytes 10-13 into reply bytes 8-11.
  std::span<uint8_t> data(reply.data() + kPacketDataOffset, length);
  // A failed read returns a fresh 0xFF reply with no data.
  if (!memory_.Read(area, ChunkOffset(request), data)) return MakeReply(request, kReplyStatusFF);
  return reply;
}

Packet DeviceFirmware::WriteArea(const Packet& request, MemoryArea area) {
  const size_t length = ChunkLength(request);
  if (length > kPacketDataCapacity) return MakeReply(request, kReplyStatusFF);
  // Request bytes beyond the chunk length are ignored.
  std::span<const uint8_t> data(request.data() + kPacketDataOffset, length);
  if (!memory_.Write(area, ChunkOffset(request), data)) return MakeReply(request, kReplyStatusFF);
  return MakeReply(request, kStatusOk);
}

std::vector<uint8_t> DeviceFirmware::Snapshot(MemoryArea area) const {
  std::lock_guard lock(mutex_);
  return memory_.Area(area);
}

bool DeviceFirmware::Load(MemoryArea area, size_t offset, std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  return memory_.Write(area, offset, data);
}

void DeviceFirmware::AttachBattery(std::shared_ptr<SimulatedBattery> battery) {
  std::lock_guard lock(mutex_);
  battery_ = std::move(battery);
}

uint32_t DeviceFirmware::CommandCount(uint8_t command) const {
  std::lock_guard lock(mutex_);
  return commandCounts_[command];
}

bool DeviceFirmware::InConfig() const {
  std::lock_guard lock(mutex_);
  return inConfig_;
}

bool DeviceFirmware::LightControlAnnounced() const {
  std::lock_guard lock(mutex_);
  return lightControlAnnounced_;
}

}  // namespace velmora::sim
