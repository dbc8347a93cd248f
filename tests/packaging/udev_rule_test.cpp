// The udev rule must open the HID nodes of every supported product to the user at the seat,
// and nothing more.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "devices/device_family_registry.h"
#include "platform/source_tree.h"

namespace {

// Reads the rule file from the source tree and drops empty lines and lines starting with '#', so
// comments and spacing in the file never affect the comparison; a missing file gives an empty
// vector, which the ASSERT in the test stops on.
std::vector<std::string> RuleLines() {
  std::ifstream in(velmora::platform::SourceTreeDir() + "/packaging/70-velmora-q7-pro.rules");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// %04x writes four lowercase hex digits, so vendor 0x1a2 becomes "01a2". The 160-byte buffer holds
// the fixed text plus two four-digit fields.
std::string ExpectedRule(uint16_t vendor, uint16_t product) {
  char rule[160];
  std::snprintf(rule, sizeof rule,
                "KERNEL==\"hidraw*\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", "
                "TAG+=\"uaccess\"",
                vendor, product);
  return rule;
}

TEST(UdevRule, GrantsSeatAccessToEverySupportedProductsHidrawNodes) {
  const auto lines = RuleLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "SUBSYSTEM!=\"hidraw\", GOTO=\"velmora_q7_pro_end\"");
  EXPECT_EQ(lines.back(), "LABEL=\"velmora_q7_pro_end\"");
  // A set, so a pair listed by several families or interfaces counts once; the expected 6 is the
  // number of distinct pairs.
  std::set<std::pair<uint16_t, uint16_t>> products;
  for (const auto& family : velmora::devices::DeviceFamilies()) {
    for (const auto& entry : family.identity.interfaces) {
      products.insert({entry.vendorId, entry.productId});
    }
  }
  EXPECT_EQ(products.size(), 6u);
  // Only the lines between the leading GOTO guard and the closing label. As a set they ignore
  // order, and a repeated rule line counts once.
  const std::set<std::string> rules(lines.begin() + 1, lines.end() - 1);
  std::set<std::string> expected;
  for (const auto& [vendor, product] : products) expected.insert(ExpectedRule(vendor, product));
  EXPECT_EQ(rules, expected) << "one uaccess rule per supported product, no other rule";
}

}  // namespace
