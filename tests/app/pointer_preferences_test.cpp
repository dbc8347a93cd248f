// The mouse page's pointer preferences: the profile's words always take the change, the
// desktop takes what it holds, and the page shows the desktop's values and the notes.
#include "app/pointer/pointer_preferences.h"

#include <gtest/gtest.h>

#include <map>

#include "../devices/fake_page.h"
#include "devices/usb_device.h"

namespace velmora::app {
namespace {

using devices::testing::FakeControl;
using platform::PointerPreference;
using P = PointerPreference;

// A desktop that holds some preferences, with values of its own.
class FakeDesktop : public platform::DesktopPointerSettings {
 public:
  explicit FakeDesktop(std::map<P, int> values) : values(std::move(values)) {}
  bool Holds(P which) const override { return values.count(which) != 0; }
  std::optional<int> Read(P which) override {
    if (!Holds(which)) return std::nullopt;
    return values[which];
  }
  bool Apply(P which, int value) override {
    if (!Holds(which)) return false;
    values[which] = value;
    return true;
  }
  std::map<P, int> values;
};

class PointerPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const P which : platform::kPointerPreferences) {
      const PointerControlNames names = ControlNamesOf(which);
      controls_[which] = &page_.Add(names.control, "Control");
      notes_[which] = &page_.Add(names.note, "Label");
    }
    device_.SetPage(&page_);
  }

  PointerPreferences Make(std::map<P, int> desktopValues) {
    auto desktop = std::make_unique<FakeDesktop>(std::move(desktopValues));
    desktop_ = desktop.get();
    return PointerPreferences(
        std::move(desktop),
        {.read = [this](devices::COrvaneUSBDevice&) -> std::optional<profiles::StageWords> {
           return words_;
         },
         .write =
             [this](devices::COrvaneUSBDevice&, const profiles::StageWords& w) {
               words_ = w;
               ++saves_;
             }});
  }

  FakeControl page_{"mouse_device_page", "VerticalLayout"};
  std::map<P, FakeControl*> controls_;
  std::map<P, FakeControl*> notes_;
  devices::COrvaneUSBDevice device_;
  FakeDesktop* desktop_ = nullptr;
  // Double-click 500 / speed 10, precision 1 / page 0, 3 lines / report rate 2.
  profiles::StageWords words_{500 | 10u << 16, 1, 3 | 2u << 16};
  int saves_ = 0;
};

TEST_F(PointerPreferencesTest, EachChangeGoesToItsHalfWordAndToTheDesktopWhereItHoldsIt) {
  PointerPreferences preferences = Make({{P::Speed, 10}, {P::DoubleClick, 400}});
  preferences.PointerSpeedChanged(device_, 14);
  preferences.DoubleClickTimeChanged(device_, 650);
  preferences.PointerPrecisionChanged(device_, false);
  preferences.ScrollsPageChanged(device_, true);
  EXPECT_EQ(words_[0], 650u | 14u << 16);
  EXPECT_EQ(words_[1], 0u | 1u << 16);
  EXPECT_EQ(words_[2], 3u | 2u << 16);  // the report rate untouched
  EXPECT_EQ(saves_, 4);
  EXPECT_EQ(desktop_->values[P::Speed], 14);
  EXPECT_EQ(desktop_->values[P::DoubleClick], 650);
  EXPECT_EQ(desktop_->values.count(P::Acceleration), 0u);
  // Picking wheel lines scrolls by lines again: the page flag and its check are cleared.
  controls_[P::ScrollByPage]->checked = true;
  preferences.ScrollLinesChanged(device_, 7);
  EXPECT_EQ(words_[1], 0u);
  EXPECT_EQ(words_[2], 7u | 2u << 16);
  EXPECT_FALSE(controls_[P::ScrollByPage]->checked);
  // Values out of the page's range are clamped before they are kept.
  preferences.PointerSpeedChanged(device_, 400);
  EXPECT_EQ(words_[0] >> 16, 20u);
}

TEST_F(PointerPreferencesTest, ShownPageHasTheDesktopsValuesAndNotesWhereItHasNone) {
  PointerPreferences preferences = Make({{P::Speed, 3}, {P::Acceleration, 0}});
  notes_[P::Speed]->visible = true;
  preferences.PointerPageShown(device_);
  EXPECT_EQ(controls_[P::Speed]->value, 3);           // the desktop's
  EXPECT_FALSE(controls_[P::Acceleration]->checked);  // the desktop's, not the profile's 1
  EXPECT_EQ(controls_[P::DoubleClick]->value, 500);   // the profile's
  EXPECT_EQ(controls_[P::WheelLines]->value, 3);
  EXPECT_FALSE(controls_[P::ScrollByPage]->checked);
  EXPECT_FALSE(notes_[P::Speed]->visible);
  EXPECT_FALSE(notes_[P::Acceleration]->visible);
  EXPECT_TRUE(notes_[P::DoubleClick]->visible);
  EXPECT_TRUE(notes_[P::WheelLines]->visible);
  EXPECT_TRUE(notes_[P::ScrollByPage]->visible);
}

TEST_F(PointerPreferencesTest, ADeviceWithoutWordsChangesNothing) {
  PointerPreferences preferences(
      std::make_unique<FakeDesktop>(std::map<P, int>{{P::Speed, 3}}),
      {.read = [](devices::COrvaneUSBDevice&) -> std::optional<profiles::StageWords> { return {}; },
       .write = [this](devices::COrvaneUSBDevice&, const profiles::StageWords&) { ++saves_; }});
  preferences.PointerSpeedChanged(device_, 14);
  preferences.PointerPageShown(device_);
  EXPECT_EQ(saves_, 0);
  EXPECT_EQ(controls_[P::Speed]->value, 0);
}

}  // namespace
}  // namespace velmora::app
