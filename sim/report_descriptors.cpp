#include "sim/report_descriptors.h"

#include <algorithm>

namespace velmora::sim {
namespace {

// Short items used below (HID 1.11, section 6.2.2).
using Bytes = std::vector<uint8_t>;

void Append(Bytes& to, const Bytes& items) { to.insert(to.end(), items.begin(), items.end()); }

// Consumer usage array carrying the device's notification codes as 16-bit fields. As the
// device family declares it, the range covers the whole 16-bit usage space (the selector is
// the code itself; 0 means no notification).
Bytes NotificationItems() {
  return {
      0x85, kNotificationReportId,  // Report ID
      0x15, 0x00,                   // Logical Minimum 0
      0x26, 0xFF,
      0xFF,        // Logical Maximum 0xFFFF
      0x19, 0x00,  // Usage Minimum 0
      0x2A, 0xFF,
      0xFF,        // Usage Maximum 0xFFFF
      0x75, 0x10,  // Report Size 16
      0x95, 0x01,  // Report Count 1
      0x81, 0x00,  // Input (Data, Array, Absolute)
  };
}

// 63 vendor bytes in and out under report id 4.
Bytes CommandItems() {
  return {
      0x85, 0x04,        // Report ID 4
      0x15, 0x00,        // Logical Minimum 0
      0x26, 0xFF, 0x00,  // Logical Maximum 255
      0x75, 0x08,        // Report Size 8
      0x95, 0x3F,        // Report Count 63
      0x09, 0x01,        // Usage 1
      0x81, 0x02,        // Input (Data, Variable, Absolute)
      0x09, 0x02,        // Usage 2
      0x91, 0x02,        // Output (Data, Variable, Absolute)
  };
}

}  // namespace

Bytes BootKeyboardDescriptor() {
  return {
      0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,  // Generic Desktop, Keyboard, Application
      0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,  // Keyboard page, modifiers E0-E7
      0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01,
      0x75, 0x08, 0x81, 0x01,                                                  // reserved byte
      0x05, 0x08, 0x19, 0x01, 0x29, 0x05,                                      // LEDs 1-5
      0x95, 0x05, 0x75, 0x01, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01,  // LED padding
      0x05, 0x07, 0x19, 0x00, 0x29, 0x65,  // six key slots, usages 0-0x65
      0x15, 0x00, 0x25, 0x65, 0x75, 0x08, 0x95, 0x06, 0x81, 0x00, 0xC0,
  };
}

Bytes BootMouseDescriptor() {
  return {
      0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // Generic Desktop, Mouse, Application
      0x09, 0x01, 0xA1, 0x00,              // Pointer, Physical
      0x05, 0x09, 0x19, 0x01, 0x29, 0x05,  // buttons 1-5
      0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01,
      0x75, 0x03, 0x81, 0x01,                          // padding
      0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38,  // X, Y, wheel
      0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0,
  };
}

Bytes CommandInterfaceDescriptor() {
  Bytes d = {
      // Collection 1: key bitmap for macro and N-key output.
      0x05,
      0x01,
      0x09,
      0x06,
      0xA1,
      0x01,
      0x85,
      kKeysReportId,
      0x05,
      0x07,
      0x19,
      0x00,
      0x29,
      0x77,
      0x15,
      0x00,
      0x25,
      0x01,
      0x75,
      0x01,
      0x95,
      0x78,
      0x81,
      0x02,
      0xC0,
      // Collection 2: system control (power down, sleep, wake up).
      0x05,
      0x01,
      0x09,
      0x80,
      0xA1,
      0x01,
      0x85,
      kSystemReportId,
      0x19,
      0x81,
      0x29,
      0x83,
      0x15,
      0x00,
      0x25,
      0x01,
      0x75,
      0x01,
      0x95,
      0x03,
      0x81,
      0x02,
      0x95,
      0x05,
      0x81,
      0x01,
      0xC0,
      // Collection 3: consumer control with the notification usage array.
      0x05,
      0x0C,
      0x09,
      0x01,
      0xA1,
      0x01,
  };
  Append(d, NotificationItems());
  Append(d, {0xC0,
             // Collection 4: vendor command collection.
             0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01});
  Append(d, CommandItems());
  d.push_back(0xC0);
  return d;
}

Bytes HeadsetDescriptor() {
  // The notification array comes first: a reader takes the first usage of the first input
  // item as the notification code.
  Bytes d = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01};  // Consumer, Consumer Control, Application
  Append(d, NotificationItems());
  Append(
      d,
      {
          0x85, kKeysReportId,  // media buttons: volume up, down, mute
          0x15, 0x00,          0x25, 0x01, 0x09, 0xE9, 0x09, 0xEA, 0x09, 0xE2, 0x75, 0x01,
          0x95, 0x03,          0x81, 0x02, 0x95, 0x05, 0x81, 0x01, 0x06, 0x1C, 0xFF,  // vendor page
                                                                                      // for the
                                                                                      // command and
                                                                                      // light
                                                                                      // reports
      });
  Append(d, CommandItems());
  Append(d, {
                0x85,
                0xFF,  // Report ID 0xFF: light output report
                0x15,
                0x00,
                0x26,
                0xFF,
                0x00,
                0x75,
                0x08,
                0x95,
                0x10,
                0x09,
                0x03,
                0x91,
                0x02,
                0xC0,
            });
  return d;
}

