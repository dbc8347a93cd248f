#include "transport/notification_report.h"

namespace velmora::transport {

HidResult ReadNotificationCode(CHidDevice& device, uint32_t timeoutMs, uint16_t& code) {
  std::span<uint8_t> report = device.InputReport();
  size_t transferred = 0;
  if (!Succeeded(device.ReadReport(report, &transferred, timeoutMs))) return HidResult::Failed;
  std::span<HidReportItem> items = device.InputItems();
  if (items.empty() || !Succeeded(CHidDevice::UnpackInputReport(report.first(transferred),
                                                                platform::HidReportType::Input,
                                                                items, device.PreparsedData()))) {
    return HidResult::Failed;
  }
  const std::vector<uint16_t>& usages = items[0].button.usages;
  code = usages.empty() ? 0 : usages[0];
  return HidResult::Done;
}

}  // namespace velmora::transport
