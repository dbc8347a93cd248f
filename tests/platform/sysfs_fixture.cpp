/*
 * Writes a fake sysfs tree of hidraw nodes into a temporary folder. Add picks folders by bus,
 * writes uevent, an optional report_descriptor, the hidraw links and a FIFO, and records the paths
 * in nodes_. Remove uses those paths and UsedByOthers to delete a node while sparing USB folders
 * that other nodes still share. sequence_ grows with each Add, so no two HID device folders get
 * the same name.
 */
#include "sysfs_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace velmora::platform::testing {

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first and truncates an existing file; a failed write is not reported.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Formats value with a printf format into a 16-byte buffer, e.g. "%04X" with 26 gives "001A".
std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string NodeName(int number) { return "hidraw" + std::to_string(number); }

// The PCI host controller every USB fixture device hangs under.
const fs::path kUsbBus = "devices/pci0000:00/0000:00:14.0/usb1";
// A USB Bluetooth adapter: Bluetooth HID devices hang under its HCI, so a walk up from them
// meets USB folders that are not theirs.
const fs::path kBluetoothAdapter = kUsbBus / "1-14";

}  // namespace

SysfsFixture::SysfsFixture() {
  std::string pattern = (fs::temp_directory_path() / "velmora-sysfs-XXXXXX").string();
  root_ = mkdtemp(pattern.data());
  fs::create_directories(root_ / "sys/class/hidraw");
  fs::create_directories(root_ / "dev");
}

SysfsFixture::~SysfsFixture() {
  std::error_code ignored;  // a leftover temporary folder is harmless
  fs::remove_all(root_, ignored);
}

void SysfsFixture::Add(const FixtureHidNode& node) {
  const fs::path sys = root_ / "sys";
  // The counter is raised before use, so the first Add of vendor 0x1234 and product 0x5678 on USB
  // is named "0003:1234:5678.0001".
  const std::string hidName = Hex("%04X", static_cast<unsigned>(node.bus)) + ":" +
                              Hex("%04X", node.vendorId) + ":" + Hex("%04X", node.productId) + "." +
                              Hex("%04X", ++sequence_);
  Placed placed;
  switch (node.bus) {
    case FixtureBus::Usb: {
      // Without a port the node number is used: node 2 with interface 0 gives "1-2" and "1-2:1.0".
      const std::string port = "1-" + std::to_string(node.usbPort < 0 ? node.number : node.usbPort);
      placed.usbDevice = sys / kUsbBus / port;
      placed.usbInterface =
          placed.usbDevice / (port + ":1." + std::to_string(node.interfaceNumber));
      placed.hidDevice = placed.usbInterface / hidName;
      // Only the HID device belongs to this node alone; the shared USB folders are left to
      // UsedByOthers.
      placed.ownFolder = placed.hidDevice;
      WriteFile(placed.usbDevice / "idVendor", Hex("%04x", node.vendorId) + "\n");
      WriteFile(placed.usbDevice / "idProduct", Hex("%04x", node.productId) + "\n");
      WriteFile(placed.usbDevice / "bcdDevice", Hex("%04x", node.version) + "\n");
      WriteFile(placed.usbInterface / "bInterfaceNumber", Hex("%02x", node.interfaceNumber) + "\n");
      break;
    }
    case FixtureBus::Bluetooth: {
      // All Bluetooth nodes share these adapter folders, and Remove never deletes them because a
      // Bluetooth node records no USB folders.
      const fs::path adapter = sys / kBluetoothAdapter;
      WriteFile(adapter / "idVendor", "8087\n");
      WriteFile(adapter / "idProduct", "0033\n");
      WriteFile(adapter / "bcdDevice", "0002\n");
      WriteFile(adapter / "1-14:1.0/bInterfaceNumber", "00\n");
      placed.ownFolder =
          adapter / "1-14:1.0/bluetooth/hci0" / ("hci0:" + std::to_string(256 + node.number));
      placed.hidDevice = placed.ownFolder / hidName;
      break;
    }
    case FixtureBus::I2c:
      placed.ownFolder = sys / "devices/platform/AMDI0010:01/i2c-1" /
                         ("i2c-FIXT" + Hex("%04X", static_cast<unsigned>(node.number)) + ":00");
      placed.hidDevice = placed.ownFolder / hidName;
      break;
  }
  // Vendor 0x1234 and product 0x5678 on USB give "0003:00001234:00005678"; the substrings at
  // offsets 0, 5 and 14 then build MODALIAS "hid:b0003g0001v00001234p00005678".
  const std::string id = Hex("%04X", static_cast<unsigned>(node.bus)) + ":" +
                         Hex("%08X", node.vendorId) + ":" + Hex("%08X", node.productId);
  WriteFile(placed.hidDevice / "uevent",
            "DRIVER=hid-generic\nHID_ID=" + id + "\nHID_NAME=Fixture " + hidName +
                "\nHID_UNIQ=\nMODALIAS=hid:b" + id.substr(0, 4) + "g0001v" + id.substr(5, 8) + "p" +
                id.substr(14) + "\n");
  if (node.descriptor) {
    WriteFile(placed.hidDevice / "report_descriptor",
              std::string(node.descriptor->begin(), node.descriptor->end()));
  }
  const std::string name = NodeName(node.number);
  const fs::path hidraw = placed.hidDevice / "hidraw" / name;
  fs::create_directories(hidraw);
  // From hidraw/hidrawN, three levels up is the HID device's parent folder, so the link ends at
  // the HID device itself.
  fs::create_directory_symlink(fs::path("../../..") / hidName, hidraw / "device");
  WriteFile(hidraw / "dev", "241:" + std::to_string(node.number) + "\n");
  // The class entry links by a path relative to sys/class/hidraw.
  fs::create_directory_symlink(fs::relative(hidraw, sys / "class/hidraw"),
                               sys / "class/hidraw" / name);
  mkfifo((root_ / "dev" / name).c_str(), 0600);
  // A number added again replaces its record, so Remove then only knows the newest folders.
  nodes_[node.number] = placed;
}

