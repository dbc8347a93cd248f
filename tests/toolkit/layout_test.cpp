// Layout arithmetic: fixed and stretched sizes, padding, inset, limits, float positions,
// alignment, tab pages, scrolling and DPI scaling.

#include <gtest/gtest.h>

#include <memory>

#include "toolkit/controls/label.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"

namespace velmora::toolkit {
namespace {

// A window-less manager laid out at a given client size.
class LayoutFixture : public ::testing::Test {
 protected:
  // Parses the XML into manager_, then sets DPI, attaches the root and sets the client size before
  // the single UpdateLayout pass, so positions read afterwards come from that pass. The ASSERT_NE
  // inside this void helper ends only Build, not the calling test, so a failed parse makes the
  // later Pos calls fail rather than crash.
  void Build(const std::string& xml, int width = 400, int height = 300, int dpi = 96) {
    CDialogBuilder builder;
    CControlUI* root = builder.Create(xml, "", nullptr, &manager_);
    ASSERT_NE(root, nullptr);
    manager_.SetDPI(dpi);
    manager_.AttachDialog(root);
    manager_.SetClientSize(width, height);
    manager_.UpdateLayout();
  }
  // EXPECT_NE rather than ASSERT so that an unknown name is reported by name and an empty rect is
  // returned, which makes the caller's comparison fail too instead of dereferencing null.
  UiRect Pos(const std::string& name) {
    CControlUI* control = manager_.FindControl(name);
    EXPECT_NE(control, nullptr) << name;
    return control != nullptr ? control->GetPos() : UiRect{};
  }

