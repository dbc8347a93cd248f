// The program's list rows: the combo-edit row built from its layout file and the shared-item
// row.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "panels/controls/cloud_share_list_item_ui.h"
#include "panels/controls/combo_edit_container_element_ui.h"
#include "panels_fixture.h"
#include "platform/source_tree.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/paint_manager.h"

namespace velmora::panels {
namespace {

using testing::PanelsWindow;
using testing::Snapshot;
using testing::TestWindow;

// The fixture builds a list of two combo-edit rows. Each row loads its inner controls from the
// skin's row layout, so that file must be in the test skin before the window opens.
class ListRows : public PanelsWindow {
 protected:
  // The skin's own row layout, in the test's skin folder.
  void CopyRowLayout() {
    // The file is read from the source tree, and the empty-text check turns a missing file into a
    // failure here rather than rows with no inner controls.
    std::ifstream in(velmora::platform::SourceTreeDir() + "/skin/XML/CustomControlXML/" +
                     "ComboEditElementItem.xml");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    // The rows find their layout under this relative path in the skin folder, so the copy has to
    // keep the same path.
    skin_.Write("XML/CustomControlXML/ComboEditElementItem.xml", text.str());
  }
  TestWindow& OpenRows() {
    CopyRowLayout();
    // Only row0 sets an image. The two rows are 28 high inside a list 100 high, and a trailing
    // Control takes the rest of the window.
    return Open(R"(<VerticalLayout><List name="steps" height="100">
        <ComboEditContainerElement name="row0" height="28" normalimage="x.png"/>
        <ComboEditContainerElement name="row1" height="28"/></List><Control/></VerticalLayout>)");
  }
  // The pointer moves first so that the press lands on a hot row. The press is injected with the
  // control modifier held, and then released through the screen.
  void PressWithControl(int x, int y) {
    Screen().MouseMove(x, y);
    InjectLeft(toolkit::HostInputType::ButtonDown, x, y, toolkit::kModControl);
    Screen().ButtonUp(x, y);
  }
  CComboEditContainerElementUI* Row(const char* name) {
    return Find<CComboEditContainerElementUI>(name, kComboEditContainerElementClass);
  }
};

// Each row has its own two texts and delay edit. The edit sits two levels below the row, and the
// final check shows that row0 and row1 do not share their first text.
TEST_F(ListRows, ComboEditRowIsBuiltFromItsLayoutFile) {
  OpenRows();
  for (const char* name : {"row0", "row1"}) {
    CComboEditContainerElementUI* row = Row(name);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetText1(), nullptr);
    ASSERT_NE(row->GetText2(), nullptr);
    ASSERT_NE(row->GetDelayEdit(), nullptr);
    EXPECT_EQ(row->GetText1()->GetName(), kComboEditText1);
    EXPECT_EQ(row->GetDelayEdit()->GetParent()->GetParent(), row);
  }
  EXPECT_NE(Row("row0")->GetText1(), Row("row1")->GetText1());
}

TEST_F(ListRows, ComboEditRowSelectsOnPressAndTogglesWithControl) {
  auto& w = OpenRows();
  auto* list = Find<toolkit::CListUI>("steps", "List");
  CComboEditContainerElementUI* row0 = Row("row0");
  CComboEditContainerElementUI* row1 = Row("row1");
  // The point is 20 right of the row's left edge and 14 down, halfway into the 28-high row.
  const toolkit::UiPoint at0{row0->GetPos().left + 20, row0->GetPos().top + 14};
  const toolkit::UiPoint at1{row1->GetPos().left + 20, row1->GetPos().top + 14};

  Screen().Click(at0.x, at0.y);
  EXPECT_TRUE(row0->IsSelected());
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_EQ(w.Count(toolkit::kNotifyItemClick, "row0"), 1u);

  Screen().Click(at0.x, at0.y);  // a plain press keeps it selected
  EXPECT_TRUE(row0->IsSelected());

  // A control-press on a selected row unselects it and leaves the list with no current row, -1.
  PressWithControl(at0.x, at0.y);
  EXPECT_FALSE(row0->IsSelected());
  EXPECT_EQ(list->GetCurSel(), -1);

  // A control-press on an unselected row selects it. row0 was already off, and it stays off.
  PressWithControl(at1.x, at1.y);
  EXPECT_TRUE(row1->IsSelected());
  EXPECT_FALSE(row0->IsSelected());
  // row0 got two plain clicks and one control-press, three item-click notifications in all. A
  // control-press that unselects still counts.
  EXPECT_EQ(w.Count(toolkit::kNotifyItemClick, "row0"), 3u);
  EXPECT_EQ(w.Count(toolkit::kNotifyItemClick, "row1"), 1u);
}

// Both the main Return key and the keypad Enter send a return notification from the selected row,
// making 2. Once the row is disabled a further Return adds nothing.
TEST_F(ListRows, ComboEditRowSendsReturnOnlyWhenEnabled) {
  auto& w = OpenRows();
  CComboEditContainerElementUI* row0 = Row("row0");
  Screen().Click(row0->GetPos().left + 20, row0->GetPos().top + 14);
  Screen().KeyPress(toolkit::keys::kReturn);
  Screen().KeyPress(toolkit::keys::kKeypadEnter);
  EXPECT_EQ(w.Count(toolkit::kNotifyReturn, "row0"), 2u);
  row0->SetEnabled(false);
  Screen().KeyPress(toolkit::keys::kReturn);
  EXPECT_EQ(w.Count(toolkit::kNotifyReturn, "row0"), 2u);
}

TEST_F(ListRows, ComboEditRowReportsItsTimers) {
  auto& w = OpenRows();
  // Timer id 7 fires after 20 ms of the host's loop time. The notification names the row as its
  // sender and carries the id in wParam.
  ASSERT_TRUE(w.GetPaintManager().SetTimer(Row("row1"), 7, 20));
  host_.Loop().AdvanceBy(20);
  const auto* note = w.Last(toolkit::kNotifyTimer);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->sender, "row1");
  EXPECT_EQ(note->wParam, 7u);
}

