/*
 * Reads what a sysfs tree tells about its hidraw nodes, under a root that is /sys or a folder
 * named by the environment. ListHidrawNodes gives the node names in numeric order.
 * ReadHidrawNodeStamp gives a cheap stamp for telling whether a node changed. ReadHidrawNode
 * resolves the node's device link through ResolveInTree and reads the HID device's uevent and
 * report descriptor, and for the USB bus the interface and device folders above it. Every file is
 * read through ReadSysfsFile, which refuses files over 4096 bytes.
 */
#include "platform/hidraw_sysfs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <tuple>

namespace velmora::platform {

namespace fs = std::filesystem;

namespace {

// Report descriptors are at most 4096 bytes (HID_MAX_DESCRIPTOR_SIZE); a sysfs file larger
// than this is not one.
constexpr size_t kMaxSysfsFileBytes = 4096;
constexpr unsigned kBusUsb = 0x0003;

// Needs "hidraw" followed by one or more digits and nothing else: "hidraw12" gives 12, while
// "hidraw" and "hidraw1a" are rejected. The number is used only for sorting.
bool IsHidrawName(const std::string& name, unsigned long& number) {
  if (name.size() <= 6 || name.compare(0, 6, "hidraw") != 0) return false;
  if (!std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  number = std::strtoul(name.c_str() + 6, nullptr, 10);
  return true;
}

std::string ClassEntry(const std::string& sysfsRoot, const std::string& name) {
  return sysfsRoot + "/class/hidraw/" + name;
}

bool ReadHexFile(const fs::path& path, unsigned& value) {
  std::string text;
  if (!ReadSysfsFile(path.string(), text)) return false;
  // %x takes the leading hex digits and ignores the trailing newline sysfs adds, so "01\n" reads
  // as 1.
  return std::sscanf(text.c_str(), "%x", &value) == 1;
}

// HID_ID=<bus>:<vendor>:<product>, each in hexadecimal.
bool ParseHidId(const std::string& uevent, unsigned& bus, HidAttributes& attributes) {
  // The key is searched anywhere in the text, not only at a line start; 7 skips "HID_ID=". For
  // "HID_ID=0003:00001234:00005678" bus is 3, vendor 0x1234 and product 0x5678.
  const size_t at = uevent.find("HID_ID=");
  if (at == std::string::npos) return false;
  unsigned vendor = 0, product = 0;
  if (std::sscanf(uevent.c_str() + at + 7, "%x:%x:%x", &bus, &vendor, &product) != 3) return false;
  attributes.vendorId = static_cast<uint16_t>(vendor);
  attributes.productId = static_cast<uint16_t>(product);
  return true;
}

// A USB HID device hangs right below its USB interface, which hangs right below the USB device.
void ReadUsbFolders(const fs::path& hidDevice, HidrawNodeInfo& info) {
  const fs::path usbInterface = hidDevice.parent_path();
  unsigned value = 0;
  // Without an interface number, nothing of the USB device is read either, so vendor and product
  // stay as HID_ID gave them.
  if (!ReadHexFile(usbInterface / "bInterfaceNumber", value)) return;
  info.interfaceNumber = static_cast<uint8_t>(value);
  const fs::path usbDevice = usbInterface.parent_path();
  // Each value replaces the HID_ID one only when its file reads.
  if (ReadHexFile(usbDevice / "idVendor", value))
    info.attributes.vendorId = static_cast<uint16_t>(value);
  if (ReadHexFile(usbDevice / "idProduct", value))
    info.attributes.productId = static_cast<uint16_t>(value);
  if (ReadHexFile(usbDevice / "bcdDevice", value))
    info.attributes.versionNumber = static_cast<uint16_t>(value);
}

// The node's HID device folder with every link resolved, and the same relative to the tree's
// root; false when it is missing or lies outside the tree.
bool ResolveInTree(const std::string& sysfsRoot, const std::string& name, fs::path& device,
                   fs::path& inside) {
  unsigned long number = 0;
  if (!IsHidrawName(name, number)) return false;
  std::error_code error;
  const fs::path root = fs::canonical(sysfsRoot, error);
  if (error) return false;
  device = fs::canonical(ClassEntry(sysfsRoot, name) + "/device", error);
  if (error) return false;
  // Both paths are canonical, so a device outside the root gives a path starting with "..", and
  // the root itself gives ".". Both are refused, and so is an empty result.
  inside = device.lexically_relative(root);
  return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

int64_t ModifiedNs(const struct stat& status) {
  // Seconds and nanoseconds combined, so two changes within one second still give different
  // stamps.
  return static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

}  // namespace

std::string ProcessSysfsRoot() {
  const char* root = std::getenv("VELMORA_SYSFS_ROOT");
  // An empty value counts as unset.
  return root != nullptr && *root != '\0' ? root : kLiveSysfsRoot;
}

bool ReadSysfsFile(const std::string& path, std::string& content) {
  content.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // One byte over the limit, so a file of exactly 4096 bytes reads whole, while a longer one fills
  // the buffer and is then refused. The loop ends on end of file or a full buffer and retries on
  // EINTR.
  char buffer[kMaxSysfsFileBytes + 1];
  size_t length = 0;
  bool failed = false;
  while (length < sizeof buffer) {
    const ssize_t n = read(fd, buffer + length, sizeof buffer - length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    length += static_cast<size_t>(n);
  }
  close(fd);
  if (failed || length > kMaxSysfsFileBytes) return false;
  content.assign(buffer, length);
  return true;
}

bool ListHidrawNodes(const std::string& sysfsRoot, std::vector<std::string>& names) {
  names.clear();
  const fs::path folder = fs::path(sysfsRoot) / "class" / "hidraw";
  std::error_code error;
  // A missing folder succeeds with no names; only an error from exists itself fails.
  if (!fs::exists(folder, error)) return !error;
  std::vector<std::pair<unsigned long, std::string>> found;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    unsigned long number = 0;
    if (IsHidrawName(name, number)) found.emplace_back(number, name);
  }
  if (error) return false;
  // Sorting by number puts hidraw10 after hidraw9; names with equal numbers, such as "hidraw01"
  // and "hidraw1", fall back to name order.
  std::sort(found.begin(), found.end());
  for (auto& entry : found) names.push_back(std::move(entry.second));
  return true;
}

bool ReadHidrawNodeStamp(const std::string& sysfsRoot, const std::string& name,
                         HidrawNodeStamp& stamp) {
  stamp = HidrawNodeStamp{};
  unsigned long number = 0;
  if (!IsHidrawName(name, number)) return false;
  const std::string entry = ClassEntry(sysfsRoot, name);
  char target[4096];
  // readlink writes no terminating NUL, and a result filling the whole buffer may be cut short, so
  // then linkTarget stays empty, as it does when the entry is not a link.
  const ssize_t length = readlink(entry.c_str(), target, sizeof target);
  if (length > 0 && static_cast<size_t>(length) < sizeof target)
    stamp.linkTarget.assign(target, static_cast<size_t>(length));
  // The HID device folder is looked up once; its report descriptor is then found from there.
  const int device = open((entry + "/device").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (device < 0) return false;
  struct stat status {};
  // When fstat fails, status stays zeroed and the stamp's device fields are 0.
  const bool present = fstat(device, &status) == 0;
  stamp.deviceInode = status.st_ino;
  stamp.deviceModifiedNs = ModifiedNs(status);
  // With no report descriptor, the descriptor fields stay 0.
  if (present && fstatat(device, "report_descriptor", &status, 0) == 0) {
    stamp.descriptorInode = status.st_ino;
    stamp.descriptorSize = status.st_size;
    stamp.descriptorModifiedNs = ModifiedNs(status);
  }
  close(device);
  return present;
}

bool ResolveHidrawDevice(const std::string& sysfsRoot, const std::string& name,
                         std::string& hidDevice) {
  fs::path device, inside;
  const bool resolved = ResolveInTree(sysfsRoot, name, device, inside);
  hidDevice = resolved ? inside.string() : std::string();
  return resolved;
}

bool ReadHidrawNode(const std::string& sysfsRoot, const std::string& name, HidrawNodeInfo& info) {
  // Reset first, so a failed read leaves a default info.
  info = HidrawNodeInfo{};
  fs::path hidDevice, inside;
  if (!ResolveInTree(sysfsRoot, name, hidDevice, inside)) return false;
  info.name = name;
  std::string text;
  unsigned bus = 0;
  // Without a uevent or HID_ID, bus stays 0 and the USB folders are never read.
  if (ReadSysfsFile((hidDevice / "uevent").string(), text))
    std::ignore = ParseHidId(text, bus, info.attributes);  // no HID_ID: bus, vendor, product 0
  if (ReadSysfsFile((hidDevice / "report_descriptor").string(), text))
    info.descriptor.assign(text.begin(), text.end());
  // The USB device folder, two levels up, must still be a folder of the tree.
  if (bus == kBusUsb && std::distance(inside.begin(), inside.end()) > 2)
    ReadUsbFolders(hidDevice, info);
  return true;
}

}  // namespace velmora::platform
