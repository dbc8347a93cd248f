// A machine with every simulated product on one virtual HID bus, for tests and the simulator.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/virtual_hid.h"
#include "sim/device_firmware.h"
#include "sim/product_catalog.h"
#include "sim/simulated_product.h"
#include "sim/traffic_log.h"

namespace velmora::sim {

// A machine with every simulated product on one virtual HID bus: keyboard 505B and its
// receiver 5088 (which reaches the same keyboard), mouse 221C and its receiver 221D (the same
// mouse), mouse pad 1004 and headset 0C76:1630. Products start unplugged; one traffic log
// records what all of them receive. Install Bus() as the HID backend to let the program see
// them.
class SimulatedMachine {
 public:
  SimulatedMachine();
  ~SimulatedMachine();
  SimulatedMachine(const SimulatedMachine&) = delete;
  SimulatedMachine& operator=(const SimulatedMachine&) = delete;

  void PlugAll();
  // Plugs the product's interfaces as the catalogue declares them; no effect while plugged.
  void Plug(ProductKind kind);
  // Takes its interfaces off the bus: reads waiting on them and writes in flight fail, as
  // later transfers do, and their paths no longer open (not even without access) nor list.
  void Unplug(ProductKind kind);
  // Plugs the product with its command collection declaring commandUsage instead of the
  // catalogue's usage page and usage: the path still matches its supported-interface row in
  // vendor, product, interface and collection, the usages do not. The other collections are
  // as declared. False, and nothing changes, while the product is plugged; once unplugged it
  // plugs as the catalogue declares again.
  [[nodiscard]] bool PlugMisdeclared(ProductKind kind, CollectionUsage commandUsage);

  // Moves a device from its cable to its receiver or back (kind names either form, so the
  // keyboard 505B and its receiver 5088, the mouse 221C and its receiver 221D): the form it
  // leaves is unplugged, the other is plugged, and the commands of both reach the same device
  // memory. On the receiver the link is up; back on its cable the device drops the link, so a
  // receiver plugged alone later answers 0xAA until SetReceiverLinked(kind, true). False, and
  // nothing changes, for a product without receiver.
  [[nodiscard]] bool MoveToReceiver(ProductKind kind);
  [[nodiscard]] bool MoveToCable(ProductKind kind);
  // The receiver loses (false) or regains (true) the link to its device; kind names either
  // form. The receiver stays on the bus; while unlinked it answers every command with 0xAA
  // in the command byte and QueryLink with 0 in data byte 8. False for a product without
  // receiver.
  [[nodiscard]] bool SetReceiverLinked(ProductKind kind, bool linked);

  SimulatedProduct& Product(ProductKind kind);
  // The firmware a product's command collection reaches (for a receiver, the device behind it).
  DeviceFirmware& Firmware(ProductKind kind) { return *FirmwareOf(kind); }

  // A device on a battery (the mouse) starts charging (true: on its cable or a charger) or
  // runs on its battery again; kind names either form. Moving it to its cable or receiver
  // does the same. False for a product without battery.
  [[nodiscard]] bool SetCharging(ProductKind kind, bool charging);
  // The battery of kind's device; nullptr for a product without one.
  SimulatedBattery* Battery(ProductKind kind) { return Firmware(kind).Battery(); }

  // The user switches profile on the device itself: the active profile byte (parameter
  // offset 0) becomes profile and the product reports it on its notification collection
  // (code 0x10nn with the profile in the low bits). False while the product is unplugged.
  bool SwitchProfileOnDevice(ProductKind kind, uint8_t profile);

  std::shared_ptr<platform::VirtualHidBus> Bus() const { return bus_; }
  TrafficLog& Log() { return *log_; }

 private:
  static size_t IndexOf(ProductKind kind);
  const std::shared_ptr<DeviceFirmware>& FirmwareOf(ProductKind kind) const;

  std::shared_ptr<platform::VirtualHidBus> bus_;
  std::shared_ptr<TrafficLog> log_;
  // By product, in kAllProducts order; a receiver shares its device's firmware.
  std::array<std::shared_ptr<DeviceFirmware>, kAllProducts.size()> firmware_;
  std::array<std::shared_ptr<SimulatedProduct>, kAllProducts.size()> products_;
};

}  // namespace velmora::sim