// framed is the expected outcome: the hot border should show only when the item is both enabled
// and has text.
struct HotCase {
  const char* what;
  const char* text;
  bool enabled;
  bool framed;
};

TEST_F(ListRows, SharedItemIsFramedWhileHotWithAText) {
  const HotCase cases[] = {
      {"with a text", "shared", true, true},
      {"without a text", "", true, false},
      {"disabled", "shared", false, false},
  };
  for (const HotCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The dark layout background keeps the green border colour from showing anywhere except the
    // item's frame.
    Open(std::string(R"(<VerticalLayout bkcolor="#FF102030"><List name="shares" height="100">
        <CloudShareListItemUI name="item" height="40" hotbordercolor="#FF00FF00" text=")") +
         c.text + R"(" enabled=")" + (c.enabled ? "true" : "false") +
         R"("/></List><Control/></VerticalLayout>)");
    auto* item = Find<CCloudShareListItemUI>("item", kCloudShareListItemClass);
    ASSERT_NE(item, nullptr);
    const toolkit::UiRect rc = item->GetPos();
    Screen().MouseMove(rc.left + 20, rc.top + 20);
    // Only an enabled item becomes hot under the pointer.
    EXPECT_EQ(item->IsHot(), c.enabled);
    {
      Snapshot shot(&Screen());
      EXPECT_EQ(shot.At(rc.left, rc.top + 20) == 0xFF00FF00u, c.framed);
      EXPECT_NE(shot.At(rc.left + 20, rc.top + 20), 0xFF00FF00u);
    }
    // Moving 20 below the item's bottom edge leaves it, so it is no longer hot and the frame is
    // gone.
    Screen().MouseMove(rc.left + 20, rc.bottom + 20);
    EXPECT_FALSE(item->IsHot());
    Snapshot shot(&Screen());
    EXPECT_NE(shot.At(rc.left, rc.top + 20), 0xFF00FF00u);
  }
}

TEST_F(ListRows, SharedItemActivatesAndOpensItsMenuWhenMenusAreOn) {
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "menu on" : "menu off");
    auto& w = Open(std::string(R"(<VerticalLayout><List name="shares" height="100">
        <CloudShareListItemUI name="item" height="40" menu=")") +
                   (menu ? "true" : "false") + R"("/></List><Control/></VerticalLayout>)");
    // The list sits at the window's top-left and the item is 40 high, so (20, 20) lands inside it.
    // A double click activates the item whether or not menus are on, while a right click sends a
    // menu notification only when menu is true.
    Screen().DoubleClick(20, 20);
    EXPECT_EQ(w.Count(toolkit::kNotifyItemActivate, "item"), 1u);
    Screen().Click(20, 20, toolkit::HostMouseButton::Right);
    EXPECT_EQ(w.Count(toolkit::kNotifyMenu, "item"), menu ? 1u : 0u);
  }
}

}  // namespace
}  // namespace velmora::panels
