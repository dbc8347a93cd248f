// How a profile's key assignments become a device's key map: the macros the keys use, in the
// order the device numbers them, and the key map bytes with the macro references renumbered.
// Shared by the keyboard and the mouse.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "profiles/key_assign_entry.h"

namespace velmora::devices {

// Marks a key position without a key on the device.
inline constexpr uint8_t kNoKeyIndex = 255;
inline constexpr size_t kKeyCodeBytes = 3;

// The macros the assignments use (indices into the macro list), each once, in the order the
// key positions first use them; positions whose key index is kNoKeyIndex and macro numbers at or
// past macroCount are left out. keyIndex gives each position of list its key index.
std::vector<int> UsedMacros(std::span<const profiles::KeyAssignEntry> list,
                            std::span<const uint8_t> keyIndex, size_t macroCount);

// Writes each assignment of list into keyMap at its key index x 3. A macro reference whose
// macro number is below macroCount becomes the macro's place in UsedMacros; one past the list
// is written as the key's default assignment. The list itself is not changed.
void ApplyKeyAssignments(std::span<const profiles::KeyAssignEntry> list,
                         std::span<const uint8_t> keyIndex, size_t macroCount,
                         std::span<uint8_t> keyMap);

// Macro number deleted leaves the macro list: every assignment of list that plays it gets its
// key's default assignment back, and every reference to a later macro moves down by one, so
// each key still plays the macro it played. True when anything in list changed. A device keeps
// one list per profile; each is put through this.
bool ForgetMacro(std::vector<profiles::KeyAssignEntry>& list, int deleted);

// Whether an assignment of list plays macro number index.
bool UsesMacro(std::span<const profiles::KeyAssignEntry> list, int index);

}  // namespace velmora::devices