  // Each TEST_F gets a fresh fixture, so every test starts from a new manager with no layout
  // carried over.
  CPaintManagerUI manager_;
};

TEST_F(LayoutFixture, VerticalSplitsTheRestAmongStretchedChildren) {
  Build(R"(<VerticalLayout name="root" inset="10,10,10,10" childpadding="5">
      <Control name="a" height="50"/><Control name="b"/><Control name="c" height="30"/><Control name="d"/>
    </VerticalLayout>)");
  // 280 inner height - 3 gaps of 5 - 80 fixed = 185 shared by two: 92 and the last takes 93.
  EXPECT_EQ(Pos("a"), (UiRect{10, 10, 390, 60}));
  // b starts after a's bottom (60) plus the 5 gap at 65 and takes the 92 share: 65 + 92 = 157.
  // Right edge is 400 minus the 10 inset.
  EXPECT_EQ(Pos("b"), (UiRect{10, 65, 390, 157}));
  EXPECT_EQ(Pos("c"), (UiRect{10, 162, 390, 192}));
  // d starts at 192 + 5 = 197 and gets the odd 93 so it ends exactly at 290, the bottom inset edge
  // (300 - 10).
  EXPECT_EQ(Pos("d"), (UiRect{10, 197, 390, 290}));
}

TEST_F(LayoutFixture, HorizontalHonoursLimitsAndReshares) {
  Build(R"(<HorizontalLayout name="root">
      <Control name="fixed" width="100"/><Control name="capped" maxwidth="50"/><Control name="free"/>
      <Control name="floor" minwidth="140"/>
    </HorizontalLayout>)");
  // 300 left: an equal share would be 100, but "capped" stops at 50; of the 250 left a share
  // of 125 is below the 140 "floor" needs, so "free" gets what remains: 250 - 140 = 110.
  EXPECT_EQ(Pos("fixed"), (UiRect{0, 0, 100, 300}));
  // After the 100 fixed, capped is held to 50 (100..150) of the 300 left.
  EXPECT_EQ(Pos("capped"), (UiRect{100, 0, 150, 300}));
  // free receives the remainder after floor's minimum: 150 + 110 = 260.
  EXPECT_EQ(Pos("free"), (UiRect{150, 0, 260, 300}));
  // floor gets its 140 minimum and ends flush with the 400 client width.
  EXPECT_EQ(Pos("floor"), (UiRect{260, 0, 400, 300}));
}

TEST_F(LayoutFixture, PaddingAlignmentAndFloatPositions) {
  Build(R"(<VerticalLayout name="root" childalign="center">
      <Control name="padded" height="40" padding="5,6,7,8"/>
      <Control name="narrow" width="100" height="20"/>
      <Control name="floating" float="true" pos="20,30,120,80"/>
      <HorizontalLayout name="row" height="50" childvalign="vcenter">
        <Control name="short" width="10" height="10"/>
        <Control name="nested_float" float="true" pos="5,5,15,15"/>
      </HorizontalLayout>
    </VerticalLayout>)");
  // padding is left, top, right, bottom: x from 5, y from 6, right edge 400 - 7 = 393, bottom 6 +
  // 40 = 46.
  EXPECT_EQ(Pos("padded"), (UiRect{5, 6, 393, 46}));
  // y is 46 plus padded's bottom padding 8 = 54; centring 100 in 400 gives x = (400 - 100) / 2 =
  // 150.
  EXPECT_EQ(Pos("narrow"), (UiRect{150, 54, 250, 74}));   // centred across
  EXPECT_EQ(Pos("floating"), (UiRect{20, 30, 120, 80}));  // takes no room in the flow
  // row follows narrow directly at 54 + 20 = 74, since the floating control is skipped.
  EXPECT_EQ(Pos("row"), (UiRect{0, 74, 400, 124}));
  // (50 - 10) / 2 = 20 below the row top: 74 + 20 = 94.
  EXPECT_EQ(Pos("short"), (UiRect{0, 94, 10, 104}));        // centred vertically in the row
  // pos 5,5,15,15 is offset by the row's origin (0,74), giving y 79..89.
  EXPECT_EQ(Pos("nested_float"), (UiRect{5, 79, 15, 89}));  // relative to its parent
}

TEST_F(LayoutFixture, TabLayoutShowsOnlyTheSelectedPage) {
  Build(R"(<TabLayout name="root" inset="2,2,2,2">
      <Control name="p0"/><Control name="p1" padding="1,1,1,1"/><Control name="p2"/>
    </TabLayout>)");
  // static_cast relies on the root being the TabLayout declared in the XML; GetInterface is used
  // to reach the typed control.
  auto* tabs = static_cast<CTabLayoutUI*>(manager_.GetRoot()->GetInterface("TabLayout"));
  EXPECT_EQ(tabs->GetCurSel(), 0);
  // The selected page fills the area inside the 2-pixel inset.
  EXPECT_EQ(Pos("p0"), (UiRect{2, 2, 398, 298}));
  EXPECT_TRUE(tabs->SelectItem(1));
  manager_.UpdateLayout();
  EXPECT_FALSE(manager_.FindControl("p0")->IsVisible());
  EXPECT_TRUE(manager_.FindControl("p1")->IsVisible());
  // p1's own 1-pixel padding sits inside the 2-pixel inset: 3..397.
  EXPECT_EQ(Pos("p1"), (UiRect{3, 3, 397, 297}));
  // Only indices 0..2 exist, so selecting 3 fails and the current page stays 1.
  EXPECT_FALSE(tabs->SelectItem(3));
  EXPECT_EQ(tabs->GetCurSel(), 1);
  // Removing the shown page shows the first one.
  tabs->Remove(manager_.FindControl("p1"));
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_TRUE(manager_.FindControl("p0")->IsVisible());
}

TEST_F(LayoutFixture, HiddenChildrenTakeNoRoom) {
  Build(
      R"(<VerticalLayout name="root"><Control name="a" height="100" visible="false"/><Control name="b"/></VerticalLayout>)");
  // a is hidden, so b alone fills the whole client area.
  EXPECT_EQ(Pos("b"), (UiRect{0, 0, 400, 300}));
  // Changing visibility needs another UpdateLayout before positions reflect it.
  manager_.FindControl("a")->SetVisible(true);
  manager_.UpdateLayout();
  // With a shown at 100 high, b begins at 100 and stretches to the bottom.
  EXPECT_EQ(Pos("b"), (UiRect{0, 100, 400, 300}));
}

TEST_F(LayoutFixture, ScrollingMovesTheContentWithinItsRange) {
  // Ten 50-high rows give 500 of content in a 200-high view.
  std::string xml = R"(<VerticalLayout name="root" vscrollbar="true">)";
  for (int i = 0; i < 10; ++i)
    xml += "<Control name=\"row" + std::to_string(i) + "\" height=\"50\"/>";
  xml += "</VerticalLayout>";
  Build(xml, 200, 200);
  auto* list = static_cast<CContainerUI*>(manager_.GetRoot()->GetInterface("Container"));
  // Range is content minus view: 500 - 200 = 300.
  EXPECT_EQ(list->GetScrollRange(), (UiSize{0, 300}));
  list->SetScrollPos({0, 120});
  // Scrolling by 120 shifts row0 (0..50) up to -120..-70.
  EXPECT_EQ(Pos("row0"), (UiRect{0, -120, 200, -70}));
  // row3 sits at 150..200 in content, so at 30..80 on screen.
  EXPECT_EQ(Pos("row3"), (UiRect{0, 30, 200, 80}));
  list->SetScrollPos({0, 1000});
  // A position past the range is clamped to the 300 maximum.
  EXPECT_EQ(list->GetScrollPos(), (UiSize{0, 300}));
  // From 300, row1 (content 50..100) is off the top, so the view scrolls to put its top at the
  // view top: 50.
  list->EnsureVisible(manager_.FindControl("row1"));
  EXPECT_EQ(list->GetScrollPos(), (UiSize{0, 50}));
  // A point over the scrolled-away part hits nothing outside the container.
  EXPECT_EQ(manager_.FindControl(UiPoint{10, 10}), manager_.FindControl("row1"));
}

TEST(LayoutDpi, PositionsSizesAndFontsScaleWithTheWindow) {
  const char* xml = R"(<HorizontalLayout name="root" inset="4,4,4,4" childpadding="8">
      <Control name="box" width="100" height="40" padding="2,2,2,2"/>
      <Label name="text" text="Scaled text" autocalcwidth="true" height="20"/>
    </HorizontalLayout>)";
  struct Measured {
    UiRect box;
    int textWidth;
  };
  // Each call builds a separate manager; here DPI is set after AttachDialog, unlike the fixture's
  // Build.
  auto layoutAt = [xml](int dpi) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    manager.AttachDialog(builder.Create(xml, "", nullptr, &manager));
    manager.SetDPI(dpi);
    manager.SetClientSize(1000, 600);
    manager.UpdateLayout();
    CControlUI* text = manager.FindControl("text");
    return Measured{manager.FindControl("box")->GetPos(), text->GetPos().Width()};
  };
  const Measured normal = layoutAt(96);
  const Measured large = layoutAt(144);
  // At 96 DPI, inset 4 plus padding 2 puts the box at 6; 6 + 100 = 106 and 6 + 40 = 46.
  EXPECT_EQ(normal.box, (UiRect{6, 6, 106, 46}));
  // At 144 DPI every value scales by 1.5: 6 + 3 = 9, width 150 gives 159, height 60 gives 69.
  EXPECT_EQ(large.box, (UiRect{9, 9, 159, 69}));
  // Guards the division below against a zero width.
  ASSERT_GT(normal.textWidth, 0);
  // Text width comes from font metrics, so the 1.5 ratio is only checked within 0.15.
  EXPECT_NEAR(static_cast<double>(large.textWidth) / normal.textWidth, 1.5, 0.15);
}

