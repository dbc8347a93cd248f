// Rendering through the headless host: pixel probes on snapshots for colours, borders,
// images and image-string attributes, text in several scripts, DPI, and language switching.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "skin_fixture.h"
#include "snapshot.h"
#include "test_window.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/kept_look.h"
#include "toolkit/core/render_engine.h"

namespace velmora::toolkit {
namespace {

using testing::SkinFolder;
using testing::Snapshot;
using testing::TestWindow;

constexpr UiColor kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class Render : public ::testing::Test {
 protected:
  TestWindow& Open(const std::string& body, int width = 300, int height = 200, int dpi = 96) {
    window_ = std::make_unique<TestWindow>("<Window>" + body + "</Window>");
    EXPECT_TRUE(window_->Open(host_, width, height));
    window_->GetPaintManager().SetDPI(dpi);
    return *window_;
  }
  HeadlessWindow* Screen() { return window_->Screen(); }

  SkinFolder skin_;
  HeadlessHost host_;
  std::unique_ptr<TestWindow> window_;
};

TEST_F(Render, BackgroundColoursAndBorders) {
  Open(R"(<VerticalLayout bkcolor="#FF102030">
      <Control name="box" float="true" pos="10,10,60,60" bkcolor="#FFFF0000" bordersize="2" bordercolor="#FF0000FF"/>
      <Control name="round" float="true" pos="100,10,160,70" bkcolor="#FF00FF00" borderround="30,30"/>
    </VerticalLayout>)");
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(5, 5), 0xFF102030u);
  EXPECT_EQ(shot.At(30, 30), kRed);
  EXPECT_EQ(shot.At(10, 30), kBlue);  // border, inside the control's edge
  EXPECT_EQ(shot.At(11, 30), kBlue);
  EXPECT_EQ(shot.At(12, 30), kRed);
  EXPECT_EQ(shot.At(130, 40), kGreen);
  EXPECT_EQ(shot.At(101, 11), 0xFF102030u);  // the rounded corner is cut away
}

// A rounded fill lands on the pixels its path covers wherever it is drawn: placed on whole
// pixels (where it goes through a mask kept per size, and from its second time through a tile
// kept per size and colour), between pixels, scaled, and in colours that differ between fills
// of the same size. Each case is drawn three times: first fill, tile made, tile reused.
TEST(RoundedFill, CoversWhatItsPathCoversWhereverItLands) {
  struct Case {
    const char* what;
    double dx, dy, scale;
    UiColor color;
  };
  const Case cases[] = {
      {.what = "on whole pixels", .dx = 0, .dy = 0, .scale = 1, .color = 0xFFFF0000},
      {.what = "same size, another colour", .dx = 3, .dy = 1, .scale = 1, .color = 0x8000FF00},
      {.what = "between pixels", .dx = 0.5, .dy = 0.25, .scale = 1, .color = 0xFF0000FF},
      {.what = "scaled", .dx = 0, .dy = 0, .scale = 1.5, .color = 0xFFFF0000},
  };
  const UiRect rc{7, 5, 35, 33};
  for (int time = 0; time < 3; ++time) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << ", time " << time);
      cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
      cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
      for (cairo_surface_t* surface : {drawn, expected}) {
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, c.dx, c.dy);
        cairo_scale(cr, c.scale, c.scale);
        if (surface == drawn) {
          CRenderEngine::FillRoundRect(cr, rc, 12, 12, c.color);
        } else {
          CRenderEngine::RoundRectPath(cr, rc, 12, 12);
          CRenderEngine::SetSourceColor(cr, c.color);
          cairo_fill(cr);
        }
        cairo_destroy(cr);
      }
      int differing = 0, covered = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          const UiColor want = ReadPixel(expected, x, y);
          covered += want != 0 ? 1 : 0;
          differing += ReadPixel(drawn, x, y) != want ? 1 : 0;
        }
      }
      EXPECT_GT(covered, 500);
      EXPECT_EQ(differing, 0);
      cairo_surface_destroy(drawn);
      cairo_surface_destroy(expected);
    }
  }
}

