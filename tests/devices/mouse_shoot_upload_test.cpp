// The mouse's shooting pattern upload against the simulated mouse: the bytes the mouse holds
// afterwards are compared with an image written out here by hand from the pattern layout.
#include <gtest/gtest.h>

#include <vector>

#include "devices/macro_upload_image.h"
#include "mouse_rig.h"
#include "profiles/shoot_pattern_file.h"

namespace velmora::devices::testing {
namespace {

using profiles::ShootBullet;
using profiles::ShootFileProblem;

// Pattern n: bullet b moves (n + b) left on odd bullets, right on even ones, 2b down, and waits
// 100 + n ms.
ShootBullet BulletFor(int n, int b) {
  return {.left = b % 2 == 1, .x = n + b, .up = false, .y = 2 * b, .delay = 100 + n};
}

void WritePatterns(const std::string& folder) {
  for (int n = 0; n < profiles::kShootPatternCount; ++n) {
    Json::Value document;
    for (int b = 0; b < profiles::kShootBulletCount; ++b)
      profiles::SetBullet(document, b, BulletFor(n, b));
    ASSERT_TRUE(profiles::WriteUserShootPattern(folder, n, document));
  }
}

// The image by hand: AA 55, length, 4 blocks, ten zeros, four offsets, then each block's count,
// two zeros and per bullet its six events as delay low, delay high, type | down, button.
std::vector<uint8_t> HandBuiltImage() {
  std::vector<uint8_t> image = {0xAA, 0x55, 0x68, 0x0B, 0x04, 0x00, 0,    0,
                                0,    0,    0,    0,    0,    0,    0,    0,
                                0x18, 0x00, 0xEC, 0x02, 0xC0, 0x05, 0x94, 0x08};
  for (int n = 0; n < 4; ++n) {
    image.insert(image.end(), {0xB4, 0x00, 0x00, 0x00});
    for (int b = 0; b < 30; ++b) {
      const ShootBullet bullet = BulletFor(n, b);
      const uint8_t x = bullet.left ? 0x84 : 0x04;
      const auto delay = static_cast<uint8_t>(bullet.delay);
      image.insert(image.end(), {10,    0, 0x81, 1,
                                 0,     0, 0x01, 1,
                                 5,     0, x,    static_cast<uint8_t>(bullet.x),
                                 delay, 0, 0x05, static_cast<uint8_t>(bullet.y),
                                 0,     0, x,    0,
                                 0,     0, 0x05, 0});
    }
  }
  return image;
}

class MouseShootUploadTest : public MouseRig {};

TEST_F(MouseShootUploadTest, TheFourPatternsReachTheMouseAsTheHandBuiltImage) {
  OpenCable();
  WritePatterns(mouse_.UserDataFolder());
  machine_.Log().Clear();
  const ShootUploadResult upload = mouse_.UploadShootPatterns();
  EXPECT_EQ(upload.result, transport::CommandResult::Ok);
  EXPECT_EQ(upload.refusedPattern, -1);
  const std::vector<uint8_t> expected = HandBuiltImage();
  ASSERT_EQ(expected.size(), 2920u);
  const std::vector<uint8_t> held = Firmware().Snapshot(sim::MemoryArea::Shooting);
  ASSERT_GE(held.size(), expected.size());
  EXPECT_EQ(std::vector<uint8_t>(held.begin(), held.begin() + expected.size()), expected);
  // 53 packets of 56 bytes, the last with 8, between BeginConfig and EndConfig.
  std::vector<uint8_t> commands, lengths;
  for (const auto& bytes : machine_.Log().CommandPackets(sim::ProductKind::Mouse)) {
    const sim::Packet packet = sim::ToPacket(bytes);
    commands.push_back(sim::CommandOf(packet));
    if (sim::CommandOf(packet) == sim::kCommandWriteShootData)
      lengths.push_back(sim::ChunkLength(packet));
  }
  ASSERT_EQ(lengths.size(), 53u);
  EXPECT_EQ(lengths.back(), 8);
  EXPECT_EQ(commands.back(), sim::kCommandEndConfig);
  EXPECT_FALSE(Firmware().InConfig());
}

TEST_F(MouseShootUploadTest, NothingIsSentWhenAFileIsNoPatternOrTheMouseIsOutOfReach) {
  struct Case {
    const char* name;
    bool linked;
    int broken;  // pattern whose file is cut short, -1 none
    ShootFileProblem problem;
  };
  const Case cases[] = {
      {"receiver without link", false, -1, ShootFileProblem::None},
      {"pattern 2 cut short", true, 2, ShootFileProblem::BulletCount},
  };
  OpenReceiver(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(machine_.SetReceiverLinked(sim::ProductKind::MouseReceiver, c.linked));
    WritePatterns(mouse_.UserDataFolder());
    if (c.broken >= 0) {
      Json::Value document = profiles::ReadUserShootPattern(mouse_.UserDataFolder(), c.broken);
      document["Events"].resize(100);
      ASSERT_TRUE(profiles::WriteUserShootPattern(mouse_.UserDataFolder(), c.broken, document));
    }
    machine_.Log().Clear();
    const ShootUploadResult upload = mouse_.UploadShootPatterns();
    EXPECT_NE(upload.result, transport::CommandResult::Ok);
    EXPECT_EQ(upload.refusedPattern, c.broken);
    EXPECT_EQ(upload.problem, c.problem);
    for (const auto& bytes : machine_.Log().CommandPackets(sim::ProductKind::MouseReceiver))
      EXPECT_NE(sim::CommandOf(sim::ToPacket(bytes)), sim::kCommandWriteShootData);
  }
}

// The image layout on its own: only the low byte of a distance and the low 16 bits of a delay
// reach the device, "down" sets bit 7, and an element that is no object is four zeros.
TEST(MacroUploadImage, EventsAreCutToTheirFieldWidths) {
  Json::Value events(Json::arrayValue);
  Json::Value move;
  move["Action"] = "up";
  move["Button"] = 300;
  move["Delay"] = "70000";
  move["Type"] = 4;
  events.append(move);
  events.append(Json::Value("no event"));
  move["Action"] = "down";
  move["Delay"] = 258;
  events.append(move);
  const Json::Value lists[] = {events, Json::Value()};
  const std::vector<uint8_t> image = BuildMacroUploadImage(lists);
  const std::vector<uint8_t> expected = {
      0xAA, 0x55, 0x28, 0x00, 0x02, 0x00, 0,    0,  0, 0, 0, 0, 0,    0,    0,    0,  // header
      0x14, 0x00, 0x24, 0x00,  // offsets 20, 36
      0x03, 0x00, 0x00, 0x00, 0x70, 0x11, 0x04, 44, 0, 0, 0, 0, 0x02, 0x01, 0x84, 44,
      0x00, 0x00, 0x00, 0x00};  // the second list is empty
  EXPECT_EQ(image, expected);
}

}  // namespace
}  // namespace velmora::devices::testing
