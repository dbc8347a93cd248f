// A fixture for hot-plug tests: a machine that starts with nothing plugged, and what its bus
// lists, product by product, as a discovery pass would probe it.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bus_fixture.h"
#include "transport/hid_path_parse.h"

namespace velmora::sim::testing {

// One listed path as discovery sees it through a probe opened without access.
struct ListedInterface {
  std::string path;
  uint16_t interfaceNumber = 0;
  uint16_t collectionNumber = 0;
  uint16_t usagePage = 0;
  uint16_t usage = 0;
};

class HotplugTest : public BusTest {
 protected:
  void SetUp() override {}  // nothing plugged

  // The listed paths of kind's vendor and product, each probed.
  std::vector<ListedInterface> Listed(ProductKind kind) {
    std::vector<std::string> paths;
    EXPECT_TRUE(machine_.Bus()->EnumeratePaths(paths));
    std::vector<ListedInterface> listed;
    for (const std::string& path : paths) {
      if (transport::ParseVendorId(path) != IdentityOf(kind).vendorId ||
          transport::ParseProductId(path) != IdentityOf(kind).productId)
        continue;
      auto probe = machine_.Bus()->Open(path, {});
      EXPECT_TRUE(probe) << path;
      if (!probe) continue;
      const auto& caps = probe->PreparsedData().Caps();
      listed.push_back({path, transport::ParseInterfaceNumber(path),
                        transport::ParseCollectionNumber(path), caps.usagePage, caps.usage});
    }
    return listed;
  }
  // The products with at least one listed path.
  std::set<ProductKind> ListedProducts() {
    std::set<ProductKind> products;
    for (ProductKind kind : kAllProducts) {
      if (!Listed(kind).empty()) products.insert(kind);
    }
    return products;
  }
  // The command byte of the reply to ReadParams on kind's command collection: the command
  // itself through a linked receiver, 0xAA through an unlinked one.
  uint8_t ReadParamsReplyCommand(ProductKind kind) {
    auto connection = OpenCommand(kind);
    EXPECT_TRUE(connection) << IdentityOf(kind).name;
    return connection
               ? Exchange(*connection, Request(kCommandReadParams, 1, 0))[kPacketCommandOffset]
               : 0;
  }
};

}  // namespace velmora::sim::testing