Bytes WithCollectionUsage(std::span<const uint8_t> descriptor, size_t index,
                          CollectionUsage usage) {
  constexpr uint8_t kLongItem = 0xFE;
  constexpr uint8_t kTypeMain = 0, kTypeLocal = 2;
  constexpr uint8_t kTagUsage = 0x0, kTagCollection = 0xA, kTagEndCollection = 0xC;
  constexpr size_t kDataSizes[] = {0, 1, 2, 4};
  Bytes out;
  out.reserve(descriptor.size() + 5);
  std::vector<size_t> usageItems;  // where the Usage items since the last main item start
  size_t depth = 0, topLevel = 0, pos = 0;
  while (pos < descriptor.size()) {
    const uint8_t prefix = descriptor[pos];
    size_t length = 1 + kDataSizes[prefix & 0x03];
    if (prefix == kLongItem) length = pos + 1 < descriptor.size() ? 3 + descriptor[pos + 1] : 1;
    length = std::min(length, descriptor.size() - pos);
    const auto item = descriptor.subspan(pos, length);
    pos += length;
    const uint8_t type = static_cast<uint8_t>((prefix >> 2) & 0x03);
    const uint8_t tag = static_cast<uint8_t>(prefix >> 4);
    if (prefix != kLongItem && type == kTypeLocal && tag == kTagUsage) {
      usageItems.push_back(out.size());
    }
    if (prefix != kLongItem && type == kTypeMain) {
      if (tag == kTagCollection && depth++ == 0 && topLevel++ == index) {
        // Dropped from the back, so each recorded start still points at its item.
        for (auto start = usageItems.rbegin(); start != usageItems.rend(); ++start) {
          const size_t itemLength = 1 + kDataSizes[out[*start] & 0x03];
          out.erase(
              out.begin() + static_cast<std::ptrdiff_t>(*start),
              out.begin() + static_cast<std::ptrdiff_t>(std::min(*start + itemLength, out.size())));
        }
        Append(out, {0x0B, static_cast<uint8_t>(usage.usage & 0xFF),
                     static_cast<uint8_t>(usage.usage >> 8),
                     static_cast<uint8_t>(usage.usagePage & 0xFF),
                     static_cast<uint8_t>(usage.usagePage >> 8)});  // Usage (32-bit)
      }
      if (tag == kTagEndCollection && depth > 0) --depth;
      usageItems.clear();
    }
    out.insert(out.end(), item.begin(), item.end());
  }
  return out;
}

}  // namespace velmora::sim
