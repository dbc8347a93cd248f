// The simulated firmware's view of the 64-byte command report, with its own checksum.
#pragma once

#include <cstdint>
#include <span>

#include "transport/command_packet.h"

namespace velmora::sim {

// The 64-byte command report as the firmware sees it: report id, checksum of bytes 3-63
// (little-endian at 1-2), command, chunk length, chunk offset (little-endian at 5-6), status,
// then up to 56 data bytes. Layout, command codes and reply bytes are the host's, under the
// host's names (transport/command_packet.h); the checksum is computed and verified here on its
// own, so that a fault in the host's framing shows.
using transport::kCommandReportId;
using transport::kPacketAddressOffset;
using transport::kPacketCommandOffset;
using transport::kPacketDataCapacity;
using transport::kPacketDataOffset;
using transport::kPacketLengthOffset;
using transport::kPacketSize;
using transport::kPacketStatusOffset;
using transport::Packet;

using transport::kCommandAnnounceLightControl;
using transport::kCommandBeginConfig;
using transport::kCommandEndConfig;
using transport::kCommandQueryLink;
using transport::kCommandReadDeviceInfo;
using transport::kCommandReadKeyMap;
using transport::kCommandReadLedMap;
using transport::kCommandReadParams;
using transport::kCommandReadStatus;
using transport::kCommandStreamLightFrame;
using transport::kCommandWriteColorTable;
using transport::kCommandWriteKeyMap;
using transport::kCommandWriteMacroData;
using transport::kCommandWriteParams;
using transport::kCommandWriteShootData;

// Reply status bytes: 0x00 when the request was carried out; kReplyStatusFF to a request the
// firmware cannot carry out (outside the block, chunk too long, bad checksum unless refusal is
// switched off); kReplyStatusFE to a command it does not know. A receiver whose device is not
// reachable answers every request with command byte kReplyReceiverUnreachable; QueryLink data
// byte 8 is kLinkUp while its device is linked.
inline constexpr uint8_t kStatusOk = 0x00;
using transport::kLinkUp;
using transport::kReplyReceiverUnreachable;
using transport::kReplyStatusFE;
using transport::kReplyStatusFF;

// Sum of bytes 3-63 (low 16 bits). A shorter span counts the bytes it has.
uint16_t PacketChecksum(std::span<const uint8_t> packet);
// True when bytes 1-2 hold PacketChecksum (false for a packet shorter than 64 bytes).
bool ChecksumMatches(std::span<const uint8_t> packet);
// Writes PacketChecksum into bytes 1-2.
void SealPacket(Packet& packet);

// Copies a report into a packet, zero-padded or cut at 64 bytes.
Packet ToPacket(std::span<const uint8_t> report);

uint8_t CommandOf(const Packet& packet);
uint8_t ChunkLength(const Packet& packet);
uint16_t ChunkOffset(const Packet& packet);

// A reply header echoing the request's command, length and offset, with the given status
// and no data; not yet sealed.
Packet MakeReply(const Packet& request, uint8_t status);

}  // namespace velmora::sim