// A rounded control repainted in part paints only the dirty part: its background no longer
// fills under a clip to its shape, but its shape is filled within the dirty area.
TEST_F(Render, PartOfARoundedControlRepaintsOnlyThatPart) {
  TestWindow& w = Open(R"(<VerticalLayout>
      <Control float="true" pos="10,10,70,50" bkcolor="#FF00FF00" borderround="12,12"/>
    </VerticalLayout>)");
  w.GetPaintManager().UpdateLayout();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
  cairo_t* cr = cairo_create(surface);
  w.GetPaintManager().Paint(cr, {0, 0, 40, 100});
  cairo_destroy(cr);
  EXPECT_EQ(ReadPixel(surface, 30, 30), kGreen);
  EXPECT_EQ(ReadPixel(surface, 39, 30), kGreen);
  EXPECT_EQ(ReadPixel(surface, 40, 30), 0u);  // outside the dirty area
  EXPECT_EQ(ReadPixel(surface, 60, 30), 0u);
  EXPECT_EQ(ReadPixel(surface, 10, 10), 0u);  // the rounded corner is cut away
  cairo_surface_destroy(surface);
}

// A repaint of part of the window starts at the innermost opaque container that hides
// everything under that part, and shows exactly what a repaint of the whole window shows
// there: a translucent control over the panel, the panel's rounded corners and a translucent
// container keep the repaint at the window's root; an empty overlay layer does not.
TEST_F(Render, APartialRepaintStartsAtTheOpaquePanelThatHidesItAndShowsTheSame) {
  TestWindow& w = Open(R"(<VerticalLayout name="root" bkcolor="#FF203040">
      <Control float="true" pos="0,0,300,200" bkcolor="#FF0000FF"/>
      <VerticalLayout name="panel" float="true" pos="20,20,220,160" bkcolor="#FF101217" borderround="20,20">
        <Control name="light" float="true" pos="20,20,60,60" bkcolor="#FFFF0000" borderround="6,6"/>
        <Control name="cap" float="true" pos="25,25,55,55" bkcolor="#E6181B22" borderround="5,5"/>
      </VerticalLayout>
      <Control name="badge" float="true" pos="150,100,200,150" bkcolor="#80FFFF00"/>
      <VerticalLayout name="veil" float="true" pos="230,20,290,100" bkcolor="#80FFFFFF">
        <Control name="inVeil" float="true" pos="10,10,40,40" bkcolor="#FF00FF00"/>
      </VerticalLayout>
      <VerticalLayout name="overlay" float="true" pos="0,0,300,200">
        <Control name="notShown" visible="false" bkcolor="#FFFFFFFF"/>
      </VerticalLayout>
    </VerticalLayout>)");
  CPaintManagerUI& manager = w.GetPaintManager();
  manager.UpdateLayout();
  const UiRect light = w.Find("light")->GetPos(), badge = w.Find("badge")->GetPos();
  const UiRect panel = w.Find("panel")->GetPos(), inVeil = w.Find("inVeil")->GetPos();
  ASSERT_EQ(panel.Intersect(light), light);
  cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
  cairo_t* cr = cairo_create(whole);
  manager.Paint(cr, {0, 0, 300, 200});
  cairo_destroy(cr);
  const struct {
    const char* what;
    UiRect dirty;
    const char* start;
  } cases[] = {
      {"a light on the panel", light, "panel"},
      {"under the translucent badge", badge.Intersect(panel), "root"},
      {"the panel's rounded corner",
       {panel.left, panel.top, panel.left + 6, panel.top + 6},
       "root"},
      {"inside a translucent container", inVeil, "root"},
  };
  auto* root = static_cast<CContainerUI*>(w.Find("root")->GetInterface("Container"));
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const CControlUI* start = root->FindPaintStart(row.dirty);
    EXPECT_EQ(start != nullptr ? start->GetName() : "", row.start);
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
    cr = cairo_create(part);
    cairo_set_source_rgb(cr, 1, 0, 1);  // what a repaint that skips a pixel leaves
    cairo_paint(cr);
    cairo_rectangle(cr, row.dirty.left, row.dirty.top, row.dirty.Width(), row.dirty.Height());
    cairo_clip(cr);
    manager.Paint(cr, row.dirty);
    cairo_destroy(cr);
    int differing = 0;
    for (int y = row.dirty.top; y < row.dirty.bottom; ++y) {
      for (int x = row.dirty.left; x < row.dirty.right; ++x)
        differing += ReadPixel(part, x, y) != ReadPixel(whole, x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    cairo_surface_destroy(part);
  }
  cairo_surface_destroy(whole);
}

TEST_F(Render, StateImagesFollowTheOptionsSelection) {
  skin_.WriteSolidPng("normal.png", 8, 8, kRed);
  skin_.WriteSolidPng("selected.png", 8, 8, kGreen);
  TestWindow& w = Open(R"(<VerticalLayout><Option name="opt" height="40" width="40"
      normalimage="normal.png" selectedimage="file='selected.png'"/><Control/></VerticalLayout>)");
  {
    Snapshot shot(Screen());
    EXPECT_EQ(shot.At(20, 20), kRed);
  }
  w.Click("opt");
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(20, 20), kGreen);
  EXPECT_EQ(shot.At(39, 39), kGreen);  // stretched over the whole control
}