// Nodes on one port share folders: with two nodes on port 5, removing one must keep "1-5".
bool SysfsFixture::UsedByOthers(int number, const fs::path& folder) const {
  for (const auto& [other, placed] : nodes_) {
    if (other != number && (placed.usbInterface == folder || placed.usbDevice == folder))
      return true;
  }
  return false;
}

void SysfsFixture::Remove(int number) {
  const auto found = nodes_.find(number);
  // An unknown number is ignored.
  if (found == nodes_.end()) return;
  // A copy, because the map entry is erased at the end.
  const Placed placed = found->second;
  fs::remove(root_ / "sys/class/hidraw" / NodeName(number));
  fs::remove_all(placed.ownFolder);
  for (const fs::path& folder : {placed.usbInterface, placed.usbDevice}) {
    // Non-USB nodes have empty USB paths, which are skipped.
    if (!folder.empty() && !UsedByOthers(number, folder)) fs::remove_all(folder);
  }
  RemoveDevNode(number);
  nodes_.erase(found);
}

void SysfsFixture::ReplaceDescriptor(int number, const std::vector<uint8_t>& descriptor) {
  // at() throws for a node that was never added.
  const fs::path file = nodes_.at(number).hidDevice / "report_descriptor";
  WriteFile(file.string() + ".new", std::string(descriptor.begin(), descriptor.end()));
  // The new file is written beside the old one and renamed over it, so the same path holds either
  // the whole old file or the whole new one.
  fs::rename(file.string() + ".new", file);
}

void SysfsFixture::RemoveDevNode(int number) { fs::remove(root_ / "dev" / NodeName(number)); }

}  // namespace velmora::platform::testing
