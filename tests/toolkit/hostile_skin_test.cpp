// Hostile skins and language files: each is refused or built and painted within the limits of
// platform/input_limits.h, and never crashes (the sanitizers watch every case).

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/input_limits.h"
#include "skin_fixture.h"
#include "snapshot.h"
#include "test_window.h"
#include "toolkit/core/container.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

using testing::SkinFolder;
using testing::Snapshot;
using testing::TestWindow;

// Opaque red and white as ARGB values: the solid tile image is drawn in red, and painted pixels
// are checked against the white container background.
constexpr UiColor kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;

// Size of a control subtree: how many controls it holds and how deep its deepest control sits,
// counting the root as depth 1.
struct TreeShape {
  int controls = 0;
  int depth = 0;
};

// Walks the tree recursively. Each control counts once. Containers, found by asking for the
// "IContainer" interface, add their children's counts and take the deepest child depth. For
// example, a VerticalLayout with two Controls gives {3, 2}. The recursion is as deep as the tree,
// so it relies on the builder's depth limit.
TreeShape ShapeOf(CControlUI* control, int depth = 1) {
  TreeShape shape{1, depth};
  if (auto* container = static_cast<CContainerUI*>(control->GetInterface("IContainer"))) {
    for (int i = 0; i < container->GetCount(); ++i) {
      const TreeShape child = ShapeOf(container->GetItemAt(i), depth + 1);
      shape.controls += child.controls;
      shape.depth = std::max(shape.depth, child.depth);
    }
  }
  return shape;
}

// Members are destroyed in reverse order of declaration, so the window goes before the host it was
// opened on and before the skin folder holding its files.
class HostileSkin : public ::testing::Test {
 protected:
  // Opens a window on a layout (text or a file of the skin) and paints it once.
  TestWindow& Open(const std::string& skin, int width = 300, int height = 200) {
    // Assigning a new window destroys the one opened by a previous call, so a loop over cases
    // keeps only one window alive.
    window_ = std::make_unique<TestWindow>(skin);
    EXPECT_TRUE(window_->Open(host_, width, height));
    // Queued work from opening has to run before painting, or the snapshot would show the window
    // before its first layout.
    host_.Loop().RunPending();
    // The snapshot is built only to force a paint and is then discarded; a hostile skin that
    // breaks painting fails here, under the sanitizers.
    Snapshot painted(window_->Screen());
    return *window_;
  }
  CControlUI* Root() { return window_->GetPaintManager().GetRoot(); }
  HeadlessWindow* Screen() { return window_->Screen(); }

  SkinFolder skin_;
  HeadlessHost host_;
  std::unique_ptr<TestWindow> window_;
};

// One count far above the limit and one at INT_MAX. Both must give exactly kMaxIncludeCount
// copies, so the count is cut down, not refused, and the largest int does not overflow.
TEST_F(HostileSkin, IncludeCopiesAreCapped) {
  skin_.Write("row.xml", R"(<Control/>)");
  for (const char* count : {"200000", "2147483647"}) {
    SCOPED_TRACE(count);
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(
        builder.Create(std::string(R"(<VerticalLayout><Include source="row.xml" count=")") + count +
                       "\"/></VerticalLayout>"));
    ASSERT_NE(root, nullptr);
    // The extra 1 is the VerticalLayout root; each copy of row.xml adds one Control.
    EXPECT_EQ(ShapeOf(root.get()).controls, 1 + platform::kMaxIncludeCount);
  }
}