TEST_F(Render, ImageStringAttributesChooseWhatIsDrawnWhere) {
  skin_.WriteSplitPng("split.png", 20, 10, kRed, kBlue);
  skin_.Write("res.xml", R"(<Res><Image name="split_res" file="split.png"/></Res>)");
  ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
  Open(R"(<VerticalLayout bkcolor="#FFFFFFFF">
      <Control float="true" pos="0,0,40,40" bkimage="file='split.png' source='10,0,20,10'"/>
      <Control float="true" pos="50,0,90,40" bkimage="file='split.png' fade='0'"/>
      <Control float="true" pos="100,0,140,40" bkimage="file='split.png' dest='0,0,20,20'"/>
      <Control float="true" pos="150,0,190,40" bkimage="res='split_res'"/>
      <Control float="true" pos="200,0,240,40" bkimage="file='missing.png'"/>
    </VerticalLayout>)");
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(5, 5), kBlue);  // only the right half of the image, stretched
  EXPECT_EQ(shot.At(35, 35), kBlue);
  EXPECT_EQ(shot.At(70, 20), kWhite);  // fully faded
  EXPECT_EQ(shot.At(105, 5), kRed);    // drawn into the top-left 20x20 only
  EXPECT_EQ(shot.At(130, 30), kWhite);
  EXPECT_EQ(shot.At(155, 20), kRed);  // resolved through res.xml
  EXPECT_EQ(shot.At(185, 20), kBlue);
  EXPECT_EQ(shot.At(220, 20), kWhite);  // a missing image draws nothing
}

TEST_F(Render, CornersStayUnscaledAndTilesRepeat) {
  skin_.WriteFramedPng("frame.png", 30, 5, kRed, kBlue);
  skin_.WriteSplitPng("stripe.png", 10, 10, kRed, kBlue);
  Open(R"(<VerticalLayout bkcolor="#FFFFFFFF">
      <Control float="true" pos="0,0,100,100" bkimage="file='frame.png' corner='5,5,5,5'"/>
      <Control float="true" pos="110,0,210,100" bkimage="file='frame.png'"/>
      <Control float="true" pos="0,110,100,150" bkimage="file='frame.png' corner='5,5,5,5' hole='true'"/>
      <Control float="true" pos="110,110,150,120" bkimage="file='stripe.png' xtiled='true'"/>
    </VerticalLayout>)",
       300, 200);
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(2, 50), kRed);  // edge kept 5 pixels wide
  EXPECT_EQ(shot.At(8, 50), kBlue);
  EXPECT_EQ(shot.At(97, 97), kRed);
  EXPECT_EQ(shot.At(50, 50), kBlue);
  EXPECT_EQ(shot.At(118, 50), kRed);    // plainly stretched, the edge grows to 16 pixels
  EXPECT_EQ(shot.At(50, 130), kWhite);  // the hole leaves the middle out
  EXPECT_EQ(shot.At(2, 130), kRed);
  for (int x : {112, 122, 132, 142}) EXPECT_EQ(shot.At(x, 115), kRed) << x;  // ten-pixel stripes
  for (int x : {117, 127, 137, 147}) EXPECT_EQ(shot.At(x, 115), kBlue) << x;
}

TEST_F(Render, TextIsDrawnInsideItsLabelInEveryScript) {
  Open(R"(<VerticalLayout bkcolor="#FFFFFFFF">
      <Label name="latin" height="30" text="Lighting" textcolor="#FF000000"/>
      <Label name="chinese" height="30" text="灯光效果" textcolor="#FF000000"/>
      <Label name="thai" height="30" text="แสงไฟ" textcolor="#FF000000"/>
      <Label name="empty" height="30" textcolor="#FF000000"/>
      <HorizontalLayout height="30"><Label name="clipped" width="60" endellipsis="true" textcolor="#FF000000"
        text="A very long text that cannot fit"/><Control name="beside"/></HorizontalLayout>
    </VerticalLayout>)");
  Snapshot shot(Screen());
  for (const char* name : {"latin", "chinese", "thai"}) {
    EXPECT_GT(shot.CountNot(window_->Find(name)->GetPos(), kWhite), 20) << name;
  }
  EXPECT_EQ(shot.CountNot(window_->Find("empty")->GetPos(), kWhite), 0);
  EXPECT_GT(shot.CountNot(window_->Find("clipped")->GetPos(), kWhite), 20);
  EXPECT_EQ(shot.CountNot(window_->Find("beside")->GetPos(), kWhite),
            0);  // ellipsised, not spilled
}

