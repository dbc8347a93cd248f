#pragma once

// What sysfs tells about one hidraw node: identity, report descriptor and USB interface, read
// from a tree laid out as the kernel lays it out:
//   class/hidraw/hidrawN -> ../../devices/<bus path>/BBBB:VVVV:PPPP.SSSS/hidraw/hidrawN
//   <that folder>/device -> ../../../BBBB:VVVV:PPPP.SSSS   the HID device: uevent (HID_ID),
//                                                          report_descriptor
// and, for a USB HID device, the USB interface folder right above the HID device
// (bInterfaceNumber) and the USB device folder above that (idVendor, idProduct, bcdDevice).
// The tree's root is /sys on a live system; tests and recordings use other roots.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid_types.h"

namespace velmora::platform {

inline constexpr const char* kLiveSysfsRoot = "/sys";

// The sysfs tree the process lists its HID devices from: the folder named by the environment
// variable VELMORA_SYSFS_ROOT when it is set and not empty (a tree recorded with
// `velmora-hidinfo --record`, or a test's fixture tree), else /sys. This is the one place the
// variable is read.
std::string ProcessSysfsRoot();

// A file read of a node, relative to its HID device folder.
struct HidrawNodeFile {
  int levelsUp = 0;  // 0 the HID device, 1 the USB interface, 2 the USB device
  const char* name = nullptr;
};
// Every file ReadHidrawNode reads of a node (a recording keeps exactly these).
inline constexpr std::array<HidrawNodeFile, 6> kHidrawNodeFiles = {{
    {.levelsUp = 0, .name = "uevent"},
    {.levelsUp = 0, .name = "report_descriptor"},
    {.levelsUp = 1, .name = "bInterfaceNumber"},
    {.levelsUp = 2, .name = "idVendor"},
    {.levelsUp = 2, .name = "idProduct"},
    {.levelsUp = 2, .name = "bcdDevice"},
}};

struct HidrawNodeInfo {
  std::string name;  // "hidraw3"
  HidAttributes attributes;
  uint8_t interfaceNumber = 0;
  std::vector<uint8_t> descriptor;  // empty when it could not be read
};

// What tells the HID device behind a node from another one, or from itself changed: the class
// entry's link target (it names the HID device, whose sequence number the kernel never gives
// out twice), and inode and modification time of the HID device folder and of its report
// descriptor. While a node's stamp stays equal, what ReadHidrawNode reads of it stays equal.
struct HidrawNodeStamp {
  std::string linkTarget;  // empty when the class entry is not a link
  uint64_t deviceInode = 0;
  int64_t deviceModifiedNs = 0;
  uint64_t descriptorInode = 0;  // 0 when there is no report descriptor
  int64_t descriptorSize = 0;
  int64_t descriptorModifiedNs = 0;

  bool operator==(const HidrawNodeStamp&) const = default;
};

// The hidraw node names under <sysfsRoot>/class/hidraw, in numeric order. False when the
// folder exists but cannot be listed (a missing folder is a machine without hidraw nodes).
bool ListHidrawNodes(const std::string& sysfsRoot, std::vector<std::string>& names);

// The node's stamp, from one readlink and two stats. False when the node is not present.
bool ReadHidrawNodeStamp(const std::string& sysfsRoot, const std::string& name,
                         HidrawNodeStamp& stamp);

// The HID device folder of a node, all links resolved, relative to the tree's root (itself
// resolved). False when the node is not present or its device link leads out of the tree (a
// tree's nodes never reach files outside it).
bool ResolveHidrawDevice(const std::string& sysfsRoot, const std::string& name,
                         std::string& hidDevice);

// Reads the node's HID device: vendor and product from its uevent (HID_ID), the report
// descriptor, and for a USB device (bus 0003) the interface number of the USB interface above
// it and vendor, product and version of the USB device above that, as Windows reports a USB
// device's attributes. A device on another bus (Bluetooth, I2C, uhid) has no USB interface of
// its own, even when it hangs below a USB Bluetooth adapter: it reads as interface 0 with
// version 0, which is what a Windows path without "&mi_" parses to. No supported interface has
// number 0, so such devices are listed but never claimed. False when ResolveHidrawDevice is.
bool ReadHidrawNode(const std::string& sysfsRoot, const std::string& name, HidrawNodeInfo& info);

// Reads a whole sysfs attribute file of at most 4096 bytes (the largest report descriptor).
// False when it cannot be read or is larger.
bool ReadSysfsFile(const std::string& path, std::string& content);

}  // namespace velmora::platform
