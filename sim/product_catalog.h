#pragma once

// The simulated products: which table rows each one answers to, the interfaces it plugs in,
// its firmware version and the device memory its commands reach.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "devices/device_interface_entry.h"
#include "platform/virtual_hid.h"
#include "sim/device_memory.h"

namespace velmora::sim {

enum class ProductKind { Keyboard, KeyboardReceiver, Mouse, MouseReceiver, MousePad, Headset };

inline constexpr std::array<ProductKind, 6> kAllProducts = {
    ProductKind::Keyboard,      ProductKind::KeyboardReceiver, ProductKind::Mouse,
    ProductKind::MouseReceiver, ProductKind::MousePad,         ProductKind::Headset,
};

// The report descriptor and the top-level collections of one simulated interface.
struct InterfaceModel {
  std::vector<uint8_t> (*descriptor)() = nullptr;  // nullptr: the product has no such interface
  std::vector<platform::VirtualCollection> (*collections)() = nullptr;
};

struct ProductIdentity {
  ProductKind kind{};
  devices::Family family{};  // its rows in the supported-interface table
  uint16_t version = 0;      // bcdDevice
  std::string_view name{};
  InterfaceModel boot{};            // interface 0
  InterfaceModel command{};         // the interface of the command and notification collections
  bool lightOutputReports = false;  // takes the headset's light output reports there
  ProductKind memoryOf{};  // the product whose memory its commands reach (a receiver's device)
  DeviceMemory (*factoryMemory)() = nullptr;  // set when memoryOf is the product itself
  bool battery = false;  // runs on a battery, whose level its status block reports

  // From the family's rows of the supported-interface table.
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint8_t commandInterface = 0;
  uint16_t commandCollection = 0;       // in the interface's paths; 0 for a single collection
  uint16_t notificationCollection = 0;  // the same as commandCollection for a single collection
  bool receiver = false;                // reaches its device through a 2.4 GHz link
};

// The catalogue row of kind.
const ProductIdentity& IdentityOf(ProductKind kind);
bool IsReceiver(ProductKind kind);
// The receiver that reaches kind's device (kind itself for a receiver); nullopt for a device
// that has no receiver.
std::optional<ProductKind> ReceiverOf(ProductKind kind);

}  // namespace velmora::sim
