/*
 * Fills the information, macro and status areas a family's factory memory starts from:
 * MemoryWithInformation stamps the catalogue id and version and the given counts, and FillStatus
 * sets the leading status bytes.
 */
#include "sim/factory_blocks.h"

#include <algorithm>

namespace velmora::sim {

void PutLittleEndian(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

DeviceMemory MemoryWithInformation(ProductKind product, uint8_t keyCount, uint8_t macroUnits) {
  const ProductIdentity& id = IdentityOf(product);
  DeviceMemory memory;
  auto& info = memory.Area(MemoryArea::Information);
  PutLittleEndian(&info[0], id.productId);
  info[kInfoKeyCountByte] = keyCount;
  info[kInfoMacroCapacityByte] = macroUnits;
  // The version takes the block's last two bytes.
  PutLittleEndian(&info[kInformationSize - 2], id.version);
  memory.Area(MemoryArea::Macro).assign(macroUnits * kMacroCapacityUnit, 0);
  return memory;
}

void FillStatus(DeviceMemory& memory, std::initializer_list<uint8_t> firstBytes) {
  auto& status = memory.Area(MemoryArea::Status);
  // Zeroing to kStatusSize first leaves every byte past firstBytes at 0.
  status.assign(kStatusSize, 0);
  std::copy(firstBytes.begin(), firstBytes.end(), status.begin());
}

}  // namespace velmora::sim
