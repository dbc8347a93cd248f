// The answer to the tool query: a 1024-byte block of kind 5 that reaches a stand-in "WorkTool"
// on a private session bus and names the four selector rows; nothing goes out without one.

#include "app/music/tool_query.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

#include "app/app_identity.h"
#include "app/music/music_lighting.h"
#include "platform/message_bus.h"

namespace velmora::app {
namespace {

uint32_t ValueAt(const std::vector<uint8_t>& block, size_t index) {
  uint32_t value = 0;
  std::memcpy(&value, block.data() + 4 * index, sizeof value);
  return value;
}

TEST(ToolQueryTest, TheReplyNamesTheSelectorRowsAndReachesWorkTool) {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<platform::BusMessage> received;
  auto workTool = platform::MessageBus::Connect(kWorkToolBusName, kWorkToolObjectPath,
                                                [&](const platform::BusMessage& message) {
                                                  std::lock_guard lock(mutex);
                                                  received.push_back(message);
                                                  arrived.notify_all();
                                                });
  ASSERT_NE(workTool, nullptr);
  auto window = platform::MessageBus::Connect(kBusName, kMainWindowObjectPath, nullptr);
  ASSERT_NE(window, nullptr);

  MusicLighting music({.program = "/nonexistent", .userFile = "", .defaultFile = ""});
  music.AnswerToolQuery();  // no bus yet: nothing is sent
  music.SetBus(window.get());
  music.AnswerToolQuery();
  std::unique_lock lock(mutex);
  ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(5), [&] { return !received.empty(); }));
  ASSERT_EQ(received.size(), 1u);
  const platform::BusMessage& reply = received.front();
  EXPECT_EQ(reply.dataKind, kToolReplyBlockKind);
  ASSERT_EQ(reply.data.size(), kToolReplySize);
  // Rows in selector order: mouse, keyboard, mouse pad, headset (cable vendor, product, family).
  const struct {
    size_t index;
    uint32_t value;
  } expected[] = {{0, 2},      {1, 3},      {2, 0},  {3, 2}, {4, 4},
                  {8, 0x320F}, {9, 0x505B}, {10, 1}, {16, 7}};
  for (const auto& e : expected) EXPECT_EQ(ValueAt(reply.data, e.index), e.value) << e.index;
  for (size_t r = 0; r < 4; ++r) EXPECT_NE(ValueAt(reply.data, 5 + 3 * r), 0u) << "row " << r;
  for (size_t i = 17; i < kToolReplySize / 4; ++i) ASSERT_EQ(ValueAt(reply.data, i), 0u) << i;
}

}  // namespace
}  // namespace velmora::app
