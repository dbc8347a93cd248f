// The library's parsers and bounded text helpers: the fake set's text, the card's usbid file,
// pw-dump listings and the value text written into the 1024-byte buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "alsa_headset_card.h"
#include "fake_endpoint_set.h"
#include "pipewire_effects.h"
#include "platform/audio_config_abi.h"
#include "property_text.h"

namespace velmora::osconf {
namespace {

// Each text either parses into render and capture lists or is refused whole; empty text and empty
// items between semicolons are accepted, while a kind without state, a non-number, a trailing
// letter in features and an unknown word are refused.
TEST(FakeEndpointSet, ParsesItemsAndRefusesMalformedOnes) {
  std::string thirtyTwoHeadsets;
  // Thirty-two headsets fill both lists to 32, the most a list takes; a 33rd endpoint, from
  // render= or headset alike, makes the whole text refused.
  for (int n = 0; n < 32; ++n) thirtyTwoHeadsets += "headset;";
  struct Row {
    std::string text;
    bool ok;
    size_t render, capture;
  } rows[] = {
      {"headset", true, 1, 1},
      {"", true, 0, 0},
      {"render=1/1,12/1;capture=2/0", true, 2, 1},
      {";;headset;;", true, 1, 1},
      {"headset;fail=MuteControl,GetAAMaxVol;features=0;nomonitor;sink=a;source=b", true, 1, 1},
      {"render=1", false, 0, 0},
      {"render=1/x", false, 0, 0},
      {"render=/1", false, 0, 0},
      {"features=12a", false, 0, 0},
      {"speakers", false, 0, 0},
      {"render=1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,"
       "1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1",
       false, 0, 0},
      // "headset" adds to the same lists, so its repeats count against the same bound.
      {thirtyTwoHeadsets, true, 32, 32},
      {thirtyTwoHeadsets + "headset", false, 0, 0},
      {"render=1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,"
       "1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1,1/1;headset",
       false, 0, 0},
  };
  for (const Row& row : rows) {
    const auto set = ParseFakeEndpointSet(row.text);
    ASSERT_EQ(set.has_value(), row.ok) << row.text;
    if (!set) continue;
    EXPECT_EQ(set->render.size(), row.render) << row.text;
    EXPECT_EQ(set->capture.size(), row.capture) << row.text;
  }
  // Beside the endpoints, fail= lists failing properties, features= sets the capture features,
  // nomonitor drops the mixer's Monitor side and sink= names the sink target; the headset's
  // capture endpoint gets id 2, after its render one.
  const auto set = ParseFakeEndpointSet("headset;fail=MuteControl;features=5;nomonitor;sink=s");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->failingProperties.count("MuteControl"), 1u);
  EXPECT_EQ(set->captureFeatures, 5);
  EXPECT_FALSE(set->mixer->Has(MixerSide::Monitor));
  EXPECT_EQ(set->sinkTarget, "s");
  EXPECT_EQ(set->capture[0].id, 2);
}

class UsbCardFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A per-process folder laid out like the sound cards' folder, removed again in TearDown.
    root_ = std::filesystem::temp_directory_path() / ("osconf-asound-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // A card folder, with a usbid file only when usbid is given.
  void Card(const std::string& name, const char* usbid) {
    std::filesystem::create_directories(root_ / name);
    if (usbid != nullptr) std::ofstream(root_ / name / "usbid") << usbid;
  }
  std::filesystem::path root_;
};

TEST_F(UsbCardFolder, FindsTheLowestCardWithTheHeadsetsUsbId) {
  Card("card0", nullptr);            // not a USB card
  Card("card1", "046d:0a44\n");      // another USB headset
  Card("card12", "0c76:1630\n");     // ours, later
  Card("card3", "0C76:1630\n");      // ours, upper-case digits
  Card("cards", "0c76:1630\n");      // not a card folder
  Card("card4", "0c76:16301630\n");  // too long a product id
  // The lowest card number wins by value, so card3 beats card12 though "card12" sorts first as
  // text; hex digits match in either case, and "cards" and card4's overlong product id are passed
  // over.
  EXPECT_EQ(FindUsbCard(root_.string(), kHeadsetVendorId, kHeadsetProductId), 3);
  EXPECT_EQ(FindUsbCard(root_.string(), 0x1234, 0x5678), std::nullopt);
  // A missing folder is no match rather than an error.
  EXPECT_EQ(FindUsbCard((root_ / "absent").string(), kHeadsetVendorId, kHeadsetProductId),
            std::nullopt);
}

TEST(PipeWireListing, FindsTheCardsNodeOfTheWantedClass) {
  const char* dump = R"([
    {"id": 30, "type": "PipeWire:Interface:Node", "info": {"props": {
      "node.name": "alsa_input.usb-headset", "media.class": "Audio/Source", "alsa.card": 2}}},
    {"id": 31, "type": "PipeWire:Interface:Node", "info": {"props": {
      "node.name": "alsa_output.other", "media.class": "Audio/Sink", "api.alsa.pcm.card": "1"}}},
    {"id": 32, "type": "PipeWire:Interface:Node", "info": {"props": {
      "node.name": "alsa_output.usb-headset", "media.class": "Audio/Sink",
      "api.alsa.pcm.card": "2"}}},
    {"id": 33, "type": "PipeWire:Interface:Link", "info": null}
  ])";
  // A listing nested far deeper than any real one is refused, not followed to the stack's end.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // FindCardNode takes the card from a numeric "alsa.card" or a text "api.alsa.pcm.card" and needs
  // the media class to match too; non-node entries, cut-off text and the 100000-deep nesting all
  // give an empty name.
  struct Row {
    std::string text;
    int card;
    const char* mediaClass;
    const char* node;
  } rows[] = {
      {dump, 2, "Audio/Sink", "alsa_output.usb-headset"},
      {dump, 2, "Audio/Source", "alsa_input.usb-headset"},
      {dump, 5, "Audio/Sink", ""},
      {"{}", 2, "Audio/Sink", ""},
      {"[1, \"x\", {\"info\": 3}]", 2, "Audio/Sink", ""},
      {"[{", 2, "Audio/Sink", ""},
      {deep, 2, "Audio/Sink", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FindCardNode(row.text, row.card, row.mediaClass), row.node) << row.text;
  }
}

