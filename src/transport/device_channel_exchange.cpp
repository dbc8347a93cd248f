/*
 * Carries one packet out and its reply back on the selected interface. Exchange counts itself in
 * busy_, pads the request and runs LoggedTransfer, which writes through WritePacket and then reads
 * until a reply echoes the command. ExchangeQuiet does the same on the wired interface with a
 * single read and no logging or busy count. The exchange lock is held for the write and again for
 * the reads, not across both, so callers keep their command or light-stream lock around the pair.
 */
#include <algorithm>

#include "platform/debug_output.h"
#include "transport/device_channel.h"
#include "transport/packet_log.h"

namespace velmora::transport {
namespace {

using platform::CriticalSectionLock;

// The request as a 64-byte packet: a shorter one is followed by zeros, a longer one is cut.
Packet PadRequest(std::span<const uint8_t> request) {
  Packet packet{};
  std::copy_n(request.begin(), std::min(request.size(), packet.size()), packet.begin());
  return packet;
}

// Hands the caller the first bytes of the reply packet; never more than it holds.
void CopyReply(const Packet& packet, std::span<uint8_t> reply) {
  std::copy_n(packet.begin(), std::min(reply.size(), packet.size()), reply.begin());
}

// The reply as logged: its first length bytes, zero-padded to 64.
Packet ReplyAsLogged(const Packet& packet, size_t length) {
  Packet logged{};
  std::copy_n(packet.begin(), std::min(length, packet.size()), logged.begin());
  return logged;
}

// A read that completed is Ok; any other ends the exchange with NotDone.
CommandResult ReadResult(HidResult read) {
  return Succeeded(read) ? CommandResult::Ok : CommandResult::NotDone;
}

}  // namespace

CommandResult CDeviceChannel::Exchange(std::span<const uint8_t> request, std::span<uint8_t> reply,
                                       size_t* transferred) {
  if (transferred) *transferred = 0;
  // busy_ is raised even when the channel is closed or suspended, so light-frame chunks are
  // dropped for the whole call.
  ++busy_;
  CommandResult result = CommandResult::NotDone;
  if (IsOpen() && !IsSuspended()) {
    Packet replyPacket{};
    result = LoggedTransfer(PadRequest(request), replyPacket, transferred);
    // This copy also runs after WriteFailed, when the reply packet is still all zeros.
    CopyReply(replyPacket, reply);
    if (result != CommandResult::WriteFailed && platform::DebugOutputEnabled()) {
      LogPacket(kLogReplyTitle, ReplyAsLogged(replyPacket, reply.size()));
    }
  }
  --busy_;
  return result;
}

CommandResult CDeviceChannel::LoggedTransfer(const Packet& request, Packet& reply,
                                             size_t* transferred) {
  if (platform::DebugOutputEnabled()) LogPacket(kLogCommandTitle, request);
  const bool wireless = IsWireless();
  CHidDevice& device = wireless ? receiver_ : wired_;
  if (!Succeeded(WritePacket(device, request, wireless ? kReceiverTimeoutMs : kCableTimeoutMs))) {
    return CommandResult::WriteFailed;
  }
  return ReadMatchingReply(wireless, request[kPacketCommandOffset], reply, transferred);
}

HidResult CDeviceChannel::WritePacket(CHidDevice& device, const Packet& request,
                                      uint32_t timeoutMs) {
  CriticalSectionLock lock(exchangeLock_);
  return device.WriteReport(request, nullptr, timeoutMs);
}

CommandResult CDeviceChannel::ReadMatchingReply(bool wireless, uint8_t command, Packet& reply,
                                                size_t* transferred) {
  CHidDevice& device = wireless ? receiver_ : wired_;
  const uint32_t timeoutMs = wireless ? kReceiverTimeoutMs : kCableTimeoutMs;
  CriticalSectionLock lock(exchangeLock_);
  reply.fill(0);
  HidResult result = HidResult::Failed;
  // The first read may carry an older reply, so a second read is tried when the echo at byte 3
  // differs. After two reads without a match, the last read's result stands, whatever its echo.
  for (int attempt = 0; attempt < 2; ++attempt) {
    result = device.ReadReport(reply, transferred, timeoutMs);
    const uint8_t echoed = reply[kPacketCommandOffset];
    if (echoed == command) break;
    // 0xAA counts as unreachable only through a receiver and only after the match test. A link
    // query, whose command is also 0xAA, is therefore never caught by it.
    if (wireless && echoed == kReplyReceiverUnreachable) {
      return CommandResult::ReceiverUnreachable;
    }
  }
  return ReadResult(result);
}

CommandResult CDeviceChannel::ExchangeQuiet(std::span<const uint8_t> request,
                                            std::span<uint8_t> reply, size_t* transferred) {
  if (transferred) *transferred = 0;
  // There is no busy count here, so a quiet exchange never causes other light chunks to be
  // dropped.
  if (!IsOpen() || IsSuspended()) return CommandResult::NotDone;
  const Packet packet = PadRequest(request);
  if (!Succeeded(WritePacket(wired_, packet, kCableTimeoutMs))) return CommandResult::WriteFailed;
  Packet replyPacket{};
  HidResult result;
  {
    CriticalSectionLock lock(exchangeLock_);
    result = wired_.ReadReport(replyPacket, transferred, kCableTimeoutMs);
  }
  CopyReply(replyPacket, reply);
  return ReadResult(result);
}

}  // namespace velmora::transport
