/*
 * Forwards each request to the shared device responder while linked, and otherwise answers it
 * itself; the link flag is atomic so SetLinked may run beside Respond.
 */
#include "sim/receiver_firmware.h"

namespace velmora::sim {

ReceiverFirmware::ReceiverFirmware(std::shared_ptr<CommandResponder> device, bool linked)
    : device_(std::move(device)), linked_(linked) {}

Packet ReceiverFirmware::Respond(const Packet& request) {
  // Read once, so the QueryLink answer and the forwarding choice agree.
  const bool linked = linked_.load();
  if (CommandOf(request) == kCommandQueryLink) {
    Packet reply = MakeReply(request, kStatusOk);
    reply[kPacketDataOffset] = linked ? kLinkUp : 0x00;
    SealPacket(reply);
    return reply;
  }
  if (linked && device_) return device_->Respond(request);
  Packet reply = MakeReply(request, kStatusOk);
  reply[kPacketCommandOffset] = kReplyReceiverUnreachable;
  SealPacket(reply);
  return reply;
}

}  // namespace velmora::sim
