/*
 * Builds the main window's slot list with one absent slot per table row, in table order. A
 * partner's table row index therefore also serves as its slot index.
 */
#include "devices/supported_interfaces.h"

namespace velmora::devices {

InterfaceSlotList::InterfaceSlotList() {
  slots_.reserve(kSupportedInterfaces.size());
  for (const DeviceInterfaceEntry& row : kSupportedInterfaces) slots_.push_back({row, false, {}});
}

std::optional<size_t> InterfaceSlotList::PartnerOf(size_t index) const {
  const int partner = PartnerRow(slots_[index].entry);
  if (partner < 0) return std::nullopt;
  return static_cast<size_t>(partner);
}

}  // namespace velmora::devices
