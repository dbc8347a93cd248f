/*
 * Builds every device command from framed 64-byte packets. Single-packet commands go through
 * SendSingle, and block transfers go through ChunkedRead or ChunkedWrite. Those fill a
 * ChunkedTransfer that RunChunked locks and SendChunks cuts into payload-sized pieces. Each piece
 * passes SendChunk, which picks either a logged Exchange under the route's lock or, for light
 * frames, a quiet exchange that may be dropped. CheckReplyStatus then turns the reply's status
 * byte into the result, and a transfer stops at its first failed chunk.
 */
#include <algorithm>
#include <mutex>

#include "platform/clock.h"
#include "platform/debug_output.h"
#include "transport/device_channel.h"
#include "transport/packet_log.h"

namespace velmora::transport {
namespace {

using platform::CriticalSectionLock;

// Byte 0 = report id 4, byte 3 = command, status byte 0, everything else zero.
Packet FramedPacket(uint8_t command) {
  Packet packet{};
  packet[kPacketReportIdOffset] = kCommandReportId;
  packet[kPacketCommandOffset] = command;
  return packet;
}

}  // namespace

// A failed exchange keeps its own code. Only a successful one is judged by status byte 7: 0xFF and
// 0xFE become errors, and any other value, 0 included, is Ok.
CommandResult CDeviceChannel::CheckReplyStatus(CommandResult result, const Packet& reply) {
  if (!Succeeded(result)) return result;
  if (reply[kPacketStatusOffset] == kReplyStatusFF) return CommandResult::ReplyStatusFF;
  if (reply[kPacketStatusOffset] == kReplyStatusFE) return CommandResult::ReplyStatusFE;
  return CommandResult::Ok;
}

platform::CriticalSection* CDeviceChannel::TransferLock(Route route) {
  switch (route) {
    case Route::CommandLock:
      return &commandLock_;
    case Route::LightStreamLock:
      return &lightStreamLock_;
    case Route::LightFrame:
      break;
  }
  return nullptr;
}

// Logged chunks run under the lock their transfer already holds (the locks are re-entrant);
// a light-frame chunk takes the light-stream lock for itself.
CommandResult CDeviceChannel::SendChunk(Route route, const Packet& packet, Packet& reply) {
  if (platform::CriticalSection* lock = TransferLock(route)) {
    CriticalSectionLock hold(*lock);
    return Exchange(packet, reply, nullptr);
  }
  // A dropped chunk still returns Ok, so the frame goes on with its next chunk and may reach the
  // device only in part. The reply is left as it was, and its status has already passed the check
  // (or is the zero of a fresh packet). Through a receiver, chunks are skipped because
  // ExchangeQuiet uses only the wired interface.
  if (IsBusy()) {
    if (platform::DebugOutputEnabled()) platform::DebugOutput(kLogLightDropped);
    return CommandResult::Ok;
  }
  if (IsWireless()) return CommandResult::Ok;
  CriticalSectionLock lock(lightStreamLock_);
  return ExchangeQuiet(packet, reply, nullptr);
}

CommandResult CDeviceChannel::SendSingle(uint8_t command, uint8_t argument, uint16_t offset,
                                         Packet& reply) {
  // The argument goes to byte 4 and the offset to bytes 5-6. The checksum is stored last because
  // it covers bytes 3 to 63 as they stand.
  Packet packet = FramedPacket(command);
  StoreChunkHeader(packet, argument, offset);
  StoreChecksum(packet);
  return CheckReplyStatus(SendChunk(Route::CommandLock, packet, reply), reply);
}

// Sends the transfer chunk by chunk: chunk length = chunk size while position + chunk size
// < total, else the rest. The packet is zeroed once, so bytes after a short last chunk still
// hold the previous chunk's data (and count in its checksum, as sent). A command holds its
// lock for the whole transfer, so no other command's packet comes between its chunks; light
// frames lock chunk by chunk (their chunks are dropped, not queued, while a command runs).
CommandResult CDeviceChannel::RunChunked(const ChunkedTransfer& transfer) {
  // An empty unique_lock owns nothing, so for light frames no lock is held here while SendChunks
  // runs.
  std::unique_lock<platform::CriticalSection> hold;
  if (platform::CriticalSection* lock = TransferLock(transfer.route))
    hold = std::unique_lock(*lock);
  return SendChunks(transfer);
}

CommandResult CDeviceChannel::SendChunks(const ChunkedTransfer& transfer) {
  Packet packet = FramedPacket(transfer.command);
  Packet reply{};
  // Example: a 512-byte key map through a receiver (chunk 24) goes as 21 chunks of 24 at offsets 0
  // to 480, then one of 8 at 504. By cable (chunk 56) it goes as 9 chunks of 56 and one of 8. A
  // total of 0 sends nothing and returns Ok.
  for (uint32_t position = 0; position < transfer.total; position += transfer.chunkSize) {
    const uint32_t length = position + transfer.chunkSize < transfer.total
                                ? transfer.chunkSize
                                : transfer.total - position;
    // The length fits byte 4 because the chunk sizes used here are at most 56. Only the low 16
    // bits of base + position reach bytes 5-6.
    StoreChunkHeader(packet, static_cast<uint8_t>(length),
                     static_cast<uint16_t>(transfer.base + position));
    if (transfer.source) {
      std::copy_n(transfer.source + position, length, packet.begin() + kPacketDataOffset);
    }
    StoreChecksum(packet);
    const CommandResult result = CheckReplyStatus(SendChunk(transfer.route, packet, reply), reply);
    if (!Succeeded(result)) return result;
    if (transfer.destination) {
      std::copy_n(reply.begin() + kPacketDataOffset, length, transfer.destination + position);
    }
  }
  return CommandResult::Ok;
}

CommandResult CDeviceChannel::ChunkedRead(uint8_t command, std::span<uint8_t> out, uint32_t base) {
  ChunkedTransfer transfer;
  transfer.command = command;
  transfer.total = static_cast<uint32_t>(out.size());
  transfer.chunkSize = PayloadPerPacket();
  transfer.base = base;
  transfer.destination = out.data();
  return RunChunked(transfer);
}

CommandResult CDeviceChannel::ChunkedWrite(uint8_t command, std::span<const uint8_t> data,
                                           uint32_t base, uint32_t chunkSize, Route route) {
  ChunkedTransfer transfer;
  transfer.command = command;
  transfer.total = static_cast<uint32_t>(data.size());
  transfer.chunkSize = chunkSize;
  transfer.base = base;
  transfer.source = data.data();
  transfer.route = route;
  return RunChunked(transfer);
}

CommandResult CDeviceChannel::BeginConfig() {
  Packet reply{};
  return SendSingle(kCommandBeginConfig, 0, 0, reply);
}

CommandResult CDeviceChannel::EndConfig() {
  // The pause comes before SendSingle takes the command lock. Inside a CommandSequenceLock, that
  // lock stays held during the pause.
  platform::SleepMs(kEndConfigDelayMs);
  Packet reply{};
  return SendSingle(kCommandEndConfig, 0, 0, reply);
}

CommandResult CDeviceChannel::AnnounceLightControl() {
  Packet reply{};
  return SendSingle(kCommandAnnounceLightControl, 0, 0, reply);
}

CommandResult CDeviceChannel::ReadDeviceInfo(DeviceInfoRecord& out) {
  // The read goes into a local 34-byte block that is copied only on success, so a failed read
  // leaves out unchanged. This is one packet by cable and two (24 + 10) through a receiver.
  std::array<uint8_t, kDeviceInfoSize> block{};
  const CommandResult result = ChunkedRead(kCommandReadDeviceInfo, block, 0);
  if (Succeeded(result)) out.Assign(block);
  return result;
}

CommandResult CDeviceChannel::ReadParams(std::span<uint8_t> out, uint16_t base) {
  return ChunkedRead(kCommandReadParams, out, base);
}

CommandResult CDeviceChannel::WriteParams(std::span<const uint8_t> data, uint16_t base) {
  return ChunkedWrite(kCommandWriteParams, data, base, PayloadPerPacket(), Route::CommandLock);
}

CommandResult CDeviceChannel::ReadKeyMap(std::span<uint8_t> out) {
  const uint16_t size = DataSize();
  // A larger out is cut to DataSize() bytes; a smaller one returns NotDone before any packet is
  // sent.
  if (out.size() < size) return CommandResult::NotDone;
  return ChunkedRead(kCommandReadKeyMap, out.first(size), 0);
}

CommandResult CDeviceChannel::WriteKeyMap(std::span<const uint8_t> data, int bank) {
  // The bank is checked before the size, so a non-zero bank is refused even when data is short.
  if (bank != 0) return CommandResult::BadKeyMapBank;
  const uint16_t size = DataSize();
  if (data.size() < size) return CommandResult::NotDone;
  return ChunkedWrite(kCommandWriteKeyMap, data.first(size), 0, PayloadPerPacket(),
                      Route::CommandLock);
}

CommandResult CDeviceChannel::ReadLedMap(std::span<uint8_t> out) {
  // Integer division: the default DataSize() of 512 gives 170 bytes.
  const uint16_t size = DataSize() / 3;
  if (out.size() < size) return CommandResult::NotDone;
  return ChunkedRead(kCommandReadLedMap, out.first(size), 0);
}

CommandResult CDeviceChannel::WriteColorTable(std::span<const uint8_t> data, uint32_t tableIndex,
                                              uint32_t tableSize) {
  // The offset is multiplied in 32 bits; for example, table 2 of size 128 starts at 256. These are
  // logged exchanges under the light-stream lock, so they wait for a light chunk in flight, and
  // light frames are dropped while they run.
  return ChunkedWrite(kCommandWriteColorTable, data, tableIndex * tableSize, PayloadPerPacket(),
                      Route::LightStreamLock);
}

CommandResult CDeviceChannel::StreamLightFrame(std::span<const uint8_t> data) {
  return ChunkedWrite(kCommandStreamLightFrame, data, 0, PayloadPerPacket(), Route::LightFrame);
}

CommandResult CDeviceChannel::WriteMacroData(std::span<const uint8_t> data) {
  return ChunkedWrite(kCommandWriteMacroData, data, 0, PayloadPerPacket(), Route::CommandLock);
}

CommandResult CDeviceChannel::WriteShootData(std::span<const uint8_t> data) {
  return ChunkedWrite(kCommandWriteShootData, data, 0, kCablePayloadPerPacket, Route::CommandLock);
}

CommandResult CDeviceChannel::ReadStatus(std::span<uint8_t> out, uint16_t offset) {
  if (out.size() > kPacketDataCapacity) return CommandResult::NotDone;
  Packet reply{};
  // The byte count travels as the argument in byte 4. Reply bytes from 8 onward are copied only on
  // success.
  const CommandResult result =
      SendSingle(kCommandReadStatus, static_cast<uint8_t>(out.size()), offset, reply);
  if (Succeeded(result)) {
    std::copy_n(reply.begin() + kPacketDataOffset, out.size(), out.begin());
  }
  return result;
}

bool CDeviceChannel::QueryLink() {
  // By cable nothing is sent. Through a receiver, command 0xAA equals the unreachable echo, but
  // ReadMatchingReply tests the match first, so a link reply is never reported as
  // ReceiverUnreachable.
  if (!IsWireless()) return true;
  Packet reply{};
  const CommandResult result = SendSingle(kCommandQueryLink, 0, 0, reply);
  return Succeeded(result) && reply[kPacketDataOffset] == kLinkUp;
}

}  // namespace velmora::transport
