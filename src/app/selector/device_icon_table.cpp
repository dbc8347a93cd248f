/*
 * Keeps a fixed table of icon path sets and tooltip keys by device kind, plus a separate set for
 * kinds with no row, and answers lookups by kind and sub-kind. All of it is constexpr data, so the
 * references, pointers and span handed out stay valid for the program's whole run. A lookup walks
 * the rows in order and takes the first row of the kind whose sub-kind is kAnySubKind or equal to
 * the one asked for.
 */
#include "app/selector/device_icon_table.h"

#include <array>

namespace velmora::app {
namespace {

// One row per listed kind; a mouse pad has a row per sub-kind.
constexpr std::array<DeviceIconSet, 7> kIconRows = {{
    {.kind = kDeviceKindKeyboard,
     .subKind = kAnySubKind,
     .normal = "common/device_ico/kb_device_normal.png",
     .selected = "common/device_ico/kb_device_selected.png",
     .synchroNormal = "common/device_ico/kb_device_synchro_normal.png",
     .synchroSelected = "common/device_ico/kb_device_synchro_selected.png",
     .tooltipKey = "kb_device_name_text"},
    {.kind = kDeviceKindMouse,
     .subKind = kAnySubKind,
     .normal = "common/device_ico/ms_device_normal.png",
     .selected = "common/device_ico/ms_device_selected.png",
     .synchroNormal = "common/device_ico/ms_device_synchro_normal.png",
     .synchroSelected = "common/device_ico/ms_device_synchro_selected.png",
     .tooltipKey = "ms_device_name_text"},
    {.kind = kDeviceKindMousePad,
     .subKind = kMousePadHard,
     .normal = "common/device_ico/hard_mp_device_normal.png",
     .selected = "common/device_ico/hard_mp_device_selected.png",
     .synchroNormal = "common/device_ico/hard_mp_device_synchro_normal.png",
     .synchroSelected = "common/device_ico/hard_mp_device_synchro_selected.png",
     .tooltipKey = "hard_mp_device_name_text"},
    {.kind = kDeviceKindMousePad,
     .subKind = kMousePadSoft,
     .normal = "common/device_ico/soft_mp_device_normal.png",
     .selected = "common/device_ico/soft_mp_device_selected.png",
     .synchroNormal = "common/device_ico/soft_mp_device_synchro_normal.png",
     .synchroSelected = "common/device_ico/soft_mp_device_synchro_selected.png",
     .tooltipKey = "soft_mp_device_name_text"},
    {.kind = kDeviceKindHeadset,
     .subKind = kAnySubKind,
     .normal = "common/device_ico/hd_device_normal.png",
     .selected = "common/device_ico/hd_device_selected.png",
     .synchroNormal = "common/device_ico/hd_device_synchro_normal.png",
     .synchroSelected = "common/device_ico/hd_device_synchro_selected.png",
     .tooltipKey = "hd_device_name_text"},
    {.kind = kDeviceKindHeadsetAlt,
     .subKind = kAnySubKind,
     .normal = "common/device_ico/hd_device_normal.png",
     .selected = "common/device_ico/hd_device_selected.png",
     .synchroNormal = "common/device_ico/hd_device_synchro_normal.png",
     .synchroSelected = "common/device_ico/hd_device_synchro_selected.png",
     .tooltipKey = "hd_device_name_text"},
    {.kind = kDeviceKindHub,
     .subKind = kAnySubKind,
     .normal = "common/device_ico/hub_device_normal.png",
     .selected = "common/device_ico/hub_device_selected.png",
     .synchroNormal = "common/device_ico/hub_device_synchro_normal.png",
     .synchroSelected = "common/device_ico/hub_device_synchro_selected.png",
     .tooltipKey = "hub_device_name_text"},
}};

// Kind 0 is in no row, so a lookup of kind 0 also lands on this set. It is kept out of kIconRows
// so that DeviceIconRows never lists it.
constexpr DeviceIconSet kUnknownIcons{
    .kind = 0,
    .subKind = kAnySubKind,
    .normal = "common/device_ico/unknow_device_normal.png",
    .selected = "common/device_ico/unknow_device_selected.png",
    .synchroNormal = "common/device_ico/unknow_device_synchro_normal.png",
    .synchroSelected = "common/device_ico/unknow_device_synchro_selected.png",
    .tooltipKey = "unknow_device_name_text"};

}  // namespace

const DeviceIconSet& UnknownDeviceIcons() { return kUnknownIcons; }

std::span<const DeviceIconSet> DeviceIconRows() { return kIconRows; }

// Worked cases: (3, 1) passes the hard pad row, because its sub-kind 0 is not 1, and returns the
// soft pad row. (3, 5) finds the kind but no sub-kind and returns nullptr. (6, 0) finds no row and
// returns the unknown set. (4, 9) hits the headset row through kAnySubKind.
const DeviceIconSet* FindDeviceIcons(int kind, int subKind) {
  bool kindListed = false;
  // The first match wins, so a kAnySubKind row of a kind placed before a row with a specific
  // sub-kind of that kind would shadow it.
  for (const DeviceIconSet& row : kIconRows) {
    if (row.kind != kind) continue;
    kindListed = true;
    if (row.subKind == kAnySubKind || row.subKind == subKind) return &row;
  }
  // The unknown set is returned only when no row has the kind at all. A kind that is listed but
  // has an unmatched sub-kind gives nullptr, so the caller can keep its current icons.
  return kindListed ? nullptr : &kUnknownIcons;
}

}  // namespace velmora::app
