#include "sim/collection_tables.h"

#include "sim/command_packet.h"
#include "sim/headset_light_state.h"
#include "sim/report_descriptors.h"

namespace velmora::sim {
namespace {

using platform::VirtualCollection;
using platform::VirtualReport;

constexpr uint16_t kGenericDesktop = 0x01;
constexpr uint16_t kConsumer = 0x0C;
constexpr uint16_t kVendorPage = 0xFF1C;

// Lengths include the report-id byte (a 0 byte on nodes without report ids).
constexpr VirtualReport kKeysReport{kKeysReportId, 16, 0};  // 120 key bits
constexpr VirtualReport kSystemReport{kSystemReportId, 2, 0};
constexpr VirtualReport kNotificationReport{kNotificationReportId, 3, 0};  // one 16-bit code
constexpr VirtualReport kCommandReport{kCommandReportId, kPacketSize, kPacketSize};

}  // namespace

std::vector<VirtualCollection> BootKeyboardCollections() {
  return {{kGenericDesktop, 0x06, {{0, 9, 2}}}};  // modifiers, reserved, six keys; LED byte out
}

std::vector<VirtualCollection> BootMouseCollections() {
  return {{kGenericDesktop, 0x02, {{0, 5, 0}}}};  // buttons, X, Y, wheel
}

std::vector<VirtualCollection> CommandInterfaceCollections() {
  return {
      {kGenericDesktop, 0x06, {kKeysReport}},
      {kGenericDesktop, 0x80, {kSystemReport}},
      {kConsumer, 0x01, {kNotificationReport}},
      {kVendorPage, 0x92, {kCommandReport}},
  };
}

std::vector<VirtualCollection> HeadsetCollections() {
  constexpr VirtualReport kMediaButtons{kKeysReportId, 2, 0};
  constexpr VirtualReport kLight{HeadsetLightState::kReportId, 0, HeadsetLightState::kReportSize};
  return {{kConsumer, 0x01, {kNotificationReport, kMediaButtons, kCommandReport, kLight}}};
}

}  // namespace velmora::sim
