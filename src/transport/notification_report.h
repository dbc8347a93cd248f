// Reading one device notification: an input report of the consumer-control collection whose
// first usage is the notification code.
#pragma once

#include <cstdint>

#include "transport/hid_device.h"

namespace velmora::transport {

// Reads one input report of device's collection (timeoutMs, platform::kInfinite to block until
// a report comes or the device is closed), unpacks it into the collection's input items and
// gives the first usage of the first item as code (0 when that item holds no usage). Failed
// when the read or the unpacking fails. A Close of device on another thread (what ends a
// blocked read) waits until the unpack is done.
[[nodiscard]] HidResult ReadNotificationCode(CHidDevice& device, uint32_t timeoutMs,
                                             uint16_t& code);

}  // namespace velmora::transport
