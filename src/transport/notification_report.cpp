/*
 * Turns one input report into a notification code: the first packed usage of the device's first
 * input item.
 */
#include "transport/notification_report.h"

namespace velmora::transport {

HidResult ReadNotificationCode(CHidDevice& device, uint32_t timeoutMs, uint16_t& code) {
  return device.ReadInputItems(timeoutMs, [&code](std::span<const HidReportItem> items) {
    const std::vector<uint16_t>& usages = items[0].button.usages;
    code = usages.empty() ? 0 : usages[0];
  });
}

}  // namespace velmora::transport