// The same text is laid out anew for each font it is drawn in, also when it was drawn before
// (laid-out texts are kept between paints).
TEST_F(Render, TheSameTextTakesTheFontItIsDrawnIn) {
  TestWindow& w = Open(R"(<Font id="0" name="DejaVu Sans" size="12"/>
      <Font id="1" name="DejaVu Sans" size="24"/>
      <Font id="2" name="DejaVu Sans" size="12" underline="true"/>
      <VerticalLayout bkcolor="#FFFFFFFF">
      <Label name="small" height="40" text="Lighting" font="0" textcolor="#FF000000"/>
      <Label name="other" height="40" text="Lighting" font="0" textcolor="#FF000000"/>
    </VerticalLayout>)");
  const auto inked = [&] {
    Snapshot shot(Screen());
    return shot.CountNot(w.Find("other")->GetPos(), kWhite);
  };
  const int small = inked();
  EXPECT_GT(small, 20);
  auto* other = static_cast<CLabelUI*>(w.Find("other"));
  other->SetFont(1);
  EXPECT_GT(inked(), small * 2);
  other->SetFont(2);
  EXPECT_GT(inked(), small);  // the underline
  other->SetFont(0);
  EXPECT_EQ(inked(), small);
}

// A window's pixels painted on a context of the test's own, with the antialiasing and the
// scale given: what a toolkit host hands the window differs from paint to paint.
std::vector<uint32_t> PaintedWith(TestWindow& w, cairo_antialias_t antialias, double scale = 1) {
  const int width = static_cast<int>(300 * scale), height = static_cast<int>(200 * scale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, antialias);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_scale(cr, scale, scale);
  static_cast<HostClient&>(w).OnHostPaint(cr, {0, 0, 300, 200});
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
  std::vector<uint32_t> pixels(data, data + static_cast<size_t>(width) * height);
  cairo_surface_destroy(surface);
  return pixels;
}

// A kept layout is drawn as a fresh one would be on each context: laid out again for other font
// options or another scale, and the same pixels again when the first context comes back.
TEST_F(Render, KeptTextsFollowTheContextTheyAreDrawnOn) {
  TestWindow& w = Open(R"(<Font id="0" name="DejaVu Sans" size="13"/>
      <VerticalLayout bkcolor="#FFFFFFFF"><Label height="40" text="Wave keyboard 7" font="0"
      textcolor="#FF000000"/><Control/></VerticalLayout>)");
  const std::vector<uint32_t> sharp = PaintedWith(w, CAIRO_ANTIALIAS_NONE);
  const auto grey = [](const std::vector<uint32_t>& pixels) {
    return std::count_if(pixels.begin(), pixels.end(),
                         [](uint32_t p) { return p != 0xFFFFFFFF && p != 0xFF000000; });
  };
  ASSERT_EQ(grey(sharp), 0);
  const std::vector<uint32_t> smooth = PaintedWith(w, CAIRO_ANTIALIAS_GRAY);
  EXPECT_GT(grey(smooth), 20) << "drawn with the first context's options";
  EXPECT_EQ(PaintedWith(w, CAIRO_ANTIALIAS_NONE), sharp);
  const std::vector<uint32_t> large = PaintedWith(w, CAIRO_ANTIALIAS_NONE, 2);
  EXPECT_GT(std::count(large.begin(), large.end(), 0xFF000000),
            std::count(sharp.begin(), sharp.end(), 0xFF000000) * 3);
  EXPECT_EQ(PaintedWith(w, CAIRO_ANTIALIAS_NONE), sharp);
  EXPECT_EQ(PaintedWith(w, CAIRO_ANTIALIAS_GRAY), smooth);
}

