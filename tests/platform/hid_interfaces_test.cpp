// How a node's report descriptor becomes interfaces: one per top-level collection, numbered
// when there are two or more, and a refused collection never hides the others.
#include "platform/hid_interfaces.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::platform {
namespace {

using ::testing::ElementsAre;

using Bytes = std::vector<uint8_t>;

// A consumer-control notification array over the whole 16-bit usage space (report id 3).
const Bytes kFullRangeConsumer = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x15,
                                  0x00, 0x26, 0xFF, 0xFF, 0x19, 0x00, 0x2A, 0xFF, 0xFF,
                                  0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
// The same collection with a backwards usage range, which is refused.
const Bytes kRefusedConsumer = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03,
                                0x15, 0x00, 0x26, 0xFF, 0xFF, 0x19, 0x10, 0x29,
                                0x01, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
// A vendor command collection: 63 bytes in and out under report id 4.
const Bytes kCommand = {0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, 0x04,
                        0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F,
                        0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

struct InterfaceView {
  std::string path;
  bool valid;
  uint16_t usagePage;
  bool operator==(const InterfaceView&) const = default;
};

std::ostream& operator<<(std::ostream& os, const InterfaceView& v) {
  return os << "{" << v.path << (v.valid ? " valid" : " refused") << " page 0x" << std::hex
            << v.usagePage << "}";
}

std::vector<InterfaceView> Split(const Bytes& descriptor) {
  std::vector<InterfaceView> views;
  for (const HidInterfaceInfo& info :
       SplitHidInterfaces("/dev/hidraw3", HidAttributes{0x320F, 0x505B, 1}, 1, descriptor)) {
    views.push_back({info.path, info.preparsed.Valid(), info.preparsed.Caps().usagePage});
  }
  return views;
}

constexpr const char* kNode = "/dev/hidraw3#vid_320f&pid_505b&mi_01";

TEST(HidInterfaceSplit, FullRangeNotificationCollectionSitsBesideTheCommandCollection) {
  EXPECT_THAT(Split(Join({kFullRangeConsumer, kCommand})),
              ElementsAre(InterfaceView{std::string(kNode) + "&col01", true, 0x000C},
                          InterfaceView{std::string(kNode) + "&col02", true, 0xFF1C}));
}

TEST(HidInterfaceSplit, RefusedCollectionKeepsItsNumberAndHidesNothing) {
  const auto interfaces = SplitHidInterfaces("/dev/hidraw3", HidAttributes{0x320F, 0x505B, 1}, 1,
                                             Join({kRefusedConsumer, kCommand}));
  EXPECT_THAT(Split(Join({kRefusedConsumer, kCommand})),
              ElementsAre(InterfaceView{std::string(kNode) + "&col01", false, 0},
                          InterfaceView{std::string(kNode) + "&col02", true, 0xFF1C}));
  // The command collection's reports still route to it; the refused one takes none.
  const uint8_t command[] = {4, 0, 0, 1};
  const uint8_t notification[] = {3, 0x01, 0x04};
  EXPECT_EQ(FindHidInterfaceForReport(interfaces, command), &interfaces[1]);
  EXPECT_EQ(FindHidInterfaceForReport(interfaces, notification), nullptr);
  EXPECT_TRUE(HidNodeUsesReportIds(interfaces));
}

TEST(HidInterfaceSplit, SingleRefusedCollectionIsOneInterfaceWithoutCapabilities) {
  EXPECT_THAT(Split(kRefusedConsumer), ElementsAre(InterfaceView{kNode, false, 0}));
  EXPECT_THAT(Split({}), ElementsAre(InterfaceView{kNode, false, 0}));
}

}  // namespace
}  // namespace velmora::platform
