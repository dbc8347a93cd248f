/*
 * Builds one firmware for each memory-owning product, then one SimulatedProduct for each kind, so
 * a receiver and its device share one DeviceFirmware, and all products share the traffic log. The
 * plug, move, link and charging helpers go through Product and Firmware, which index arrays in
 * kAllProducts order. MoveToReceiver and MoveToCable unplug one form before plugging the other, so
 * only one form of a device is on the bus at a time.
 */
#include "sim/simulated_machine.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "platform/clock.h"

namespace velmora::sim {

SimulatedMachine::SimulatedMachine()
    : bus_(std::make_shared<platform::VirtualHidBus>()), log_(std::make_shared<TrafficLog>()) {
  for (ProductKind kind : kAllProducts) {
    const ProductIdentity& id = IdentityOf(kind);
    // Only memory owners get firmware; receiver slots stay empty, and FirmwareOf sends them to
    // their device's slot.
    if (id.memoryOf == kind) {
      auto firmware = std::make_shared<DeviceFirmware>(id.factoryMemory());
      if (id.battery) {
        // The battery starts at the level the factory status block gives, charging unless
        // that block says the product runs on it (charge state 2).
        const std::vector<uint8_t> status = firmware->Snapshot(MemoryArea::Status);
        // An empty status block starts the battery at 100; otherwise byte 0 is taken as the
        // percent, which the battery clamps.
        auto battery = std::make_shared<SimulatedBattery>(status.empty() ? 100 : status[0],
                                                          [] { return platform::TickCountMs(); });
        constexpr uint8_t kOnBattery = 2;
        // A status block shorter than two bytes leaves the battery running on itself.
        battery->SetCharging(status.size() > 1 && status[1] != kOnBattery);
        firmware->AttachBattery(std::move(battery));
      }
      firmware_[IndexOf(kind)] = firmware;
    }
  }
  // A second pass, so every firmware exists before any product asks for its own.
  for (ProductKind kind : kAllProducts) {
    products_[IndexOf(kind)] = std::make_shared<SimulatedProduct>(kind, FirmwareOf(kind), log_);
  }
}

SimulatedMachine::~SimulatedMachine() {
  // Each product leaves the bus before the members are destroyed.
  for (auto& product : products_) product->Unplug();
}

void SimulatedMachine::PlugAll() {
  for (ProductKind kind : kAllProducts) Plug(kind);
}

void SimulatedMachine::Plug(ProductKind kind) {
  std::ignore = Product(kind).Plug(bus_);  // a plugged product stays as it is
}

void SimulatedMachine::Unplug(ProductKind kind) { Product(kind).Unplug(); }

bool SimulatedMachine::PlugMisdeclared(ProductKind kind, CollectionUsage commandUsage) {
  return Product(kind).Plug(bus_, commandUsage);
}

bool SimulatedMachine::MoveToReceiver(ProductKind kind) {
  const std::optional<ProductKind> receiver = ReceiverOf(kind);
  if (!receiver) return false;
  // memoryOf names the device form whichever form kind names; MouseReceiver gives Mouse, which is
  // unplugged before the receiver is plugged.
  Unplug(IdentityOf(kind).memoryOf);
  // A device without battery, such as the keyboard, makes this return false, which is ignored.
  std::ignore = SetCharging(kind, false);  // off its cable it runs on its battery
  Product(*receiver).SetLinked(true);
  Plug(*receiver);
  return true;
}

bool SimulatedMachine::MoveToCable(ProductKind kind) {
  const std::optional<ProductKind> receiver = ReceiverOf(kind);
  if (!receiver) return false;
  Unplug(*receiver);
  Product(*receiver).SetLinked(false);
  Plug(IdentityOf(kind).memoryOf);
  std::ignore = SetCharging(kind, true);  // its cable charges it
  return true;
}

bool SimulatedMachine::SetCharging(ProductKind kind, bool charging) {
  SimulatedBattery* battery = Firmware(kind).Battery();
  if (battery == nullptr) return false;
  battery->SetCharging(charging);
  return true;
}

bool SimulatedMachine::SetReceiverLinked(ProductKind kind, bool linked) {
  const std::optional<ProductKind> receiver = ReceiverOf(kind);
  if (!receiver) return false;
  Product(*receiver).SetLinked(linked);
  return true;
}

bool SimulatedMachine::SwitchProfileOnDevice(ProductKind kind, uint8_t profile) {
  constexpr uint8_t kProfileReport = 0x10;
  // Only the low four bits are kept; profile 0x13 becomes 3, which is written at parameter offset
  // 0 and reported with report 0x10.
  const uint8_t value = static_cast<uint8_t>(profile & 0x0F);
  const uint8_t activeProfile[] = {value};
  Firmware(kind).Load(MemoryArea::Parameters, 0, activeProfile);
  return Product(kind).SendProfileReport(kProfileReport, value);
}

SimulatedProduct& SimulatedMachine::Product(ProductKind kind) { return *products_[IndexOf(kind)]; }

size_t SimulatedMachine::IndexOf(ProductKind kind) {
  return static_cast<size_t>(std::find(kAllProducts.begin(), kAllProducts.end(), kind) -
                             kAllProducts.begin());
}

const std::shared_ptr<DeviceFirmware>& SimulatedMachine::FirmwareOf(ProductKind kind) const {
  // A receiver maps to its device's slot; KeyboardReceiver gives Keyboard, index 0.
  return firmware_[IndexOf(IdentityOf(kind).memoryOf)];
}

}  // namespace velmora::sim
