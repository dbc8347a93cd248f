/*
 * Matches each key position's factory code against the keyboard's key map to find its key index,
 * then reads that key's LED from the LED map. Entries are 3-byte codes, compared byte by byte.
 */
#include "devices/keyboard/keyboard_key_maps.h"

#include <algorithm>

namespace velmora::devices {
namespace {

bool EntryEquals(std::span<const uint8_t> keyMap, size_t keyIndex, const KeyFunctionCode& code) {
  // Precondition: at + 2 < keyMap.size(); the caller bounds k by keyMap.size() / 3.
  const size_t at = keyIndex * kKeyFunctionSize;
  return keyMap[at] == code.type && keyMap[at + 1] == code.argument && keyMap[at + 2] == code.code;
}

}  // namespace

KeyPositionMaps BuildKeyPositionMaps(std::span<const uint8_t> keyMap,
                                     std::span<const uint8_t> ledMap, int keyCount) {
  KeyPositionMaps maps;
  maps.keyIndex.fill(kNoMappedIndex);
  maps.ledIndex.fill(kNoMappedIndex);
  // A negative keyCount becomes 0. The cap at 255 keeps a found index from equalling
  // kNoMappedIndex. For example, keyCount 300 with a 512-byte map gives 170.
  const size_t keys = std::min({static_cast<size_t>(std::max(keyCount, 0)),
                                keyMap.size() / kKeyFunctionSize, size_t{kNoMappedIndex}});
  for (size_t position = 0; position < kKeyboardPositionCount; ++position) {
    const KeyFunctionCode& code = kKeyPositionDefaultCodes[position];
    for (size_t k = 0; k < keys; ++k) {
      // The first matching index wins; later duplicates are ignored.
      if (!EntryEquals(keyMap, k, code)) continue;
      maps.keyIndex[position] = static_cast<uint8_t>(k);
      // When ledMap is shorter than k, the LED stays 255 while the key index is set.
      if (k < ledMap.size()) maps.ledIndex[position] = ledMap[k];
      break;
    }
  }
  return maps;
}

}  // namespace velmora::devices
