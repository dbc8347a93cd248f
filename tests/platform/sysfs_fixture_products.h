#pragma once

// The simulated products as fixture hidraw nodes: the same identities and report descriptors
// as on the simulated machine, so a fixture tree lists the supported-interface rows the
// simulator does.
#include <vector>

#include "sim/product_catalog.h"
#include "sysfs_fixture.h"

namespace velmora::platform::testing {

// A product plugged on a USB port: its boot interface (0) when it has one, then its command
// interface, on hidraw nodes firstNumber and up.
inline std::vector<FixtureHidNode> ProductNodes(sim::ProductKind kind, int firstNumber, int port) {
  const sim::ProductIdentity& id = sim::IdentityOf(kind);
  std::vector<FixtureHidNode> nodes;
  const auto add = [&](const sim::InterfaceModel& model, uint8_t interfaceNumber) {
    if (model.descriptor == nullptr) return;
    nodes.push_back({.number = firstNumber + static_cast<int>(nodes.size()),
                     .vendorId = id.vendorId,
                     .productId = id.productId,
                     .interfaceNumber = interfaceNumber,
                     .version = id.version,
                     .usbPort = port,
                     .descriptor = model.descriptor()});
  };
  add(id.boot, 0);
  add(id.command, id.commandInterface);
  return nodes;
}

}  // namespace velmora::platform::testing
