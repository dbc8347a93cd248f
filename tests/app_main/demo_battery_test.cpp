// The demo script's battery steps over the in-process simulator: the main window's power
// indicator beside the selector and the mouse's battery report follow the mouse on its
// receiver as the script charges it, runs it on its battery and sets its level.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../skin_window_fixture.h"
#include "app/selector/device_selection.h"
#include "devices/discovery/main_window_devices.h"
#include "sim/hotplug_script.h"
#include "sim/hotplug_script_file.h"
#include "toolkit/controls/tab_layout.h"

namespace velmora::app {
namespace {

// The power status is read again every five seconds (the selector entry's timer).
constexpr uint32_t kPowerReadMs = 5000;

class DemoBattery : public testing::SkinWindowTest {
 protected:
  void SetUp() override {
    StartWindow(BasicServices());
    mouse_ = OpenMouseOnReceiver();
    ASSERT_NE(mouse_, nullptr);
  }

  // Runs the script text's steps, all due at once, then lets the next power read come.
  void RunScript(const std::string& text) {
    std::string error;
    const std::optional<std::vector<sim::HotplugStep>> steps = sim::ParseHotplugSteps(text, error);
    ASSERT_TRUE(steps.has_value()) << error;
    sim::HotplugScript script(machine_, *steps);
    EXPECT_TRUE(script.RunDue(0));
    host_.Loop().AdvanceBy(kPowerReadMs);
  }
  // A control of the power indicator the selector area shows.
  toolkit::CControlUI* Indicator(const std::string& name) {
    toolkit::CPaintManagerUI& manager = window_->GetPaintManager();
    auto* pages = static_cast<toolkit::CTabLayoutUI*>(
        manager.FindControl(kPowerTabName)->GetInterface("TabLayout"));
    return manager.FindSubControlByName(pages->GetItemAt(pages->GetCurSel()), name);
  }

  devices::COrvaneUSBDevice* mouse_ = nullptr;
};

TEST_F(DemoBattery, ThePowerIndicatorAndTheBatteryReportFollowTheScriptsSteps) {
  const struct {
    const char* script;
    std::optional<int> level;  // none: whatever the battery has come to
    bool charging;
    const char* picture;
  } steps[] = {
      {"0 discharge mouse\n0 battery 15 mouse", 15, false, "power/power.png"},
      {"0 charge mouse receiver", std::nullopt, true, "power/wuxian_powering.png"},
      // Full on its charger: on cable power, no longer charging.
      {"0 battery 100% mouse", 100, false, "power/powered.png"},
      {"0 discharge mouse-receiver\n0 battery 4 mouse", 4, false, "power/power.png"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.script);
    RunScript(step.script);
    const devices::COrvaneUSBDevice::BatteryReport report = mouse_->GetBatteryReport();
    EXPECT_EQ(report.charging, step.charging);
    if (step.level) {
      EXPECT_EQ(report.level, *step.level);
    }
    ASSERT_NE(Indicator("device_power_value"), nullptr);
    EXPECT_EQ(Indicator("device_power_value")->GetText(), std::to_string(report.level) + "%");
    EXPECT_NE(Indicator("device_power_status")->GetBkImage().find(step.picture), std::string::npos)
        << Indicator("device_power_status")->GetBkImage();
  }
}

}  // namespace
}  // namespace velmora::app