TEST(LayoutDpi, SetAllDpiReachesEveryWindow) {
  CPaintManagerUI first, second;
  // SetAllDPI is static and reaches managers that already exist.
  CPaintManagerUI::SetAllDPI(120);
  EXPECT_EQ(first.GetDPI(), 120);
  EXPECT_EQ(second.GetDPI(), 120);
  // 100 scaled by 120 / 96 = 1.25 gives 125.
  EXPECT_EQ(first.ScaleValue(100), 125);
  // Restores 96 so the process-wide setting does not leak into later tests.
  CPaintManagerUI::SetAllDPI(96);
  EXPECT_EQ(second.ScaleValue(100), 100);
}

TEST(TextMeasure, WrapsAtTheWidthAndGrowsWithLines) {
  CPaintManagerUI manager;
  const std::string text = "one two three four five six seven eight nine ten";
  const UiSize single = CRenderEngine::MeasureText(&manager, text, -1, DT_SINGLELINE, 0);
  // Limiting the width to a third of the single-line width forces at least three lines.
  const UiSize wrapped =
      CRenderEngine::MeasureText(&manager, text, -1, DT_WORDBREAK, single.cx / 3);
  EXPECT_LE(wrapped.cx, single.cx / 3);
  EXPECT_GE(wrapped.cy, single.cy * 3);
  UiRect calc{10, 10, 10 + single.cx / 3, 10};
  // calc starts with zero height; with DT_CALCRECT and no target, the call is expected to fill in
  // the height, which must equal what MeasureText reported.
  CRenderEngine::DrawText(nullptr, &manager, calc, text, 0, -1, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(calc.Height(), wrapped.cy);
}

}  // namespace
}  // namespace velmora::toolkit
