/*
 * Turns a profile's key assignment list into device key map bytes and keeps macro references in
 * step with the macro list. List entries and keyIndex are paired by position, up to the shorter of
 * the two. ApplyKeyAssignments calls UsedMacros first and then replaces each macro number with its
 * place in that first-use list. As a result, the device sees macros numbered 0, 1, 2… in the same
 * order that UsedMacros returns them. ForgetMacro rewrites stored numbers after a macro is
 * deleted, and UsesMacro tells whether any assignment still plays one.
 */
#include "devices/keys/key_map_assignments.h"

#include <algorithm>

namespace velmora::devices {

std::vector<int> UsedMacros(std::span<const profiles::KeyAssignEntry> list,
                            std::span<const uint8_t> keyIndex, size_t macroCount) {
  std::vector<int> used;
  const size_t positions = std::min(list.size(), keyIndex.size());
  for (size_t position = 0; position < positions; ++position) {
    const profiles::KeyAssignment& code = list[position].current;
    if (keyIndex[position] == kNoKeyIndex || !code.IsMacro() || code.first >= macroCount) continue;
    // A linear find keeps each macro once, and the first use decides the order: positions playing
    // macros 5, 2, 5 give {5, 2}.
    if (std::find(used.begin(), used.end(), code.first) == used.end()) used.push_back(code.first);
  }
  return used;
}

void ApplyKeyAssignments(std::span<const profiles::KeyAssignEntry> list,
                         std::span<const uint8_t> keyIndex, size_t macroCount,
                         std::span<uint8_t> keyMap) {
  const std::vector<int> used = UsedMacros(list, keyIndex, macroCount);
  const size_t positions = std::min(list.size(), keyIndex.size());
  for (size_t position = 0; position < positions; ++position) {
    const uint8_t key = keyIndex[position];
    // Key index 10 writes bytes 30 to 32. A key whose three bytes would run past the end of keyMap
    // is skipped, and so is kNoKeyIndex.
    const size_t at = size_t{key} * kKeyCodeBytes;
    if (key == kNoKeyIndex || at + kKeyCodeBytes > keyMap.size()) continue;
    profiles::KeyAssignment code = list[position].current;
    if (code.IsMacro()) {
      if (code.first < macroCount) {
        // This uses the same filters as UsedMacros, so the macro is always found. With used {5,
        // 2}, macro 2 is written as 1.
        const auto place = std::find(used.begin(), used.end(), code.first) - used.begin();
        code.first = static_cast<uint8_t>(place);
      } else {
        // The whole factory assignment replaces it, type included, so the key gets its default
        // function rather than a dangling macro.
        code = list[position].factory;
      }
    }
    keyMap[at] = code.type;
    keyMap[at + 1] = code.first;
    keyMap[at + 2] = code.second;
  }
}

bool ForgetMacro(std::vector<profiles::KeyAssignEntry>& list, int deleted) {
  // A negative number matches no macro, so nothing changes.
  if (deleted < 0) return false;
  bool changed = false;
  for (profiles::KeyAssignEntry& entry : list) {
    profiles::KeyAssignment& code = entry.current;
    // Non-macro assignments and macros below the deleted one are left alone. Deleting 2 turns
    // macro 2 into the default, macro 3 into 2, and leaves macro 1 as it is.
    if (!code.IsMacro() || code.first < deleted) continue;
    if (code.first == deleted) {
      // The entry keeps its own position field, not the factory one.
      const uint16_t position = code.position;
      code = entry.factory;
      code.position = position;
    } else {
      --code.first;
    }
    changed = true;
  }
  return changed;
}

bool UsesMacro(std::span<const profiles::KeyAssignEntry> list, int index) {
  return std::any_of(list.begin(), list.end(), [index](const profiles::KeyAssignEntry& entry) {
    return entry.current.IsMacro() && entry.current.first == index;
  });
}

}  // namespace velmora::devices