// A key cap whose legend changes (another language, another key layout) shows the new legend
// exactly as it showed it the first time, and never the one it showed before.
TEST_F(Render, AChangedLegendIsDrawnAsWhenItWasFirstShown) {
  TestWindow& w = Open(R"(<Font id="0" name="DejaVu Sans" size="10"/>
      <VerticalLayout bkcolor="#FF202020"><HorizontalLayout height="28"><Button name="cap"
      width="28" bkcolor="#E6181B22" borderround="5,5" textcolor="#FFE6E8EE" font="0"
      align="center"/><Control/></HorizontalLayout><Control/></VerticalLayout>)");
  const std::string legends[] = {"Q", "A", "Ä", "Й", "Fn", "Entf"};
  std::map<std::string, std::vector<uint32_t>> first;
  for (const std::string& legend : legends) {
    w.Find("cap")->SetText(legend);
    first[legend] = PaintedWith(w, CAIRO_ANTIALIAS_GRAY);
  }
  for (const auto& [legend, pixels] : first) {
    for (const auto& [other, otherPixels] : first) {
      if (other != legend) {
        EXPECT_NE(pixels, otherPixels) << legend << " drawn as " << other;
      }
    }
  }
  for (auto it = std::rbegin(legends); it != std::rend(legends); ++it) {
    w.Find("cap")->SetText(*it);
    EXPECT_EQ(PaintedWith(w, CAIRO_ANTIALIAS_GRAY), first[*it]) << *it;
  }
}

// Texts without attributes are drawn from their kept glyph runs, with no clip where their ink
// stays inside their rectangle: the same pixels as Pango's renderer draws, in every layout a
// label has (centred, wrapped over lines, cut with an ellipsis, overflowing its rectangle), in
// scripts whose marks sit over their letters or that run right to left, at 96 and 144 DPI, on
// contexts with and without antialiasing. Texts with attributes (markup, an underlined font)
// take the renderer either way.
TEST_F(Render, TextsDrawnFromTheirGlyphsLookAsThroughPangosRenderer) {
  const std::string body = R"(<Font id="0" name="DejaVu Sans" size="10"/>
      <Font id="1" name="DejaVu Sans" size="10" underline="true"/>
      <VerticalLayout bkcolor="#FF202020">
      <HorizontalLayout height="24">
        <Label width="60" text="Wave 7" textcolor="#FFE6E8EE" align="center"/>
        <Label width="40" text="กิ่งไม้" textcolor="#FFFFFF00" align="center" font="0"/>
        <Label width="40" text="عربي" textcolor="#FF00FFFF" font="0"/>
        <Label width="40" text="हिन्दी" textcolor="#FFFF00FF" font="0"/>
        <Label width="30" text="中文" textcolor="#FFFFFFFF" align="right"/>
        <Label width="40" text="ffi é q̣́ بَ" textcolor="#80FFFFFF"/>
        <Label width="20" text="Backspace" textcolor="#FFFFFFFF" font="0"/>
      </HorizontalLayout>
      <HorizontalLayout height="40">
        <Label width="70" text="A text wrapped over several lines" wordbreak="true"
          textcolor="#FFFFFFFF" align="center"/>
        <Label width="60" text="A very long text that cannot fit" endellipsis="true"
          textcolor="#FFFFFFFF"/>
        <Label width="60" text="Underlined" font="1" textcolor="#FFFFFFFF"/>
        <Label width="60" text="&lt;c #FF00FF00&gt;Green&lt;/c&gt; text" showhtml="true"
          textcolor="#FFFFFFFF"/>
      </HorizontalLayout><Control/></VerticalLayout>)";
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(::testing::Message() << dpi << " DPI");
    TestWindow& w = Open(body, 300, 200, dpi);
    for (const cairo_antialias_t antialias : {CAIRO_ANTIALIAS_GRAY, CAIRO_ANTIALIAS_NONE}) {
      CRenderEngine::DrawKeptGlyphs(false);
      const std::vector<uint32_t> rendered = PaintedWith(w, antialias);
      CRenderEngine::DrawKeptGlyphs(true);
      const std::vector<uint32_t> direct = PaintedWith(w, antialias);
      EXPECT_GT(
          std::count_if(direct.begin(), direct.end(), [](uint32_t p) { return p != 0xFF202020; }),
          500);
      size_t differing = 0;
      for (size_t i = 0; i < direct.size(); ++i) differing += direct[i] != rendered[i] ? 1 : 0;
      EXPECT_EQ(differing, 0u) << "antialias " << antialias;
    }
  }
}

// A key cap that keeps its look, over a light that changes colour.
class KeptCap : public CButtonUI {
 public:
  bool KeepsLook() const override { return true; }
};

// The largest difference of one colour component between two pictures of the same size.
int LargestComponentDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    largest = std::max(largest, testing::ComponentDifference(a[i], b[i]));
  return largest;
}

