// The audio library's calling contract, through dlopen as the program uses it, against the
// fake endpoint set.
#include "platform/audio_config_library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>

namespace velmora::platform {
namespace {

// A value or channel buffer of exactly the contract's size on the heap, so that an overrun is
// caught by the address sanitizer.
struct Buffer {
  // The trailing () zero-fills the buffer, so a call that writes nothing leaves Text() empty and
  // Ascii() "".
  std::unique_ptr<unsigned char[]> bytes{new unsigned char[kOsConfBufferBytes]()};
  // Tests pass &address, so the library gets a pointer to this pointer and writes through it into
  // bytes.
  void* address = bytes.get();

  // Reads UTF-16 units up to the first zero unit, which the zero fill supplies after any shorter
  // value.
  std::u16string Text() const {
    return std::u16string(reinterpret_cast<const char16_t*>(bytes.get()));
  }
  // Keeps only the low byte of each unit, which is exact for ASCII values such as "0.37" or "-7".
  std::string Ascii() const {
    std::string text;
    for (char16_t c : Text()) text.push_back(static_cast<char>(c));
    return text;
  }
  // Clears the whole buffer before copying the value's raw bytes, so everything past sizeof value
  // is zero; Put<int32_t>(-1) fills the first four bytes only.
  template <typename T>
  void Put(T value) {
    std::memset(bytes.get(), 0, kOsConfBufferBytes);
    std::memcpy(bytes.get(), &value, sizeof value);
  }
};

// Widens each char to one char16_t unit, so only ASCII names come out right.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Tests on this fixture call Use first; Read and Write then turn ASCII names and plain values into
// the buffers PropertyControl takes.
class AudioLibraryContract : public ::testing::Test {
 protected:
  // The fake set goes into the environment before Load and Init, since Init is what reads it:
  // AnUnreadableFakeSet shows Init refusing a bad set.
  void Use(const char* fakeSet) {
    setenv(kOsConfFakeVariable, fakeSet, 1);
    // No PipeWire for these tests: the effects are only kept.
    unsetenv("PIPEWIRE_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    // A failing ASSERT here returns only from Use; the test body still runs after it, with the
    // failure recorded.
    ASSERT_TRUE(library_.Load(VELMORA_OSCONF_LIBRARY)) << library_.Problem();
    ASSERT_EQ(library_.Init(), kOsConfOk);
    ASSERT_EQ(library_.CreateDeviceList(), kOsConfOk);
  }
  // On a failed lookup the expectation is recorded and the all-zero record comes back, which later
  // reads answer with kOsConfNoEndpoint.
  OsConfEndpoint Endpoint(int32_t flow, int32_t index) {
    OsConfEndpoint record{};
    EXPECT_EQ(library_.GetDeviceById(flow, index, &record), kOsConfOk);
    return record;
  }
  // A channel of -2 means no channel, and nullptr goes in the channel slot; any other number, -1
  // included, is written into its own buffer and passed.
  int32_t Read(const OsConfEndpoint& endpoint, const std::string& name, std::string* text,
               int32_t channel = -2) {
    Buffer value;
    Buffer channelBuffer;
    channelBuffer.Put<int32_t>(channel);
    const std::u16string wide = Wide(name);
    const int32_t result =
        library_.PropertyControl(endpoint, wide.c_str(), &value.address,
                                 channel == -2 ? nullptr : &channelBuffer.address, kOsConfRead);
    *text = value.Ascii();
    return result;
  }
  // T sets the bytes written: Write(…, 0.37f) stores a four-byte float, Write<int32_t>(…, 1) a
  // four-byte integer.
  template <typename T>
  int32_t Write(const OsConfEndpoint& endpoint, const std::string& name, T data,
                int32_t channel = -2) {
    Buffer value;
    value.Put(data);
    Buffer channelBuffer;
    channelBuffer.Put<int32_t>(channel);
    const std::u16string wide = Wide(name);
    return library_.PropertyControl(endpoint, wide.c_str(), &value.address,
                                    channel == -2 ? nullptr : &channelBuffer.address, kOsConfWrite);
  }

  AudioConfigLibrary library_;
};

// Loading the full library resolves every entry point, so none is reported missing and Problem()
// stays empty.
TEST(AudioLibraryLoader, FindsAllElevenEntryPoints) {
  AudioConfigLibrary library;
  ASSERT_TRUE(library.Load(VELMORA_OSCONF_LIBRARY)) << library.Problem();
  EXPECT_TRUE(library.MissingEntries().empty());
  EXPECT_EQ(library.Problem(), "");
}

TEST(AudioLibraryLoader, MissingLibraryOrEntryPointsAnswerMissingWithoutCalling) {
  AudioConfigLibrary absent;
  EXPECT_FALSE(absent.Load("/nonexistent/SDK/linux/libosConfLib.so"));
  EXPECT_NE(absent.Problem(), "");
  // count starts at 7 so the test can see that a missing entry point leaves the out argument
  // untouched.
  int32_t count = 7;
  EXPECT_EQ(absent.Init(), kOsConfMissing);
  EXPECT_EQ(absent.GetDeviceCount(kOsConfRenderFlow, &count), kOsConfMissing);
  EXPECT_EQ(count, 7);

  // The partial library exports only ConfLibInit and GetDeviceCount; the other nine entries stay
  // unresolved, yet Load still succeeds and the problem text names them, PropertyControl among
  // them.
  AudioConfigLibrary partial;
  ASSERT_TRUE(partial.Load(VELMORA_OSCONF_PARTIAL));
  EXPECT_EQ(partial.MissingEntries().size(), 9u);
  EXPECT_NE(partial.Problem().find("PropertyControl"), std::string::npos);
  EXPECT_EQ(partial.Init(), kOsConfOk);
  EXPECT_EQ(partial.GetDeviceCount(kOsConfRenderFlow, &count), kOsConfOk);
  // 1 is the count the partial library's GetDeviceCount writes.
  EXPECT_EQ(count, 1);
  OsConfEndpoint record{};
  // GetDeviceById is not among the two exports, so it answers kOsConfMissing without a call.
  EXPECT_EQ(partial.GetDeviceById(kOsConfRenderFlow, 0, &record), kOsConfMissing);
  void* value = nullptr;
  EXPECT_EQ(partial.PropertyControl(record, u"MuteControl", &value, nullptr, kOsConfRead),
            kOsConfMissing);
}

TEST_F(AudioLibraryContract, ListsTheFakeEndpointsInOrderWithTheirKindsAndStates) {
  // Each render or capture item is kind/state, and ids run across both lists in order: render
  // 12/1, 1/4, 1/1 become ids 1 to 3, capture 3/1, 2/4 ids 4 and 5, as the rows check with flow 0
  // for render and 1 for capture.
  Use("render=12/1,1/4,1/1;capture=3/1,2/4");
  int32_t renderCount = 0, captureCount = 0;
  ASSERT_EQ(library_.GetDeviceCount(kOsConfRenderFlow, &renderCount), kOsConfOk);
  ASSERT_EQ(library_.GetDeviceCount(kOsConfCaptureFlow, &captureCount), kOsConfOk);
  EXPECT_EQ(renderCount, 3);
  EXPECT_EQ(captureCount, 2);
  struct Row {
    int32_t flow, index, id, kind, state;
  } rows[] = {{0, 0, 1, 12, 1}, {0, 1, 2, 1, 4}, {0, 2, 3, 1, 1}, {1, 0, 4, 3, 1}, {1, 1, 5, 2, 4}};
  for (const Row& row : rows) {
    const OsConfEndpoint e = Endpoint(row.flow, row.index);
    EXPECT_EQ(e.id, row.id) << row.flow << "/" << row.index;
    EXPECT_EQ(e.kind, row.kind) << row.flow << "/" << row.index;
    EXPECT_EQ(e.state, row.state) << row.flow << "/" << row.index;
  }
  OsConfEndpoint record{};
  // An index past either end of a list answers kOsConfNoEndpoint, while flow 2, which is neither
  // list, and a null count pointer are bad arguments.
  EXPECT_EQ(library_.GetDeviceById(kOsConfRenderFlow, 3, &record), kOsConfNoEndpoint);
  EXPECT_EQ(library_.GetDeviceById(kOsConfCaptureFlow, -1, &record), kOsConfNoEndpoint);
  EXPECT_EQ(library_.GetDeviceById(2, 0, &record), kOsConfBadArgument);
  EXPECT_EQ(library_.GetDeviceCount(kOsConfRenderFlow, nullptr), kOsConfBadArgument);
}

TEST_F(AudioLibraryContract, ReadsTheFakeHeadsetsFirstState) {
  // "headset" gives one render and one capture endpoint; the rows hold their starting values.
  Use("headset");
  const OsConfEndpoint render = Endpoint(kOsConfRenderFlow, 0);
  const OsConfEndpoint capture = Endpoint(kOsConfCaptureFlow, 0);
  // Channel -2 sends no channel buffer, -1 and 0 send that channel; EQ_Slider10 is known on render
  // but EQ_Slider11 is not, EQ_Slider1 and MuteControl are unknown on the other side, and channel
  // 2 of AAVolumeScalarControl is a device error.
  struct Row {
    bool onCapture;
    const char* name;
    int32_t channel;
    int32_t result;
    const char* text;
  } rows[] = {
      {true, "GetSupportFeature", -2, kOsConfOk, "131072,0,0,0,0,0,0"},
      {false, "GetSupportFeature", -2, kOsConfOk, "0,0,0,0,0,0,0"},
      {true, "GetMaxVol", -2, kOsConfOk, "10"},
      {true, "GetMinVol", -2, kOsConfOk, "-40"},
      {true, "VolumeScalarControl", -1, kOsConfOk, "0.75"},
      {true, "VolumeControl", -1, kOsConfOk, "-2.5"},
      {true, "MuteControl", -2, kOsConfOk, "0"},
      {true, "GetAAMaxVol", -2, kOsConfOk, "10"},
      {true, "AAVolumeScalarControl", 0, kOsConfOk, "0.5"},
      {true, "AAMuteControl", -2, kOsConfOk, "1"},
      {true, "Enable_MAGICVOICE", -2, kOsConfOk, "0"},
      {true, "MagicVoice_Selection", -2, kOsConfOk, "0"},
      {false, "Enable_EQ_GFX", -2, kOsConfOk, "0"},
      {false, "EQ_Slider10", -2, kOsConfOk, "0"},
      {false, "EQ_Slider11", -2, kOsConfUnknownProperty, ""},
      {false, "MuteControl", -2, kOsConfUnknownProperty, ""},
      {true, "EQ_Slider1", -2, kOsConfUnknownProperty, ""},
      {true, "AAVolumeScalarControl", 2, kOsConfDeviceError, ""},
      {false, "FilterChainActive", -2, kOsConfOk, "0"},
  };
  for (const Row& row : rows) {
    std::string text;
    EXPECT_EQ(Read(row.onCapture ? capture : render, row.name, &text, row.channel), row.result)
        << row.name;
    // Text is compared only for kOsConfOk rows; error rows check the result alone.
    if (row.result == kOsConfOk) {
      EXPECT_EQ(text, row.text) << row.name;
    }
  }
}

TEST_F(AudioLibraryContract, WritesChangeWhatLaterReadsAnswer) {
  // "render=1/1" appends a second render endpoint to the headset's, which the last check reads.
  Use("headset;render=1/1");
  const OsConfEndpoint render = Endpoint(kOsConfRenderFlow, 0);
  const OsConfEndpoint capture = Endpoint(kOsConfCaptureFlow, 0);
  std::string text;
  ASSERT_EQ(Write(capture, "VolumeScalarControl", 0.37f, -1), kOsConfOk);
  ASSERT_EQ(Read(capture, "VolumeScalarControl", &text, -1), kOsConfOk);
  EXPECT_EQ(text, "0.37");
  ASSERT_EQ(Write(capture, "AAVolumeScalarControl", 0.2f, 0), kOsConfOk);
  ASSERT_EQ(Read(capture, "AAVolumeScalarControl", &text, 0), kOsConfOk);
  EXPECT_EQ(text, "0.2");
  ASSERT_EQ(Read(capture, "AAVolumeScalarControl", &text, 1), kOsConfOk);
  EXPECT_EQ(text, "0.5");  // channel 1 kept its level
  // Writing 0 dB reads back as a scalar of 0.8, that is 40 / 50: 0 dB lies 40 dB above the −40 dB
  // minimum of the 50 dB span up to 10.
  ASSERT_EQ(Write(capture, "VolumeControl", 0.0f, -1), kOsConfOk);
  ASSERT_EQ(Read(capture, "VolumeScalarControl", &text, -1), kOsConfOk);
  EXPECT_EQ(text, "0.8");  // 0 dB on the fake card's −40…10 dB range
  ASSERT_EQ(Write<int32_t>(capture, "MuteControl", 1), kOsConfOk);
  ASSERT_EQ(Read(capture, "MuteControl", &text), kOsConfOk);
  EXPECT_EQ(text, "1");
  ASSERT_EQ(Write<int32_t>(render, "EQ_Slider4", -7), kOsConfOk);
  ASSERT_EQ(Read(render, "EQ_Slider4", &text), kOsConfOk);
  EXPECT_EQ(text, "-7");
  // 90 is beyond the band range and reads back as 24, the top it is held to.
  ASSERT_EQ(Write<int32_t>(render, "EQ_Slider5", 90), kOsConfOk);
  ASSERT_EQ(Read(render, "EQ_Slider5", &text), kOsConfOk);
  EXPECT_EQ(text, "24");  // clamped to the chain's band range
  ASSERT_EQ(Write<int32_t>(capture, "MagicVoice_Selection", 2), kOsConfOk);
  // An out-of-range selection is refused and does not replace the 2 stored before it.
  EXPECT_EQ(Write<int32_t>(capture, "MagicVoice_Selection", 4), kOsConfBadArgument);
  ASSERT_EQ(Read(capture, "MagicVoice_Selection", &text), kOsConfOk);
  EXPECT_EQ(text, "2");
  ASSERT_EQ(Write<int32_t>(render, "RFX_ROOMSIZE", 3), kOsConfOk);
  ASSERT_EQ(Read(render, "RFX_ROOMSIZE", &text), kOsConfOk);
  EXPECT_EQ(text, "3");
  // The second render endpoint is the same card: it sees the first one's band.
  ASSERT_EQ(Read(Endpoint(kOsConfRenderFlow, 1), "EQ_Slider4", &text), kOsConfOk);
  EXPECT_EQ(text, "-7");
}

TEST_F(AudioLibraryContract, FailingAndMissingControlsAnswerAnErrorAndLeaveTheBufferAlone) {
  // fail= makes MuteControl fail on both read and write; with nomonitor, GetAAMaxVol, which the
  // plain headset answers with 10, is unsupported; features=0 zeroes the capture features.
  Use("headset;nomonitor;fail=MuteControl;features=0");
  const OsConfEndpoint capture = Endpoint(kOsConfCaptureFlow, 0);
  std::string text;
  EXPECT_EQ(Read(capture, "MuteControl", &text), kOsConfDeviceError);
  // The failed read left the zeroed buffer untouched, so the text is empty.
  EXPECT_EQ(text, "");
  EXPECT_EQ(Write<int32_t>(capture, "MuteControl", 1), kOsConfDeviceError);
  EXPECT_EQ(Read(capture, "GetAAMaxVol", &text), kOsConfUnsupported);
  ASSERT_EQ(Read(capture, "GetSupportFeature", &text), kOsConfOk);
  EXPECT_EQ(text, "0,0,0,0,0,0,0");
  // A record the library never listed, like the all-zero one, is answered with kOsConfNoEndpoint.
  OsConfEndpoint stranger{99, 1, 0, 1};
  EXPECT_EQ(Read(stranger, "MuteControl", &text), kOsConfNoEndpoint);
  EXPECT_EQ(Read(OsConfEndpoint{}, "MuteControl", &text), kOsConfNoEndpoint);
}

TEST_F(AudioLibraryContract, RefusesBadArgumentsWithoutReadingPastTheirBounds) {
  Use("headset");
  const OsConfEndpoint capture = Endpoint(kOsConfCaptureFlow, 0);
  // A name with no terminator inside the bound: exactly bound + 1 units on the heap.
  const size_t units = kOsConfMaxNameUnits + 1;
  // Heap memory of exactly that size, so reading one unit past it in search of a terminator is
  // caught by the address sanitizer.
  std::unique_ptr<char16_t[]> endless(new char16_t[units]);
  for (size_t i = 0; i < units; ++i) endless[i] = u'A';
  Buffer value;
  EXPECT_EQ(library_.PropertyControl(capture, endless.get(), &value.address, nullptr, kOsConfRead),
            kOsConfBadArgument);
  // Also refused: no name, no value pointer, a value pointer that points to null, operation 2, and
  // a name holding a non-ASCII unit.
  EXPECT_EQ(library_.PropertyControl(capture, nullptr, &value.address, nullptr, kOsConfRead),
            kOsConfBadArgument);
  EXPECT_EQ(library_.PropertyControl(capture, u"MuteControl", nullptr, nullptr, kOsConfRead),
            kOsConfBadArgument);
  void* none = nullptr;
  EXPECT_EQ(library_.PropertyControl(capture, u"MuteControl", &none, nullptr, kOsConfRead),
            kOsConfBadArgument);
  EXPECT_EQ(library_.PropertyControl(capture, u"MuteControl", &value.address, nullptr, 2),
            kOsConfBadArgument);
  EXPECT_EQ(library_.PropertyControl(capture, u"Mute\u00e9", &value.address, nullptr, kOsConfRead),
            kOsConfBadArgument);
}

TEST_F(AudioLibraryContract, AnUnreadableFakeSetLeavesNoEndpoints) {
  // "render=1" lacks its /state part; Use is bypassed so Init's refusal can be checked, and
  // CreateDeviceList still succeeds with empty lists.
  setenv(kOsConfFakeVariable, "render=1", 1);
  ASSERT_TRUE(library_.Load(VELMORA_OSCONF_LIBRARY));
  EXPECT_EQ(library_.Init(), kOsConfBadArgument);
  ASSERT_EQ(library_.CreateDeviceList(), kOsConfOk);
  int32_t count = -1;
  ASSERT_EQ(library_.GetDeviceCount(kOsConfRenderFlow, &count), kOsConfOk);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace velmora::platform