// A file that includes itself three times would make 3^16 trees; one build reads a bounded
// number of files, through includes and child layouts alike.
TEST_F(HostileSkin, FilesMultiplyingThemselvesStopAtTheBuildBudget) {
  // Each copy of self.xml includes three more copies, so only the per-build file budget stops the
  // growth.
  skin_.Write("self.xml",
              R"(<VerticalLayout><Include source="self.xml"/><Include source="self.xml"/>
      <Include source="self.xml"/></VerticalLayout>)");
  // The same explosion through ChildLayout instead of Include. It is loaded through a window, so
  // child layouts are resolved as they would be in use.
  skin_.Write(
      "child.xml",
      R"(<VerticalLayout><ChildLayout xmlfile="child.xml"/><ChildLayout xmlfile="child.xml"/>
      <ChildLayout xmlfile="child.xml"/></VerticalLayout>)");
  {
    platform::DebugCapture capture;
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.Create("self.xml"));
    ASSERT_NE(root, nullptr);
    // Each included copy contributes a single VerticalLayout, so the control count cannot exceed
    // the number of files read.
    EXPECT_LE(ShapeOf(root.get()).controls, platform::kMaxLayoutFilesPerBuild);
  }
  platform::DebugCapture capture;
  Open("<Window><ChildLayout xmlfile=\"child.xml\"/></Window>");
  ASSERT_NE(Root(), nullptr);
  // Each child.xml read adds a VerticalLayout and three ChildLayout controls, which is 4 per file.
  // The extra 1 is the ChildLayout written directly in the window.
  EXPECT_LE(ShapeOf(Root()).controls, 4 * platform::kMaxLayoutFilesPerBuild + 1);
}

// 16 includes nested in each other, each file 120 containers deep: the nesting limit holds for
// the whole tree, which then lays out and paints.
TEST_F(HostileSkin, NestingIsLimitedForTheWholeTreeAcrossIncludes) {
  // Files level0 to level15 each wrap an include of the next file in 120 VerticalLayouts.
  // Unlimited, that would be more than 1920 levels. The depth must come out exactly at
  // kMaxControlDepth, so deeper parts are cut while the rest of the tree is kept.
  for (int file = 0; file < 16; ++file) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "<VerticalLayout>";
    text += "<Include source=\"level" + std::to_string(file + 1) + ".xml\"/>";
    for (int i = 0; i < 120; ++i) text += "</VerticalLayout>";
    skin_.Write("level" + std::to_string(file) + ".xml", text);
  }
  skin_.Write("level16.xml", "<Control/>");
  Open("<Window><Include source=\"level0.xml\"/></Window>");
  ASSERT_NE(Root(), nullptr);
  const TreeShape shape = ShapeOf(Root());
  EXPECT_EQ(shape.depth, platform::kMaxControlDepth);
}

// The skin is the folder "skin"; beside it lies a layout an include must not reach.
TEST_F(HostileSkin, DocumentsOutsideTheSkinOrNotPlainFilesAreNotRead) {
  // The resource root is the "skin" subfolder, so outside.xml is written one level above it.
  CPaintManagerUI::SetResourcePath(skin_.File("skin"));
  skin_.Write("outside.xml", R"(<Control name="outside"/>)");
  skin_.Write("skin/part.xml", R"(<Control name="part"/>)");
  skin_.Write("skin/sub/part.xml", R"(<Control name="sub_part"/>)");
  // A resource id mapped to a path leaving the skin, so that escaping through ids is tested as
  // well as through literal paths.
  skin_.Write("skin/res.xml", R"(<Res><Xml id="XML_OUTSIDE" file="../outside.xml"/></Res>)");
  ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
  // Padding of kMaxDocumentBytes after a valid control pushes the file past the document size
  // limit.
  skin_.Write("skin/huge.xml",
              "<Control name=\"huge\"/>" + std::string(platform::kMaxDocumentBytes, ' '));
  // "sub/../sub/part.xml" resolves back inside the skin, yet it is expected to load nothing. Any
  // ".." component is refused, whatever it resolves to.
  struct Case {
    const char* layout;
    int controls;  // the root, the plain include beside, and an empty child layout
  } cases[] = {
      {R"(<Include source="../outside.xml"/>)", 2},
      {R"(<Include source="..\outside.xml"/>)", 2},
      {R"(<Include source="sub/../sub/part.xml"/>)", 2},
      {R"(<Include source="XML_OUTSIDE"/>)", 2},
      {R"(<Include source="/dev/zero"/>)", 2},
      {R"(<Include source="huge.xml"/>)", 2},
      {R"(<ChildLayout xmlfile="../outside.xml"/>)", 3},
      {R"(<ChildLayout xmlfile="XML_OUTSIDE"/>)", 3},
      {R"(<ChildLayout xmlfile="/dev/zero"/>)", 3},
  };
  // Each bad reference sits beside a good include, to check that refusing one document does not
  // abort the rest of the build.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Open(std::string("<Window><VerticalLayout>") + c.layout +
         "<Include source=\"part.xml\"/></VerticalLayout></Window>");
    ASSERT_NE(Root(), nullptr);
    EXPECT_NE(window_->Find("part"), nullptr);
    EXPECT_EQ(ShapeOf(Root()).controls, c.controls);
    EXPECT_EQ(window_->Find("outside"), nullptr);
    EXPECT_EQ(window_->Find("sub_part"), nullptr);
  }
  bool ok = true;
  // A device file yields an empty document, and the failure is reported through ok instead of
  // hanging on an endless read.
  EXPECT_TRUE(ReadSkinDocument("/dev/zero", ok).empty());
  EXPECT_FALSE(ok);
  // The document size limit also applies to language files.
  EXPECT_FALSE(CResourceManager::GetInstance().LoadLanguage("huge.xml"));
  EXPECT_FALSE(IsSkinDocumentInsideSkin("/etc/passwd"));
  EXPECT_TRUE(IsSkinDocumentInsideSkin("parts\\..x\\row.xml"));  // ".." only as a whole part
  // A backslash inside a relative path is taken as a separator into the subfolder, so sub_part
  // loads here.
  Open(R"(<Window><VerticalLayout><Include source="sub\part.xml"/></VerticalLayout></Window>)");
  EXPECT_NE(window_->Find("sub_part"), nullptr);
}