// A cap that keeps its look shows what it would show drawn layer by layer (a colour component
// may round the other way where a translucent cap lies over the light), through every kind of
// change to it: its picture is drawn again after a change of its own, of the window's fonts or
// DPI, or of the context's font options, and is only copied while just the light under it
// changes. A context that scales draws the layers themselves.
TEST_F(Render, AKeptLookIsDrawnAgainExactlyWhenWhatItShowsChanged) {
  const std::string body = R"(<Font id="0" name="DejaVu Sans" size="10"/>
      <VerticalLayout bkcolor="#FF202020">
      <Control name="light" float="true" pos="10,10,44,44" bkcolor="#FFFF0000" borderround="6,6"/>
      <KeptCap name="cap" float="true" pos="13,13,41,41" bkcolor="#E6181B22" borderround="5,5"
        hotbkcolor="#E6303540" textcolor="#FFE6E8EE" font="0" align="center" text="Q"
        bordercolor="#FF2DD4BF" bordersize="0"/>
      </VerticalLayout>)";
  window_ = std::make_unique<TestWindow>("<Window>" + body + "</Window>");
  window_->creator = [](const std::string& name) -> CControlUI* {
    return name == "KeptCap" ? new KeptCap : nullptr;
  };
  ASSERT_TRUE(window_->Open(host_, 300, 200));
  TestWindow& w = *window_;
  CControlUI* light = w.Find("light");
  auto* cap = static_cast<KeptCap*>(w.Find("cap"));
  ASSERT_NE(cap, nullptr);
  cairo_antialias_t antialias = CAIRO_ANTIALIAS_GRAY;
  struct Change {
    const char* what;
    std::function<void()> make;
    bool drawsAgain;
  };
  const Change changes[] = {
      {"the first paint", [] {}, true},
      {"the light under it", [&] { light->SetBkColor(0xFF00FF00); }, false},
      {"a translucent light", [&] { light->SetBkColor(0x8000A0FF); }, false},
      {"its legend", [&] { cap->SetText("Ä"); }, true},
      {"its colour", [&] { cap->SetBkColor(0xE6402020); }, true},
      {"its text colour", [&] { cap->SetTextColor(0xFFFFFF00); }, true},
      {"its border", [&] { cap->SetBorderSize(2); }, true},
      {"the pointer over it",
       [&] {
         TEventUI enter;
         enter.Type = UiEventType::MouseEnter;
         cap->DoEvent(enter);
       },
       true},
      {"the window's font",
       [&] { w.GetPaintManager().AddFont(0, "DejaVu Sans", 14, true, false, false); }, true},
      {"the context's antialiasing", [&] { antialias = CAIRO_ANTIALIAS_NONE; }, true},
      {"the window's DPI", [&] { w.GetPaintManager().SetDPI(144); }, true},
      {"the light again", [&] { light->SetBkColor(0xFFFFFFFF); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    const size_t drawnBefore = KeptLook::PicturesDrawn();
    KeptLook::KeepLooks(true);
    const std::vector<uint32_t> kept = PaintedWith(w, antialias);
    const size_t drawn = KeptLook::PicturesDrawn() - drawnBefore;
    EXPECT_EQ(drawn > 0, change.drawsAgain) << drawn << " pictures drawn";
    KeptLook::KeepLooks(false);
    const std::vector<uint32_t> layered = PaintedWith(w, antialias);
    KeptLook::KeepLooks(true);
    EXPECT_LE(LargestComponentDifference(kept, layered), 1);
    EXPECT_EQ(PaintedWith(w, antialias), kept) << "copied again the same";
  }
  const size_t drawnBefore = KeptLook::PicturesDrawn();
  KeptLook::KeepLooks(false);
  const std::vector<uint32_t> layered = PaintedWith(w, antialias, 2);
  KeptLook::KeepLooks(true);
  EXPECT_EQ(PaintedWith(w, antialias, 2), layered);
  EXPECT_EQ(KeptLook::PicturesDrawn(), drawnBefore);
}

// A panel that keeps its caps as one layer over the lights.
class LayeredPanel : public CVerticalLayoutUI {
 public:
  LayeredPanel() { KeepChildLayer(true); }
};

// The caps of a panel that keeps them as one layer show what painting the children in order
// shows (within a colour step under a translucent cap): the layer is drawn again only when a
// cap changed (with that cap's own picture) or the window's look did, and not used while a
// child painted after a cap overlaps it, which would otherwise end up under the cap.
TEST_F(Render, KeptCapsAsOneLayerShowWhatTheChildrenInOrderShow) {
  const std::string body = R"(<Font id="0" name="DejaVu Sans" size="10"/>
      <VerticalLayout bkcolor="#FF202020"><LayeredPanel name="panel" bkcolor="#FF101217">
      <Control name="light1" float="true" pos="10,10,44,44" bkcolor="#FFFF0000" borderround="6,6"/>
      <KeptCap name="cap1" float="true" pos="13,13,41,41" bkcolor="#E6181B22" borderround="5,5"
        textcolor="#FFE6E8EE" font="0" align="center" text="Q"/>
      <Control name="light2" float="true" pos="50,10,84,44" bkcolor="#FF00FF00" borderround="6,6"/>
      <KeptCap name="cap2" float="true" pos="53,13,81,41" bkcolor="#E6181B22" borderround="5,5"
        textcolor="#FFE6E8EE" font="0" align="center" text="W"/>
      <Control name="over" float="true" pos="30,20,60,30" bkcolor="#C00000FF" visible="false"/>
      </LayeredPanel></VerticalLayout>)";
  window_ = std::make_unique<TestWindow>("<Window>" + body + "</Window>");
  window_->creator = [](const std::string& name) -> CControlUI* {
    if (name == "KeptCap") return new KeptCap;
    return name == "LayeredPanel" ? new LayeredPanel : nullptr;
  };
  ASSERT_TRUE(window_->Open(host_, 300, 200));
  TestWindow& w = *window_;
  CControlUI* light1 = w.Find("light1");
  CControlUI* cap2 = w.Find("cap2");
  CControlUI* over = w.Find("over");
  ASSERT_NE(over, nullptr);
  struct Change {
    const char* what;
    std::function<void()> make;
    size_t picturesDrawn;
  };
  const Change changes[] = {
      {"the first paint", [] {}, 2 + 1},
      {"a light", [&] { light1->SetBkColor(0xFF0000FF); }, 0},
      {"a cap's legend", [&] { cap2->SetText("E"); }, 1 + 1},
      {"a later child over a cap", [&] { over->SetVisible(true); }, 0},
      {"a light under it", [&] { light1->SetBkColor(0xFFFFFF00); }, 0},
      {"the later child gone", [&] { over->SetVisible(false); }, 0},  // the layer still holds
      {"the window's DPI", [&] { w.GetPaintManager().SetDPI(144); }, 2 + 1},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    const size_t drawnBefore = KeptLook::PicturesDrawn();
    const std::vector<uint32_t> kept = PaintedWith(w, CAIRO_ANTIALIAS_GRAY);
    EXPECT_EQ(KeptLook::PicturesDrawn() - drawnBefore, change.picturesDrawn);
    KeptLook::KeepLooks(false);
    const std::vector<uint32_t> inOrder = PaintedWith(w, CAIRO_ANTIALIAS_GRAY);
    KeptLook::KeepLooks(true);
    EXPECT_LE(LargestComponentDifference(kept, inOrder), 1);
  }
}

