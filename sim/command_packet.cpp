/*
 * Firmware-side framing of the 64-byte command report. The checksum is kept in bytes 1-2, low byte
 * first: SealPacket writes it and ChecksumMatches recomputes and compares it. ToPacket turns a raw
 * report of any length into a fixed Packet, and MakeReply builds an unsealed reply header that the
 * caller fills and then seals.
 */
#include "sim/command_packet.h"

#include <algorithm>

namespace velmora::sim {

uint16_t PacketChecksum(std::span<const uint8_t> packet) {
  uint32_t sum = 0;
  // Bytes past 63 are never counted, even in a longer span. A full packet sums at most 61 bytes of
  // 0xFF, which is 15555, so the 16-bit mask never cuts that sum.
  for (size_t i = kPacketCommandOffset; i < packet.size() && i < kPacketSize; ++i) sum += packet[i];
  return static_cast<uint16_t>(sum & 0xFFFF);
}

bool ChecksumMatches(std::span<const uint8_t> packet) {
  if (packet.size() < kPacketSize) return false;
  const uint16_t stored = static_cast<uint16_t>(packet[1] | (packet[2] << 8));
  return stored == PacketChecksum(packet);
}

void SealPacket(Packet& packet) {
  const uint16_t sum = PacketChecksum(packet);
  packet[1] = static_cast<uint8_t>(sum & 0xFF);
  packet[2] = static_cast<uint8_t>(sum >> 8);
}

Packet ToPacket(std::span<const uint8_t> report) {
  Packet packet{};
  // Packet{} zeroes every byte, so a short report comes out zero-padded.
  std::copy_n(report.begin(), std::min(report.size(), kPacketSize), packet.begin());
  return packet;
}

uint8_t CommandOf(const Packet& packet) { return packet[kPacketCommandOffset]; }
uint8_t ChunkLength(const Packet& packet) { return packet[kPacketLengthOffset]; }
uint16_t ChunkOffset(const Packet& packet) {
  return static_cast<uint16_t>(packet[kPacketAddressOffset] |
                               (packet[kPacketAddressOffset + 1] << 8));
}

// The data bytes and the checksum bytes stay zero until the caller fills the data and calls
// SealPacket.
Packet MakeReply(const Packet& request, uint8_t status) {
  Packet reply{};
  reply[0] = kCommandReportId;
  reply[kPacketCommandOffset] = request[kPacketCommandOffset];
  reply[kPacketLengthOffset] = request[kPacketLengthOffset];
  reply[kPacketAddressOffset] = request[kPacketAddressOffset];
  reply[kPacketAddressOffset + 1] = request[kPacketAddressOffset + 1];
  reply[kPacketStatusOffset] = status;
  return reply;
}

}  // namespace velmora::sim
