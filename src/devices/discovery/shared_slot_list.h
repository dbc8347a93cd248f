// The main window's slot list as the grab thread and the UI thread share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "devices/supported_interfaces.h"
#include "platform/critical_section.h"

namespace velmora::devices {

// The slot list under a lock: the grab thread claims and releases slots while the UI thread
// reads them. Readers get copies, so no reference outlives the lock.
class SharedSlotList {
 public:
  size_t Size() const;
  InterfaceSlot Get(size_t index) const;
  // Some slot is neither present nor holds a path.
  bool AnyMissing() const;
  // The first free slot whose vendor, product, interface and collection numbers are these.
  std::optional<size_t> FindFree(uint16_t vendorId, uint16_t productId, uint16_t interfaceNumber,
                                 uint16_t collectionNumber) const;
  // The first free slot equal to row in those four values and in usage page and usage.
  std::optional<size_t> FindFree(const DeviceInterfaceEntry& row) const;
  // The slot becomes present with path / not present without a path.
  void Claim(size_t index, const std::string& path);
  void Release(size_t index);
  // The partner's slot index; nullopt without partner.
  std::optional<size_t> PartnerOf(size_t index) const;

 private:
  mutable platform::CriticalSection lock_;
  InterfaceSlotList slots_;
};

}  // namespace velmora::devices