TEST_F(Render, ProgressFillsUpToItsValue) {
  TestWindow& w =
      Open(R"(<VerticalLayout bkcolor="#FFFFFFFF"><Progress name="p" height="20" width="200"
      min="0" max="100" value="50" forecolor="#FF00FF00"/><Control/></VerticalLayout>)");
  {
    Snapshot shot(Screen());
    EXPECT_EQ(shot.At(50, 10), kGreen);
    EXPECT_EQ(shot.At(150, 10), kWhite);
  }
  w.FindAs<CProgressUI>("p", "Progress")->SetValue(100);
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(199, 10), kGreen);
}

TEST_F(Render, HigherDpiDrawsLarger) {
  const char* body = R"(<VerticalLayout bkcolor="#FFFFFFFF">
      <Control float="true" pos="10,10,110,40" bkcolor="#FFFF0000"/></VerticalLayout>)";
  Open(body, 300, 200, 96);
  {
    Snapshot shot(Screen());
    EXPECT_EQ(shot.At(100, 20), kRed);
    EXPECT_EQ(shot.At(140, 20), kWhite);
  }
  Open(body, 300, 200, 144);
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(15, 15), kRed);
  EXPECT_EQ(shot.At(14, 20), kWhite);  // the left edge moved from 10 to 15
  EXPECT_EQ(shot.At(160, 50), kRed);   // 15 + 150 wide, 15 + 45 high
  EXPECT_EQ(shot.At(166, 20), kWhite);
}

