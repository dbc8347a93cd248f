/*
 * Puts the slot list behind one lock so the grab thread and the UI thread can share it. Each
 * method holds lock_ for its whole body and hands back values, never references. An index past the
 * end is harmless: Get returns a default slot, PartnerOf returns nullopt, and Claim and Release do
 * nothing.
 */
#include "devices/discovery/shared_slot_list.h"

namespace velmora::devices {
namespace {

// A slot counts as taken when it is present or still holds a path, so a slot that has a path but
// is not present is not free.
bool Taken(const InterfaceSlot& slot) { return slot.present || !slot.devicePath.empty(); }

bool SamePlace(const DeviceInterfaceEntry& entry, uint16_t vendorId, uint16_t productId,
               uint16_t interfaceNumber, uint16_t collectionNumber) {
  return entry.vendorId == vendorId && entry.productId == productId &&
         entry.interfaceNumber == interfaceNumber && entry.collectionNumber == collectionNumber;
}

}  // namespace

size_t SharedSlotList::Size() const {
  platform::CriticalSectionLock lock(lock_);
  return slots_.Size();
}

InterfaceSlot SharedSlotList::Get(size_t index) const {
  platform::CriticalSectionLock lock(lock_);
  return index < slots_.Size() ? slots_[index] : InterfaceSlot{};
}

bool SharedSlotList::AnyMissing() const {
  platform::CriticalSectionLock lock(lock_);
  for (size_t i = 0; i < slots_.Size(); ++i) {
    if (!Taken(slots_[i])) return true;
  }
  return false;
}

std::optional<size_t> SharedSlotList::FindFree(uint16_t vendorId, uint16_t productId,
                                               uint16_t interfaceNumber,
                                               uint16_t collectionNumber) const {
  platform::CriticalSectionLock lock(lock_);
  for (size_t i = 0; i < slots_.Size(); ++i) {
    // Returns the first match in slot order. When several free slots share these four numbers, the
    // lowest index wins.
    if (!Taken(slots_[i]) &&
        SamePlace(slots_[i].entry, vendorId, productId, interfaceNumber, collectionNumber)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<size_t> SharedSlotList::FindFree(const DeviceInterfaceEntry& row) const {
  platform::CriticalSectionLock lock(lock_);
  for (size_t i = 0; i < slots_.Size(); ++i) {
    const DeviceInterfaceEntry& entry = slots_[i].entry;
    // This overload also compares usage page and usage, so a row can only match a slot that agrees
    // with it in all six values.
    if (!Taken(slots_[i]) &&
        SamePlace(entry, row.vendorId, row.productId, row.interfaceNumber, row.collectionNumber) &&
        entry.usagePage == row.usagePage && entry.usage == row.usage) {
      return i;
    }
  }
  return std::nullopt;
}

// After Claim the slot is taken, and FindFree and AnyMissing skip it until Release clears both the
// flag and the path.
void SharedSlotList::Claim(size_t index, const std::string& path) {
  platform::CriticalSectionLock lock(lock_);
  if (index >= slots_.Size()) return;
  slots_[index].present = true;
  slots_[index].devicePath = path;
}

void SharedSlotList::Release(size_t index) {
  platform::CriticalSectionLock lock(lock_);
  if (index >= slots_.Size()) return;
  slots_[index].present = false;
  slots_[index].devicePath.clear();
}

std::optional<size_t> SharedSlotList::PartnerOf(size_t index) const {
  platform::CriticalSectionLock lock(lock_);
  // The index is checked here under the lock before the inner list is asked for the partner.
  return index < slots_.Size() ? slots_.PartnerOf(index) : std::nullopt;
}

}  // namespace velmora::devices
