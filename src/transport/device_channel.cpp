#include "transport/device_channel.h"

namespace velmora::transport {

void CDeviceChannel::SetConnection(int kind) {
  const bool receiver = kind == kConnectionReceiver;
  wireless_ = receiver ? 1 : 0;
  payloadPerPacket_ = receiver ? kReceiverPayloadPerPacket : kCablePayloadPerPacket;
}

CDeviceChannel::~CDeviceChannel() {
  // Closing the interfaces ends any transfer still blocked on them; taking each lock once
  // then waits until that transfer has let go of it, so no lock is destroyed while held.
  wired_.Close();
  receiver_.Close();
  for (platform::CriticalSection* lock : {&commandLock_, &lightStreamLock_, &exchangeLock_}) {
    platform::CriticalSectionLock wait(*lock);
  }
}

HidResult CDeviceChannel::OpenInterface(int kind, const std::string& path) {
  CHidDevice& device = kind == kConnectionReceiver ? receiver_ : wired_;
  platform::CriticalSectionLock lock(exchangeLock_);
  if (!Succeeded(device.Open(path, true, true, true, false))) {
    // A failed open leaves that interface closed: the channel is open only while the
    // interface in use still is.
    open_ = (IsWireless() ? receiver_ : wired_).IsOpen() ? 1 : 0;
    return HidResult::Failed;
  }
  open_ = 1;
  SetConnection(kind);
  return HidResult::Done;
}

void CDeviceChannel::CloseInterface() {
  (IsWireless() ? receiver_ : wired_).Close();
  open_ = 0;
}

CommandResult CDeviceChannel::SetDataSize(uint32_t n) {
  if (n > kMaxDataSize) return CommandResult::NotDone;
  dataSize_ = static_cast<uint16_t>(n);
  return CommandResult::Ok;
}

}  // namespace velmora::transport
