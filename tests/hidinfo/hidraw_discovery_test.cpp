// Listing passes over a hidraw sysfs tree while devices come and go between them, as the
// device-grab thread makes them: the paths listed, the supported rows they match, and the
// probe of a path whose device went away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidinfo/interface_listing.h"
#include "platform/hidraw_backend.h"
#include "sysfs_fixture_products.h"

namespace velmora::hidinfo {
namespace {

using platform::testing::ProductNodes;
using sim::ProductKind;

class HidrawDiscoveryTest : public ::testing::Test {
 protected:
  void Plug(ProductKind kind, int firstNumber, int port) {
    for (const auto& node : ProductNodes(kind, firstNumber, port)) system_.Add(node);
  }

  // One pass: every listed path with the supported row it matches ("-" for none).
  std::vector<std::string> Pass() {
    std::vector<InterfaceInfo> interfaces;
    EXPECT_TRUE(ListInterfaces(backend_, interfaces));
    std::vector<std::string> seen;
    for (const auto& info : interfaces) {
      EXPECT_TRUE(info.opened) << info.path;
      seen.push_back(info.path + " " +
                     (info.supportedRow < 0 ? "-" : std::to_string(info.supportedRow)));
    }
    return seen;
  }

  platform::testing::SysfsFixture system_;
  // A fixture tree has no device files: its sysfs entries stand for the nodes.
  platform::HidrawBackend backend_{system_.Sys(), "/dev", platform::HidrawNodeFiles::Absent};
};

TEST_F(HidrawDiscoveryTest, PassesFollowNodesAddedRemovedAndReplacedOnTheSameNumber) {
  const std::vector<std::string> keyboard = {
      "/dev/hidraw0#vid_320f&pid_505b&mi_00 -",
      "/dev/hidraw1#vid_320f&pid_505b&mi_01&col01 -",
      "/dev/hidraw1#vid_320f&pid_505b&mi_01&col02 -",
      "/dev/hidraw1#vid_320f&pid_505b&mi_01&col03 1",
      "/dev/hidraw1#vid_320f&pid_505b&mi_01&col04 0",
  };
  const std::string headset = "/dev/hidraw2#vid_0c76&pid_1630&mi_03 10";
  Plug(ProductKind::Keyboard, 0, 1);
  EXPECT_EQ(Pass(), keyboard);

  Plug(ProductKind::Headset, 2, 2);
  std::vector<std::string> both = keyboard;
  both.push_back(headset);
  EXPECT_EQ(Pass(), both);

  // Between two passes the keyboard goes and the mouse takes its node numbers: what was read
  // of the keyboard's nodes must not stand for the mouse's.
  const std::string keyboardCommand = "/dev/hidraw1#vid_320f&pid_505b&mi_01&col04";
  ASSERT_TRUE(backend_.Exists(keyboardCommand));
  system_.Remove(0);
  system_.Remove(1);
  Plug(ProductKind::Mouse, 0, 3);
  EXPECT_EQ(Pass(), (std::vector<std::string>{
                        "/dev/hidraw0#vid_320f&pid_221c&mi_00 -",
                        "/dev/hidraw1#vid_320f&pid_221c&mi_01&col01 -",
                        "/dev/hidraw1#vid_320f&pid_221c&mi_01&col02 -",
                        "/dev/hidraw1#vid_320f&pid_221c&mi_01&col03 5",
                        "/dev/hidraw1#vid_320f&pid_221c&mi_01&col04 4",
                        headset,
                    }));
  EXPECT_FALSE(backend_.Exists(keyboardCommand));

  const std::string mouseCommand = "/dev/hidraw1#vid_320f&pid_221c&mi_01&col04";
  ASSERT_TRUE(backend_.Exists(mouseCommand));
  system_.Remove(0);
  system_.Remove(1);
  EXPECT_FALSE(backend_.Exists(mouseCommand));
  EXPECT_TRUE(backend_.Exists("/dev/hidraw2#vid_0c76&pid_1630&mi_03"));
  EXPECT_EQ(Pass(), std::vector<std::string>{headset});
}

}  // namespace
}  // namespace velmora::hidinfo
