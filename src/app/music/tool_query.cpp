/*
 * Builds the fixed 1024-byte reply block from a fixed head and the device family table, writing
 * each value as four little-endian bytes into a 4-byte slot.
 */
#include "app/music/tool_query.h"

#include "devices/family_identities.h"

namespace velmora::app {
namespace {

constexpr std::array<uint32_t, 4> kReplyHead = {2, 3, 0, 2};

void PutValue(std::array<uint8_t, kToolReplySize>& reply, size_t index, uint32_t value) {
  // Slot index covers bytes 4*index to 4*index+3, low byte first; for example, index 4 covers
  // bytes 16 to 19.
  for (size_t b = 0; b < 4; ++b) reply[4 * index + b] = static_cast<uint8_t>(value >> (8 * b));
}

}  // namespace

std::array<uint8_t, kToolReplySize> BuildToolReply() {
  std::array<uint8_t, kToolReplySize> reply{};
  for (size_t i = 0; i < kReplyHead.size(); ++i) PutValue(reply, i, kReplyHead[i]);
  const auto& families = devices::kFamilyIdentities;
  PutValue(reply, 4, static_cast<uint32_t>(families.size()));
  for (const devices::FamilyIdentity* identity : families) {
    // Placement uses each family's selectorRow, not its position in the table, so row r always
    // lands in slots 5+3r to 7+3r; row 1, for example, fills bytes 32 to 43.
    const auto r = static_cast<size_t>(identity->selectorRow);
    // The first interface entry is taken as the cable interface.
    const devices::DeviceInterfaceEntry& cable = identity->interfaces.front();
    PutValue(reply, 5 + 3 * r, cable.vendorId);
    PutValue(reply, 6 + 3 * r, cable.productId);
    PutValue(reply, 7 + 3 * r, static_cast<uint32_t>(identity->cableFamily));
  }
  return reply;
}

}  // namespace velmora::app
