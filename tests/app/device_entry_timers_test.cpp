// The selector entry's timers on the headless loop's virtual clock: the link check and
// initialisation, light frames, power status reads, the wireless watch and the timers a
// device starts itself.
#include <gtest/gtest.h>

#include "platform/debug_output.h"
#include "selector_fixture.h"

namespace velmora::app {
namespace {

using testing::SelectorWindow;
using testing::SentMessage;
using Times = std::vector<uint64_t>;

TEST(DeviceEntryTimers, AWiredDeviceIsInitialisedThenSendsFramesAndReadsItsPower) {
  struct Case {
    bool settingsRead;
    Times powerReads;
  };
  for (const Case& c : {Case{true, {550, 5550}}, Case{false, {}}}) {
    SCOPED_TRACE(c.settingsRead);
    SelectorWindow window;
    CDeviceOptionUI* entry = window.AddEntry();
    ASSERT_NE(entry, nullptr);
    testing::RecordingDevice& device = window.DeviceOf(0);
    device.Connect(false);
    window.entryHost.settingsRead = c.settingsRead;

    entry->StartDevicePolling();
    window.host.Loop().AdvanceBy(520);
    EXPECT_EQ(device.TimesOf("Initialise"), Times{500});
    EXPECT_EQ(device.TimesOf("SendLightFrame"), (Times{505, 510, 515, 520}));
    window.host.Loop().AdvanceBy(5040);
    EXPECT_EQ(device.TimesOf("ReadPowerStatus"), c.powerReads);
    EXPECT_TRUE(device.TimesOf("IsReceiverLinked").empty());
    EXPECT_TRUE(window.entryHost.sent.empty());

    // The frame due next is the last one once the device is gone.
    const size_t frames = device.TimesOf("SendLightFrame").size();
    device.Disconnect();
    window.host.Loop().AdvanceBy(100);
    EXPECT_EQ(device.TimesOf("SendLightFrame").size(), frames + 1);
  }
}

// A device with a frame thread streams from it on its cable: the entry's timer then paints the
// picture only. Through the receiver the timer sends the frames as before.
TEST(DeviceEntryTimers, OnItsCableADeviceWithAFrameThreadStreamsFromIt) {
  for (const bool wireless : {false, true}) {
    SCOPED_TRACE(wireless);
    SelectorWindow window;
    CDeviceOptionUI* entry = window.AddEntry(wireless ? 2 : 1, 0);
    ASSERT_NE(entry, nullptr);
    testing::RecordingDevice& device = window.DeviceOf(0);
    device.SetFrameThreadEnabled(true);
    device.Connect(wireless);

    entry->StartDevicePolling();
    window.host.Loop().AdvanceBy(1020);
    EXPECT_EQ(device.TimesOf("Initialise"), Times{500});
    EXPECT_EQ(device.IsFrameThreadStreaming(), !wireless);
    EXPECT_EQ(device.TimesOf("SendLightFrame"), wireless ? (Times{505, 1005}) : Times{});
    device.Disconnect();
    device.StopFrameThread();
  }
}

TEST(DeviceEntryTimers, AWirelessDeviceOutOfReachIsHiddenAndCheckedAgainUntilItAnswers) {
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry(2, 0);
  ASSERT_NE(entry, nullptr);
  testing::RecordingDevice& device = window.DeviceOf(0);
  device.Connect(true);
  device.linked = false;

  entry->StartDevicePolling();
  window.host.Loop().AdvanceBy(500);
  EXPECT_EQ(window.entryHost.sent, (std::vector<SentMessage>{{kWirelessStateMessage, 0, 0}}));
  EXPECT_FALSE(entry->IsEntryVisible());
  EXPECT_TRUE(window.Find(kNoDeviceNoticeName)->IsVisible());
  window.host.Loop().AdvanceBy(3000);
  EXPECT_EQ(device.TimesOf("IsReceiverLinked"), (Times{500, 3500}));
  EXPECT_EQ(window.entryHost.sent.size(), 1u);  // hidden already: nothing more to say
  EXPECT_TRUE(device.TimesOf("Initialise").empty());

  device.linked = true;
  window.host.Loop().AdvanceBy(7100);
  EXPECT_EQ(window.entryHost.sent.back(), (SentMessage{kWirelessStateMessage, 0, 1}));
  EXPECT_TRUE(entry->IsEntryVisible());
  EXPECT_TRUE(entry->IsEntrySelected());  // the only device there is
  EXPECT_EQ(device.TimesOf("Initialise"), Times{6500});
  // Through the receiver a frame goes every 500 ms after the first.
  EXPECT_EQ(device.TimesOf("SendLightFrame"),
            (Times{6505, 7005, 7505, 8005, 8505, 9005, 9505, 10005, 10505}));
}

TEST(DeviceEntryTimers, TheWirelessWatchFollowsTheLinkBothWays) {
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry(2, 0);
  ASSERT_NE(entry, nullptr);
  testing::RecordingDevice& device = window.DeviceOf(0);
  device.Connect(true);
  platform::DebugCapture log;

  entry->StartDevicePolling();
  window.host.Loop().AdvanceBy(2500);  // link check at 500, first watch at 2500
  EXPECT_EQ(window.entryHost.sent, (std::vector<SentMessage>{{kWirelessStateMessage, 0, 1}}));
  EXPECT_TRUE(entry->IsEntryVisible());

  device.linked = false;
  window.host.Loop().AdvanceBy(3000);
  EXPECT_EQ(window.entryHost.sent.back(), (SentMessage{kWirelessStateMessage, 0, 0}));
  EXPECT_FALSE(entry->IsEntryVisible());
  EXPECT_TRUE(log.Contains("2.4gcesvdfherhue"));
  EXPECT_TRUE(log.Contains("2.4gcesvdfherhue 1"));

  device.linked = true;
  window.host.Loop().AdvanceBy(3000);
  EXPECT_EQ(window.entryHost.sent.back(), (SentMessage{kWirelessStateMessage, 0, 1}));
  EXPECT_TRUE(entry->IsEntryVisible());
  EXPECT_EQ(device.TimesOf("ReadPowerStatus"), (Times{550, 5550, 8500}));
  EXPECT_TRUE(log.Contains("2.4gcesvdfherhue  12312423 123342341"));
  EXPECT_EQ(window.entryHost.sent.size(), 3u);
  EXPECT_EQ(device.TimesOf("IsReceiverLinked"), (Times{500, 2500, 5500, 8500}));
}

TEST(DeviceEntryTimers, TimersTheDeviceStartsRunOnceAndUnknownOnesAreRefused) {
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry();
  ASSERT_NE(entry, nullptr);
  testing::RecordingDevice& device = window.DeviceOf(0);
  device.Connect(false);
  platform::DebugCapture log;

  device.RequestEntryTimer(kResynchroniseTimer, 50);
  device.RequestEntryTimer(kReservedTimer1, 10);
  device.RequestEntryTimer(kReservedTimer2, 10);
  device.RequestEntryTimer(4242, 10);
  device.RequestEntryTimer(kWirelessWatchTimer, 20);  // a wired device: logged, not repeated
  window.host.Loop().AdvanceBy(1000);

  EXPECT_EQ(device.TimesOf("Resynchronise"), Times{50});
  EXPECT_TRUE(device.TimesOf("IsReceiverLinked").empty());
  EXPECT_EQ(log.Count("2.4gcesvdfherhue  12312423"), 1u);
  EXPECT_EQ(window.host.Loop().TimerCount(), 0u);
  EXPECT_EQ(device.calls.size(), 1u);
}

}  // namespace
}  // namespace velmora::app
