// The device selector entry: its icons by device kind, the synchronisation toggle, the page
// bindings, the back reference its device holds, and operations on an entry without its
// sub-controls.
#include "app/selector/device_option_ui.h"

#include <gtest/gtest.h>

#include "app/selector/device_icon_table.h"
#include "selector_fixture.h"
#include "toolkit/controls/option.h"

namespace velmora::app {
namespace {

using testing::SelectorWindow;

// Casts the named sub-control to its option interface; the result of FindSubControl is used
// without a check, so this only suits entries built with their sub-controls.
toolkit::COptionUI* Option(CDeviceOptionUI& entry, const char* name) {
  return static_cast<toolkit::COptionUI*>(entry.FindSubControl(name)->GetInterface("Option"));
}

// One row of the icon expectations: a kind and sub-kind pair and the stem its icon files and
// tooltip key are expected to share.
struct IconCase {
  int kind;
  int subKind;
  const char* stem;  // of the icon files and the tooltip key
};

TEST(DeviceOptionIcons, EachKindShowsItsIconSetAndTooltipKey) {
  // Kinds 6, 0 and -1 fall back to the "unknow" stem, kind 7 shares "hd" with kind 4, and kind 3
  // picks the hard or soft pad by sub-kind 0 or 1.
  const IconCase cases[] = {
      {1, 0, "kb"}, {2, 5, "ms"},  {3, 0, "hard_mp"}, {3, 1, "soft_mp"}, {4, 0, "hd"},
      {7, 3, "hd"}, {5, 0, "hub"}, {6, 0, "unknow"},  {0, 0, "unknow"},  {-1, 0, "unknow"},
  };
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry();
  ASSERT_NE(entry, nullptr);
  // The icon option is fetched once and reused for every case, so each SetDeviceKind must
  // overwrite the images the previous case left on the same control.
  toolkit::COptionUI* icon = Option(*entry, kSelectOptionName);
  for (const IconCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.subKind));
    entry->SetDeviceKind(c.kind, c.subKind);
    // For example, kind 2 with sub-kind 5 gives "common/device_ico/ms_device_", so the normal
    // image is "common/device_ico/ms_device_normal.png".
    const std::string stem = std::string("common/device_ico/") + c.stem + "_device_";
    EXPECT_EQ(entry->GetDeviceKind(), c.kind);
    EXPECT_EQ(entry->GetSubKind(), c.subKind);
    EXPECT_EQ(icon->GetNormalImage(), stem + "normal.png");
    // The hot image is the normal file; no separate hover image is set.
    EXPECT_EQ(icon->GetHotImage(), stem + "normal.png");
    EXPECT_EQ(icon->GetSelectedImage(), stem + "selected.png");
    EXPECT_EQ(entry->GetSynchroNormalImage(), stem + "synchro_normal.png");
    EXPECT_EQ(entry->GetSynchroSelectedImage(), stem + "synchro_selected.png");
    // No language is loaded: the tooltip reads as its key.
    EXPECT_EQ(icon->GetToolTip(), std::string(c.stem) + "_device_name_text");
  }
}

TEST(DeviceOptionIcons, AMousePadOfAnUnlistedSubKindKeepsTheIconsItHad) {
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry(1, 0);
  ASSERT_NE(entry, nullptr);
  // Kind 3 with sub-kind 2 has no table row, so the kind and sub-kind are still stored while the
  // keyboard icons from AddEntry(1, 0) stay on the control.
  entry->SetDeviceKind(3, 2);
  EXPECT_EQ(entry->GetDeviceKind(), 3);
  EXPECT_EQ(entry->GetSubKind(), 2);
  EXPECT_EQ(entry->GetNormalImage(), "common/device_ico/kb_device_normal.png");
  EXPECT_EQ(Option(*entry, kSelectOptionName)->GetSelectedImage(),
            "common/device_ico/kb_device_selected.png");
  EXPECT_EQ(FindDeviceIcons(3, 2), nullptr);
  // Unlike an unlisted pad sub-kind, an unknown kind does not yield null: it resolves to the
  // shared unknown icon set.
  EXPECT_EQ(FindDeviceIcons(8, 0), &UnknownDeviceIcons());
}

TEST(DeviceOptionSynchro, TheToggleSwitchesTheIconToItsSynchronisedForm) {
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry(2, 0);
  ASSERT_NE(entry, nullptr);
  toolkit::COptionUI* icon = Option(*entry, kSelectOptionName);
  toolkit::COptionUI* toggle = Option(*entry, kSynchroOptionName);
  EXPECT_FALSE(toggle->IsVisible());
  entry->ShowSynchroOption(true);
  EXPECT_TRUE(toggle->IsVisible());

  // Selecting the toggle reports its own selection change under the toggle's name and swaps the
  // icon to its synchronised images.
  entry->ResetSynchro(true);
  EXPECT_TRUE(entry->IsSynchroSelected());
  EXPECT_EQ(window.notes.back(), "selectchanged:synchro_device_select");
  EXPECT_EQ(icon->GetNormalImage(), "common/device_ico/ms_device_synchro_normal.png");
  EXPECT_EQ(icon->GetSelectedImage(), "common/device_ico/ms_device_synchro_selected.png");
  // Showing the toggle again keeps the synchronised form while it is selected.
  entry->ShowSynchroOption(true);
  EXPECT_EQ(icon->GetNormalImage(), "common/device_ico/ms_device_synchro_normal.png");

  // Deselecting restores the plain normal and selected images.
  entry->ResetSynchro(false);
  EXPECT_FALSE(entry->IsSynchroSelected());
  EXPECT_EQ(icon->GetNormalImage(), "common/device_ico/ms_device_normal.png");
  EXPECT_EQ(icon->GetSelectedImage(), "common/device_ico/ms_device_selected.png");
}