// Controls far larger than the window: the palette draws through a bounded surface, tiling
// paints only what is seen, and neither costs the whole control's area.
TEST_F(HostileSkin, HugeControlsPaintWithinBoundedWork) {
  // A 1x1 source makes each tiling case as costly as possible, because a 9999-pixel control would
  // need a tile for every pixel.
  skin_.WriteSolidPng("dot.png", 1, 1, kRed);
  // The cases cover a palette wider than 32767, a huge palette at doubled DPI, and a palette whose
  // bar height is larger than the palette itself. They also cover 9999-square images tiled both
  // ways and only horizontally.
  struct Case {
    const char* layout;
    int dpi;
    UiPoint drawn;  // a pixel the control paints
  } cases[] = {
      {R"(<ColorPalette float="true" pos="0,0,32768,20"/>)", 96, {2, 0}},
      {R"(<ColorPalette float="true" pos="0,0,9999,9999"/>)", 192, {2, 2}},
      {R"(<ColorPalette float="true" pos="0,0,100,10" barheight="40"/>)",
       96,
       {2, 6}},  // no palette rows
      {R"(<Control float="true" pos="0,0,9999,9999" bkimage="file='dot.png' xtiled='true' ytiled='true'"/>)",
       96,
       {2, 2}},
      {R"(<Control float="true" pos="0,0,9999,9999" bkimage="file='dot.png' xtiled='true'"/>)",
       96,
       {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Open(std::string("<Window><Container bkcolor=\"#FFFFFFFF\">") + c.layout +
         "</Container></Window>");
    // The DPI changes after the window opens, so the following paints use the new scale.
    window_->GetPaintManager().SetDPI(c.dpi);
    // Repeated paints check that bounded drawing keeps working after the first paint, not only on
    // it.
    for (int repaint = 0; repaint < 3; ++repaint) {
      Snapshot shot(Screen());
      EXPECT_NE(shot.At(c.drawn.x, c.drawn.y), kWhite);
    }
  }
  // Runs after the loop, so the window still holds the last case: the control tiled only
  // horizontally.
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(150, 150), kRed);  // the tile reaches every visible pixel
}

// Values outside the int range are clamped to plus or minus kMaxCoordinate. For example,
// -2147483649 becomes -kMaxCoordinate and 99999999999 becomes kMaxCoordinate, while an in-range -5
// is kept.
TEST_F(HostileSkin, CoordinatesBeyondTheIntRangeAreCut) {
  EXPECT_EQ(ParseRect("-2147483649,0,2147483647,10"),
            (UiRect{-platform::kMaxCoordinate, 0, platform::kMaxCoordinate, 10}));
  EXPECT_EQ(ParseSize("99999999999,-5"), (UiSize{platform::kMaxCoordinate, -5}));
  // Extreme insets, padding, child padding and sizes all in one layout. Adding them up during
  // layout must not overflow.
  Open(R"(<Window><VerticalLayout inset="0,0,-2147483649,0" childpadding="2147483647">
      <Control float="true" pos="-2147483649,0,2147483647,10" bkcolor="#FFFF0000"/>
      <Control height="2147483647" padding="-2147483648,2147483647,2147483647,-2147483648"/>
      <Control height="2147483647" width="-2147483648"/><Control height="2147483647"/>
    </VerticalLayout></Window>)");
  // The floating control is the first child of the root VerticalLayout. Its width, kMaxCoordinate
  // - (-kMaxCoordinate), shows that both clamped edges were kept.
  CControlUI* floating = static_cast<CContainerUI*>(Root())->GetItemAt(0);
  EXPECT_EQ(floating->GetPos().Width(), 2 * platform::kMaxCoordinate);
}

TEST_F(HostileSkin, DpiAndFontSizesAreClamped) {
  // A DPI of INT_MAX and font sizes of 100000 and -5: each must land on its limit.
  Open(R"(<Window dpi="2147483647"><Font id="0" name="DejaVu Sans" size="100000" default="true"/>
      <Font id="1" size="-5"/><VerticalLayout><Label text="Big" font="0"/><Label text="Small" font="1"/>
      </VerticalLayout></Window>)");
  CPaintManagerUI& manager = window_->GetPaintManager();
  EXPECT_EQ(manager.GetDPI(), platform::kMaxDpi);
  EXPECT_EQ(manager.GetFontInfo(0).size, platform::kMaxFontSize);
  EXPECT_EQ(manager.GetFontInfo(1).size, platform::kMinFontSize);
  // Setting the DPI in code is clamped too, not only values parsed from a skin.
  manager.SetDPI(1);
  EXPECT_EQ(manager.GetDPI(), platform::kMinDpi);
}

// A label text or language value of megabytes is laid out only up to kMaxTextBytes.
TEST_F(HostileSkin, LongTextsAreLaidOutOnlyUpToTheTextLimit) {
  // 3 MiB of ASCII followed by a three-byte UTF-8 sequence, so the text limit falls far before the
  // multibyte character.
  const std::string huge = std::string(3u << 20, 'W') + "\xE7\x81\xAF";
  skin_.Write("lang.xml", "<Language><Text id=\"long\" value=\"" + huge + "\"/></Language>");
  ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lang.xml"));
  TestWindow& w = Open(R"(<Window><VerticalLayout><Label name="long" text="%[long]" height="30"/>
      <Label name="measured" autocalcwidth="true" height="30"/><Control/></VerticalLayout></Window>)");
  // The control keeps the full text; only layout and measuring stop at the limit.
  EXPECT_EQ(w.Find("long")->GetText(), huge);
  // A 50 MiB text on an auto-width label is measured during the next paint.
  w.Find("measured")->SetText(std::string(50u << 20, 'x'));
  Snapshot shot(Screen());
  CPaintManagerUI* manager = &w.GetPaintManager();
  // Measuring the whole text and measuring its first kMaxTextBytes give the same result, so bytes
  // past the limit cost nothing.
  EXPECT_EQ(CRenderEngine::MeasureText(manager, huge, -1, DT_SINGLELINE, 0),
            CRenderEngine::MeasureText(manager, huge.substr(0, platform::kMaxTextBytes), -1,
                                       DT_SINGLELINE, 0));
}

}  // namespace
}  // namespace velmora::toolkit
