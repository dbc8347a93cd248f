// The mouse page's glue: the DPI stage colour through the colour picker, and the mouse's
// system words as the pointer preferences keep them.
#include "app/mouse/mouse_page_services.h"

#include <gtest/gtest.h>

#include <optional>

#include "../devices/fake_page.h"
#include "app/mouse/dpi_stage_colours.h"
#include "devices/mouse/mouse_device.h"

namespace velmora::app {
namespace {

using devices::testing::FakeControl;

// Each test gets a fake page holding one option control per DPI stage, a mouse bound to that page,
// and a colour chooser that never shows a dialog.
class MousePageServices : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 0; n < devices::kMouseStageCount; ++n)
      options_[n] = &page_.Add("DPI_color_option_" + std::to_string(n), "Option");
    mouse_.SetPage(&page_);
    // The chooser records the colour it was opened with and returns answer_, so a test sets
    // answer_.code to act out a closed picker, and starts_.size() counts the pickers opened.
    colours_.SetColourChooser([this](uint32_t start) {
      starts_.push_back(start);
      return answer_;
    });
  }

  FakeControl page_{"mouse_device_page", "VerticalLayout"};
  FakeControl* options_[devices::kMouseStageCount] = {};
  devices::COrvaneMouseDevice mouse_;
  DpiStageColours colours_;
  std::vector<uint32_t> starts_;
  // The first test reads this colour back as red 0x1E, green 0x90 and blue 0xFF.
  ColourPickerResult answer_{.code = kPickerChosen, .colour = 0xFF1E90FF, .multiColour = false};
};

TEST_F(MousePageServices, AChosenColourBecomesTheStagesOnThePageAndInTheProfile) {
  colours_.PickDpiStageColour(mouse_, 3);
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(options_[3]->bkColor, 0xFF1E90FFu);
  const std::vector<profiles::DPIStageRecord> stages = mouse_.GetStageList();
  ASSERT_GT(stages.size(), 3u);
  EXPECT_EQ(stages[3].red, 0x1E);
  EXPECT_EQ(stages[3].green, 0x90);
  EXPECT_EQ(stages[3].blue, 0xFF);
}

TEST_F(MousePageServices, APickerClosedWithoutAChoiceOrABadStageChangesNothing) {
  answer_.code = kPickerClosed;
  colours_.PickDpiStageColour(mouse_, 1);
  EXPECT_EQ(starts_.size(), 1u);
  EXPECT_EQ(options_[1]->paintCount, 0);
  answer_.code = kPickerChosen;
  // Stages 5 and -1 and a device that is not a mouse are all turned away before a picker opens, so
  // starts_ keeps only the call for stage 1.
  colours_.PickDpiStageColour(mouse_, 5);
  colours_.PickDpiStageColour(mouse_, -1);
  devices::COrvaneUSBDevice notAMouse;
  colours_.PickDpiStageColour(notAMouse, 1);
  EXPECT_EQ(starts_.size(), 1u);  // no picker opened for any of them
}

TEST_F(MousePageServices, TheWordsStoreReachesOnlyAMouse) {
  const SystemWordsStore store = MouseSystemWordsStore();
  devices::COrvaneUSBDevice notAMouse;
  EXPECT_EQ(store.read(notAMouse), std::nullopt);
  store.write(notAMouse, {1, 2, 3});  // ignored
  // Because << binds tighter than |, the first word is 500 + (12 << 16) = 786932: 500 in its low
  // half and 12 in its high half.
  store.write(mouse_, {500 | 12u << 16, 1, 3 | 2u << 16});
  EXPECT_EQ(store.read(mouse_), (profiles::StageWords{500 | 12u << 16, 1, 3 | 2u << 16}));
}

}  // namespace
}  // namespace velmora::app