TEST(DeviceOptionPages, BindingsNameAndSelection) {
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry();
  ASSERT_NE(entry, nullptr);
  // The fixture's first entry opens page 1 of the device tab; page 0 is the one shown when no
  // device is visible.
  EXPECT_EQ(entry->GetBoundPageName(), kDeviceTabName);
  EXPECT_EQ(entry->GetBoundPageIndex(), 1);
  EXPECT_EQ(window.Find(kEntryNameLabel)->GetText(), "device 0");

  // A sub-page index below 0 is not kept.
  entry->SetSubPage("sub_a", -1);
  EXPECT_EQ(entry->GetSubPageName(), "sub_a");
  // The new name replaces the old one, but the index keeps its earlier value of 1.
  EXPECT_EQ(entry->GetSubPageIndex(), 1);
  entry->SetSubPage("sub_b", 2);
  EXPECT_EQ(entry->GetSubPageIndex(), 2);

  // The selection's own report comes first (its handler then opens the bound page).
  const size_t notesBefore = window.notes.size();
  entry->SelectEntry(true);
  EXPECT_TRUE(entry->IsEntrySelected());
  ASSERT_GT(window.notes.size(), notesBefore);
  EXPECT_EQ(window.notes[notesBefore], "selectchanged:device_select");
  // Hiding the entry both hides the control and clears the entry's own visibility flag.
  entry->SetVisible(false);
  EXPECT_FALSE(entry->IsEntryVisible());
  EXPECT_FALSE(entry->IsVisible());
  entry->SetVisible(true);
  EXPECT_TRUE(entry->IsEntryVisible());

  // Activating the entry itself reports a selection change for the entry.
  entry->SetName("entry_0");
  // Activate returns true, and the note names the entry itself, just renamed to "entry_0".
  EXPECT_TRUE(entry->Activate());
  EXPECT_EQ(window.notes.back(), "selectchanged:entry_0");
}

TEST(DeviceOptionDevice, TheDeviceReachesItsEntryUntilItIsReplaced) {
  SelectorWindow window;
  CDeviceOptionUI* entry = window.AddEntry();
  ASSERT_NE(entry, nullptr);
  testing::RecordingDevice& device = window.DeviceOf(0);
  EXPECT_EQ(entry->GetDevice(), &device);

  // While the entry holds the device, the device's timer request is run once, at 50 virtual ms.
  device.RequestEntryTimer(kResynchroniseTimer, 50);
  window.host.Loop().AdvanceBy(200);
  EXPECT_EQ(device.TimesOf("Resynchronise"), std::vector<uint64_t>{50});

  // Clearing the device drops the back reference, so the next request starts nothing: the count
  // stays at one and no timer is pending.
  entry->SetDevice(nullptr);
  device.RequestEntryTimer(kResynchroniseTimer, 50);
  window.host.Loop().AdvanceBy(200);
  EXPECT_EQ(device.TimesOf("Resynchronise").size(), 1u);
  EXPECT_EQ(window.host.Loop().TimerCount(), 0u);
}

TEST(DeviceOptionMissingParts, AnEntryWithoutItsSubControlsDoesNothing) {
  // Built directly rather than from the skin, this entry has neither sub-controls nor a window.
  CDeviceOptionUI entry;
  entry.ShowSynchroOption(true);
  entry.ResetSynchro(true);
  entry.SelectEntry(true);
  entry.SetEntryGroup("group");
  entry.SetEntryName("name");
  entry.BindPage(kDeviceTabName, 3);
  EXPECT_FALSE(entry.IsSynchroSelected());
  EXPECT_FALSE(entry.IsEntrySelected());
  // An index of -1 and an empty name mean no page is bound, so BindPage was ignored.
  EXPECT_EQ(entry.GetBoundPageIndex(), -1);
  EXPECT_EQ(entry.GetBoundPageName(), "");
  // -1 means the entry is in no list.
  EXPECT_EQ(entry.EntryIndex(), -1);
  // The icon paths are still kept, and a timer needs a window.
  entry.SetDeviceKind(5, 0);
  EXPECT_EQ(entry.GetNormalImage(), "common/device_ico/hub_device_normal.png");
  // These two calls are only checked to return; nothing is expected to start.
  entry.StartDevicePolling();
  entry.StartDeviceTimer(kResynchroniseTimer, 10);
}

}  // namespace
}  // namespace velmora::app