TEST(ValueText, IsCutSoItsTerminatorFitsTheBuffer) {
  std::unique_ptr<char16_t[]> buffer(new char16_t[platform::kOsConfBufferBytes / 2]);
  // The buffer holds kOsConfBufferBytes / 2 units, so 5000 digits are cut to one unit fewer and
  // the last unit stays the terminator.
  WriteValueText(buffer.get(), std::string(5000, '7'));
  EXPECT_EQ(std::u16string(buffer.get()).size(), platform::kOsConfBufferBytes / 2 - 1u);
  WriteValueText(buffer.get(), "131072,0");
  EXPECT_EQ(std::u16string(buffer.get()), u"131072,0");
  // 0.37f prints as "0.37" rather than its longer exact decimal value.
  EXPECT_EQ(FormatLevel(0.37f), "0.37");
  EXPECT_EQ(FormatLevel(-12.5), "-12.5");
}

TEST(ChainConfig, NamesTheTargetsOnlyWithSafeCharacters) {
  const EqBands bands{7, 11, 2, -3, -1, 4, 9, 12, 9, 5};
  // Characters outside the allowed set are dropped from the target name, not escaped: the quote,
  // spaces and brace go, leaving "alsa_output.usbevil".
  const std::string eq = EqualiserChainConfig(bands, "alsa_output.usb\" } evil");
  EXPECT_NE(eq.find("target.object = \"alsa_output.usbevil\""), std::string::npos);
  // The tenth band is the 16000 Hz peaking filter with Q 1.41, and takes bands[9], 5, as its gain.
  EXPECT_NE(eq.find("name = band10 label = bq_peaking control = { \"Freq\" = 16000 \"Q\" = 1.41 "
                    "\"Gain\" = 5 }"),
            std::string::npos);
  // Preset 1 sets a pitch coefficient of 1.5; an empty target leaves out target.object altogether.
  const std::string voice = VoiceChainConfig(1, "");
  EXPECT_NE(voice.find("\"Pitch co-efficient\" = 1.5"), std::string::npos);
  EXPECT_EQ(voice.find("target.object"), std::string::npos);
}

}  // namespace
}  // namespace velmora::osconf
