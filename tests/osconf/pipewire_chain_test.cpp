// The equaliser and voice-changer chains on a real PipeWire daemon that the test starts in a
// private runtime folder with a null sink; pw-dump shows the chains' nodes and controls.
#include <gtest/gtest.h>

#include <cstring>

#include "conf_library.h"
#include "fake_endpoint_set.h"
#include "pipewire_daemon.h"
#include "pipewire_effects.h"

namespace velmora::osconf {
namespace {

using platform::kOsConfOk;
using testing::NodeParams;
using testing::ShowsParam;

// SetUp skips the test when no daemon starts, then hands the library a parsed headset set and
// effects, both aimed at the daemon's null sink.
class PipeWireChain : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = daemon_.Start(); !why.empty()) GTEST_SKIP() << why;
    auto set = ParseFakeEndpointSet("headset;sink=velmora_test_sink");
    ASSERT_TRUE(set);
    library_.UseForTest(std::move(*set), MakeSoundEffects("velmora_test_sink", ""));
  }
  // The chains end before the daemon does.
  void TearDown() override { library_.UseForTest(EndpointSet{}, nullptr); }
  // The integer's bytes start a zeroed buffer; the endpoint record carries only the id the fake
  // set gave, 1 for render and 2 for capture.
  int32_t Write(int32_t id, const char16_t* name, int32_t data) {
    unsigned char bytes[platform::kOsConfBufferBytes] = {};
    std::memcpy(bytes, &data, sizeof data);
    void* value = bytes;
    return library_.PropertyControl(OsConfEndpoint{id, 0, 0, 0}, name, &value, nullptr,
                                    platform::kOsConfWrite);
  }

  // Declared before library_, so it is destroyed after it; TearDown also ends the library's chains
  // first.
  testing::PrivatePipeWireDaemon daemon_;
  ConfLibrary library_;
};

TEST_F(PipeWireChain, TheEqualiserChainCarriesTheBandsAndFollowsAChange) {
  constexpr int32_t kRender = 1;
  // The band is set before the chain exists; enabling then starts it with band 3 at 6, and band 10
  // shows its fixed 16000 Hz.
  ASSERT_EQ(Write(kRender, u"EQ_Slider3", 6), kOsConfOk);
  ASSERT_EQ(Write(kRender, u"Enable_EQ_GFX", 1), kOsConfOk);
  EXPECT_TRUE(ShowsParam(kEqualiserNode, "band3:Gain", 6));
  EXPECT_TRUE(ShowsParam(kEqualiserNode, "band10:Freq", 16000));
  ASSERT_EQ(Write(kRender, u"EQ_Slider3", -4), kOsConfOk);  // the running chain follows
  EXPECT_TRUE(ShowsParam(kEqualiserNode, "band3:Gain", -4));
  // Disabling removes the node, so pw-dump lists no params for it.
  ASSERT_EQ(Write(kRender, u"Enable_EQ_GFX", 0), kOsConfOk);
  EXPECT_TRUE(NodeParams(kEqualiserNode).empty());
}

TEST_F(PipeWireChain, TheVoiceChainShiftsThePitchOfThePreset) {
  if (!std::filesystem::exists("/usr/lib/ladspa/pitch_scale_1193.so")) {
    GTEST_SKIP() << "the pitch-shifting LADSPA plugin (swh-plugins) is not installed";
  }
  constexpr int32_t kCapture = 2;
  // Presets map to pitch coefficients, 1 to 1.5 and 3 to 0.55, and the running chain follows a
  // change of preset.
  ASSERT_EQ(Write(kCapture, u"MagicVoice_Selection", 1), kOsConfOk);
  ASSERT_EQ(Write(kCapture, u"Enable_MAGICVOICE", 1), kOsConfOk);
  EXPECT_TRUE(ShowsParam(kVoiceNode, "pitch:Pitch co-efficient", 1.5));
  ASSERT_EQ(Write(kCapture, u"MagicVoice_Selection", 3), kOsConfOk);
  EXPECT_TRUE(ShowsParam(kVoiceNode, "pitch:Pitch co-efficient", 0.55));
}

// Values set while PipeWire is away are kept; once it runs, the next device list starts the
// chain with them, playing into the headset's sink.
TEST(PipeWireChainLater, StartsWithTheKeptValuesWhenPipeWireAppears) {
  // Both variables are set before Init, so the library starts with the headset set and no PipeWire
  // to reach.
  setenv(platform::kOsConfFakeVariable, "headset;sink=velmora_test_sink", 1);
  setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
  ConfLibrary library;
  ASSERT_EQ(library.Init(), kOsConfOk);
  ASSERT_EQ(library.CreateDeviceList(), kOsConfOk);
  unsigned char bytes[platform::kOsConfBufferBytes] = {};
  void* value = bytes;
  const auto write = [&](const char16_t* name, int32_t data) {
    std::memcpy(bytes, &data, sizeof data);
    return library.PropertyControl(OsConfEndpoint{1, 0, 0, 0}, name, &value, nullptr,
                                   platform::kOsConfWrite);
  };
  // With no daemon these writes are only kept, and still answer kOsConfOk.
  ASSERT_EQ(write(u"EQ_Slider2", -8), kOsConfOk);
  ASSERT_EQ(write(u"Enable_EQ_GFX", 1), kOsConfOk);

  testing::PrivatePipeWireDaemon daemon;
  // Start points XDG_RUNTIME_DIR at the new daemon, which the next CreateDeviceList then finds.
  if (const std::string why = daemon.Start(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(library.CreateDeviceList(), kOsConfOk);
  EXPECT_TRUE(ShowsParam(kEqualiserNode, "band2:Gain", -8));
  // The chain's output node, named kEqualiserNode plus ".output", targets the sink given by sink=.
  EXPECT_EQ(testing::NodeProperty(std::string(kEqualiserNode) + ".output", "target.object"),
            "velmora_test_sink");
  // library is declared before daemon and would outlive it, so its chains are ended here while the
  // daemon still runs.
  library.UseForTest(EndpointSet{}, nullptr);
}

}  // namespace
}  // namespace velmora::osconf
