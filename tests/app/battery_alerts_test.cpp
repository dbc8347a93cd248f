// Battery notifications: when a series of readings calls for one, and what the notice says.
#include "app/battery/battery_alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/battery/battery_notifier.h"

namespace velmora::app {
namespace {

// One reading fed to BatteryAlerts::Update, with the alert it must return.
struct Reading {
  int percent;
  bool charging;
  BatteryAlert expected;
};

// Short names keep the expected values lined up in the case table.
constexpr BatteryAlert N = BatteryAlert::None, L = BatteryAlert::Low, C = BatteryAlert::Critical;

TEST(BatteryAlerts, OnceBelowEachThresholdUntilChargedAboveIt) {
  struct Case {
    const char* name;
    std::vector<Reading> readings;
  };
  // The table pins the rules down. Low fires once a reading falls below 20 and Critical below 5,
  // each only once, and a fall past both gives only Critical. An alert rearms only after a
  // charging reading above its threshold, where exactly 20 does not count. Readings while charging
  // never alert, and values outside 0 to 100 neither alert nor rearm.
  const Case cases[] = {
      {"draining",
       {{50, false, N},
        {20, false, N},
        {19, false, L},
        {10, false, N},
        {5, false, N},
        {4, false, C},
        {1, false, N},
        {0, false, N}}},
      {"wobbling around 20 % without a charger",
       {{21, false, N},
        {19, false, L},
        {21, false, N},
        {19, false, N},
        {25, false, N},
        {18, false, N}}},
      {"charged above 20 % alerts again",
       {{19, false, L}, {19, true, N}, {40, true, N}, {40, false, N}, {19, false, L}}},
      {"charged but taken off below the threshold stays quiet",
       {{19, false, L}, {15, true, N}, {19, true, N}, {20, false, N}, {18, false, N}}},
      {"charged to exactly the threshold is not above it",
       {{19, false, L}, {20, true, N}, {20, false, N}, {19, false, N}}},
      {"a fall past both thresholds gives the critical one only",
       {{30, false, N}, {3, false, C}, {2, false, N}, {15, false, N}}},
      {"after critical, charging to 10 % rearms 5 % but not 20 %",
       {{4, false, C}, {10, true, N}, {10, false, N}, {15, false, N}, {4, false, C}}},
      {"nothing while charging, the alert comes once it is unplugged",
       {{10, true, N}, {8, true, N}, {8, false, L}}},
      {"the first reading may already be low", {{12, false, L}}},
      {"readings outside 0-100 change nothing",
       {{-1, false, N},
        {101, false, N},
        {19, false, L},
        {-1, true, N},
        {30, false, N},
        {18, false, N}}},
  };
  for (const Case& c : cases) {
    // A fresh BatteryAlerts per case, so no case inherits another's armed state.
    BatteryAlerts alerts;
    for (size_t i = 0; i < c.readings.size(); ++i) {
      const Reading& r = c.readings[i];
      EXPECT_EQ(alerts.Update(r.percent, r.charging), r.expected)
          << c.name << ", reading " << i << " (" << r.percent << " %)";
    }
  }
}

// Language lookup for the notifier: each known key maps to a printf-style text with one %d, and
// any other key gets a text with other conversions.
std::string English(std::string_view key) {
  if (key == "battery_low_title_text") return "Mouse battery low";
  if (key == "battery_low_body_text") return "%d %% left.";
  if (key == "battery_critical_title_text") return "Mouse battery almost empty";
  if (key == "battery_critical_body_text") return "%d %% left, soon off.";
  return "%s %d %n";  // a broken translation
}

TEST(BatteryNotifier, SendsOneNoticePerAlertPerDeviceWithTheLevelInIt) {
  std::vector<platform::DesktopNotice> sent;
  BatteryNotifier notifier(English,
                           [&sent](const platform::DesktopNotice& n) { sent.push_back(n); });
  // Expected: mouse-a at 19 and mouse-b at 19 each alert, mouse-a at 18 is silent, and mouse-a at
  // 4 is critical, so sent[1] is mouse-b's notice.
  notifier.OnReading("mouse-a", 19, false);
  notifier.OnReading("mouse-b", 19, false);  // another mouse alerts of its own
  notifier.OnReading("mouse-a", 18, false);
  notifier.OnReading("mouse-a", 4, false);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].summary, "Mouse battery low");
  EXPECT_EQ(sent[0].body, "19 % left.");
  EXPECT_FALSE(sent[0].urgent);
  EXPECT_EQ(sent[2].summary, "Mouse battery almost empty");
  EXPECT_EQ(sent[2].body, "4 % left, soon off.");
  EXPECT_TRUE(sent[2].urgent);
  notifier.Forget("mouse-a");  // unplugged and back: a fresh start
  // Once its state is forgotten, mouse-a alerts again at 4 %, which makes a fourth notice.
  notifier.OnReading("mouse-a", 4, false);
  EXPECT_EQ(sent.size(), 4u);
}

TEST(BatteryNotifier, ABrokenFormatGivesTheLevelAlone) {
  // A format with conversions other than a single %d is not used, and the body falls back to the
  // level and a percent sign.
  const auto broken = [](std::string_view) { return std::string("%s and %d %x"); };
  EXPECT_EQ(BatteryNotifier::NoticeOf(BatteryAlert::Low, 17, broken).body, "17 %");
}

}  // namespace
}  // namespace velmora::app