TEST_F(Render, ScrolledListDrawsThePartlyVisibleFirstRow) {
  std::string body = R"(<VerticalLayout><List name="list" height="100" bkcolor="#FFFFFFFF">)";
  for (int i = 0; i < 8; ++i) {
    body += "<ListLabelElement name=\"row" + std::to_string(i) + "\" height=\"25\" bkcolor=\"" +
            (i % 2 == 0 ? "#FFFF0000" : "#FF0000FF") + "\"/>";
  }
  body += "</List><Control/></VerticalLayout>";
  TestWindow& w = Open(body);
  auto* list = w.FindAs<CListUI>("list", "List");
  Screen()->Wheel(20, 50, -120);
  ASSERT_GT(list->GetScrollPos().cy, 0);
  ASSERT_NE(list->GetScrollPos().cy % 25, 0);  // the first visible row is cut by the top edge
  const UiRect inner = list->GetPos();
  const int firstRow = list->GetScrollPos().cy / 25;
  Snapshot shot(Screen());
  EXPECT_EQ(shot.At(inner.left + 10, inner.top + 1), firstRow % 2 == 0 ? kRed : kBlue);
  EXPECT_EQ(shot.At(inner.left + 10, inner.bottom - 2),
            ((list->GetScrollPos().cy + 98) / 25) % 2 == 0 ? kRed : kBlue);
}

TEST_F(Render, SaveSnapshotWritesAPng) {
  Open(R"(<VerticalLayout bkcolor="#FF00FF00"/>)", 64, 48);
  const std::string path = skin_.File("shot.png");
  ASSERT_TRUE(Screen()->SaveSnapshot(path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 64);
  EXPECT_EQ(cairo_image_surface_get_height(png), 48);
  EXPECT_EQ(ReadPixel(png, 32, 24), kGreen);
  cairo_surface_destroy(png);
  EXPECT_FALSE(Screen()->SaveSnapshot(skin_.File("no/such/folder/shot.png")));
}

class QueryHook : public IQueryControlText {
 public:
  std::string QueryControlText(const std::string& key, const std::string&) override {
    return key == "hooked" ? "from the window" : std::string();
  }
};

TEST_F(Render, LanguageReloadChangesTheShownTexts) {
  skin_.Write("lang/en.xml", R"(<Language name="English"><Text id="title" value="Hi"/>
      <Text id="tip">Hint</Text></Language>)");
  skin_.Write(
      "lang/de.xml",
      R"(<Language name="Deutsch"><Text id="title" value="Guten Tag, willkommen"/></Language>)");
  CResourceManager& resources = CResourceManager::GetInstance();
  ASSERT_TRUE(resources.LoadLanguage("lang/en.xml"));
  resources.SetLanguage("English");
  TestWindow& w =
      Open(R"(<VerticalLayout bkcolor="#FFFFFFFF"><Label name="title" height="30" text="%[title]"
      tooltip="%[tip]" textcolor="#FF000000" autocalcwidth="true"/><Label name="keyed" height="30" text="hooked"
      resourcetext="true"/><Label name="unknown" height="30" text="%[nothing]"/><Control/></VerticalLayout>)");
  QueryHook hook;
  resources.SetTextQueryInterface(&hook);
  EXPECT_EQ(w.Find("title")->GetText(), "Hi");
  EXPECT_EQ(w.Find("title")->GetToolTip(), "Hint");
  EXPECT_EQ(w.Find("keyed")->GetText(), "from the window");
  EXPECT_EQ(w.Find("unknown")->GetText(), "nothing");  // an unknown key shows itself
  int before = 0;
  {
    Snapshot shot(Screen());
    before = shot.CountNot({0, 0, 300, 30}, kWhite);
  }
  ASSERT_TRUE(resources.LoadLanguage("lang/de.xml"));
  resources.SetLanguage("Deutsch");
  resources.ReloadText();
  EXPECT_EQ(w.Find("title")->GetText(), "Guten Tag, willkommen");
  Snapshot shot(Screen());
  EXPECT_GT(shot.CountNot({0, 0, 300, 30}, kWhite), before * 2);
  EXPECT_EQ(resources.GetLanguage(), "Deutsch");
  // A file that is not a language file leaves the texts as they were.
  skin_.Write("lang/broken.xml", "<Language><Text id=");
  EXPECT_FALSE(resources.LoadLanguage("lang/broken.xml"));
  EXPECT_EQ(w.Find("title")->GetText(), "Guten Tag, willkommen");
  resources.SetTextQueryInterface(nullptr);
}

}  // namespace
}  // namespace velmora::toolkit
