#pragma once

// A machine's HID devices written as a sysfs tree laid out the way the kernel lays it out, in a
// temporary folder, for tests and benchmarks of the hidraw backend:
//   sys/class/hidraw/hidrawN -> ../../devices/<bus path>/BBBB:VVVV:PPPP.SSSS/hidraw/hidrawN
//   <HID device>/hidraw/hidrawN/device -> ../../../BBBB:VVVV:PPPP.SSSS
//   <HID device>/uevent (HID_ID=...), <HID device>/report_descriptor
// with, for a USB device, the interface folder X-Y:1.I (bInterfaceNumber) above the HID device
// and the device folder X-Y (idVendor, idProduct, bcdDevice) above that. dev/ holds a FIFO per
// node standing in for /dev/hidrawN.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::platform::testing {

// The bus numbers the kernel writes into HID_ID and the HID device's folder name.
enum class FixtureBus : uint16_t { Usb = 0x0003, Bluetooth = 0x0005, I2c = 0x0018 };

// One hidraw node of the fixture machine.
struct FixtureHidNode {
  int number = 0;  // N of hidrawN
  FixtureBus bus = FixtureBus::Usb;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint8_t interfaceNumber = 0;  // USB only
  uint16_t version = 0x0100;    // bcdDevice, USB only
  // The USB device's port ("1-<port>"): nodes on one port are interfaces of one USB device.
  // -1 takes the node number.
  int usbPort = -1;
  // nullopt: the HID device has no readable report_descriptor.
  std::optional<std::vector<uint8_t>> descriptor;
};

class SysfsFixture {
 public:
  SysfsFixture();
  ~SysfsFixture();
  SysfsFixture(const SysfsFixture&) = delete;
  SysfsFixture& operator=(const SysfsFixture&) = delete;

  // The temporary folder holding sys/ and dev/.
  std::string Root() const { return root_.string(); }
  std::string Sys() const { return (root_ / "sys").string(); }
  std::string Dev() const { return (root_ / "dev").string(); }

  // Plugs a node: writes its class entry, its HID device and (for USB) the USB folders above
  // it, and its FIFO. Like the kernel, every HID device gets a sequence number of its own, so a
  // node added again on the same number is a different HID device folder.
  void Add(const FixtureHidNode& node);
  // Unplugs a node: its class entry, HID device, FIFO, and the USB folders no other node uses.
  void Remove(int number);
  // Gives a node another report descriptor in the same folders behind the same link (a new
  // file put in place of the old one).
  void ReplaceDescriptor(int number, const std::vector<uint8_t>& descriptor);
  // Removes only the node's FIFO.
  void RemoveDevNode(int number);

 private:
  struct Placed {
    std::filesystem::path hidDevice;
    std::filesystem::path ownFolder;     // removed with the node (the HID device or its link)
    std::filesystem::path usbInterface;  // empty for other buses
    std::filesystem::path usbDevice;
  };
  bool UsedByOthers(int number, const std::filesystem::path& folder) const;

  std::filesystem::path root_;
  std::map<int, Placed> nodes_;
  unsigned sequence_ = 0;
};

}  // namespace velmora::platform::testing
