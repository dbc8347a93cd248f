// The icons and tooltip key a device selector entry shows for each device kind.
#pragma once

#include <span>

namespace velmora::app {

// Device kinds of a selector entry.
inline constexpr int kDeviceKindKeyboard = 1;
inline constexpr int kDeviceKindMouse = 2;
inline constexpr int kDeviceKindMousePad = 3;
inline constexpr int kDeviceKindHeadset = 4;
inline constexpr int kDeviceKindHub = 5;
inline constexpr int kDeviceKindHeadsetAlt = 7;
// Sub-kinds of a mouse pad.
inline constexpr int kMousePadHard = 0;
inline constexpr int kMousePadSoft = 1;
// A row that matches every sub-kind.
inline constexpr int kAnySubKind = -1;

// The four icon paths of one device kind (skin-relative) and the text key of its tooltip.
struct DeviceIconSet {
  int kind = 0;
  int subKind = kAnySubKind;
  const char* normal = "";
  const char* selected = "";
  const char* synchroNormal = "";
  const char* synchroSelected = "";
  const char* tooltipKey = "";
};

// The icons of a device of no listed kind; an entry starts with them.
const DeviceIconSet& UnknownDeviceIcons();
// Every row of the listed kinds (the unknown set is not among them).
std::span<const DeviceIconSet> DeviceIconRows();

// The icon set of a kind and sub-kind: the row of the kind (and, for a mouse pad, of its
// sub-kind), the unknown set for a kind that has no row, and nullptr for a mouse pad whose
// sub-kind has no row (the entry then keeps the icons it has).
const DeviceIconSet* FindDeviceIcons(int kind, int subKind);

}  // namespace velmora::app
