// What the custom controls draw: pixels of headless snapshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "panels/controls/audio_record_ui.h"
#include "panels/controls/chart_view_ui.h"
#include "panels/controls/circle_progress_ui.h"
#include "panels/controls/device_key_button_ui.h"
#include "panels/controls/wnd_ui.h"
#include "panels_fixture.h"
#include "platform/source_tree.h"
#include "toolkit/core/kept_look.h"
#include "toolkit/core/render_engine.h"

namespace velmora::panels {
namespace {

using testing::PanelsWindow;
using testing::Snapshot;
using toolkit::UiColor;
using toolkit::UiPoint;
using toolkit::UiRect;

constexpr UiColor kBack = 0xFF102030, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                  kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

class Paint : public PanelsWindow {
 protected:
  // Opens the keyboard's picture at the DPI (kPictureWidth x kPictureHeight at 96 DPI), its
  // lights in two colours and its caps labelled from kLegends in turn; the caps.
  std::vector<CDeviceKeyButtonUI*> OpenLabelledKeyPicture(int dpi);
};

constexpr int kPictureWidth = 720, kPictureHeight = 220;

struct RingCase {
  const char* what;
  int min, max, value, dpi;
  UiColor left, right, upperLeft, upperRight;  // ring samples
};

// A 100 x 100 ring: background red, fore green, inset 10 at 96 DPI. The pie starts at the
// bottom and runs clockwise, so half a range covers the left side.
TEST_F(Paint, CircleProgressDrawsTheRingOfItsValue) {
  const RingCase cases[] = {
      {"full", 0, 100, 100, 96, kGreen, kGreen, kGreen, kGreen},
      {"empty", 0, 100, 0, 96, kRed, kRed, kRed, kRed},
      {"half", 0, 100, 50, 96, kGreen, kRed, kGreen, kRed},
      {"three quarters", 0, 100, 75, 96, kGreen, kRed, kGreen, kGreen},
      {"range from 10 at its minimum", 10, 110, 10, 96, kRed, kRed, kRed, kRed},
      {"range from 10 at its maximum", 10, 110, 110, 96, kGreen, kGreen, kGreen, kGreen},
      {"range from 10 half way", 10, 110, 60, 96, kGreen, kRed, kGreen, kRed},
      {"ring scaled at 192 DPI", 0, 100, 100, 192, kGreen, kGreen, kGreen, kGreen},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(R"(<VerticalLayout bkcolor="#FF102030"><CircleProgress name="ring" float="true"
        pos="0,0,100,100" bkcolor="#FFFF0000" forecolor="#FF00FF00" min=")" +
             std::to_string(c.min) + "\" max=\"" + std::to_string(c.max) + "\" value=\"" +
             std::to_string(c.value) + "\"/></VerticalLayout>",
         300, 250, c.dpi);
    const auto at = [&](int x, int y) { return UiPoint{x * c.dpi / 96, y * c.dpi / 96}; };
    Snapshot shot(&Screen());
    const auto px = [&](UiPoint p) { return shot.At(p.x, p.y); };
    EXPECT_EQ(px(at(5, 50)), c.left);
    EXPECT_EQ(px(at(95, 50)), c.right);
    EXPECT_EQ(px(at(20, 20)), c.upperLeft);
    EXPECT_EQ(px(at(80, 20)), c.upperRight);
    EXPECT_EQ(px(at(50, 50)), kWhite);
    EXPECT_EQ(px(at(30, 50)), kWhite);  // inside the inset
    EXPECT_EQ(px(at(1, 1)), kBack);     // outside the circle
    EXPECT_EQ(px(at(120, 50)), kBack);  // outside the control
  }
}

struct LightCase {
  const char* what;
  bool lightingView;
  UiPoint offset;
  bool hideKeySet;
  UiColor light;
  UiPoint sample;
  UiColor expected;
};

// Button 10..50 with light colour red; its light image covers 20..40 of the window, its key
// image 10..20.
TEST_F(Paint, KeyButtonShowsItsLightColourThroughTheLightImageInLightingView) {
  skin_.WriteSolidPng("light.png", 8, 8, kWhite);
  skin_.WriteSolidPng("keyset.png", 8, 8, kGreen);
  const LightCase cases[] = {
      {"key view fills the background", false, {}, false, kRed, {15, 30}, kRed},
      {"lighting view leaves the background", true, {}, false, kRed, {15, 30}, kBack},
      {"lighting view colours the image", true, {}, false, kRed, {30, 30}, kRed},
      {"in the current light colour", true, {}, false, kBlue, {30, 30}, kBlue},
      {"moved by the offset", true, {5, 0}, false, kRed, {22, 30}, kBack},
      {"moved by the offset, far side", true, {5, 0}, false, kRed, {42, 30}, kRed},
      {"key image over it", true, {}, false, kRed, {12, 12}, kGreen},
      {"key image hidden", true, {}, true, kRed, {12, 12}, kBack},
      {"key image in key view", false, {}, false, kRed, {12, 12}, kGreen},
  };
  for (const LightCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(R"(<VerticalLayout bkcolor="#FF102030"><DeviceKeyButton name="key_1" float="true"
        pos="10,10,50,50" lightimage="file='light.png' dest='10,10,30,30'"
        keysetimage="file='keyset.png' dest='0,0,10,10'"/></VerticalLayout>)");
    auto* key = Find<CDeviceKeyButtonUI>("key_1", kDeviceKeyButtonClass);
    ASSERT_NE(key, nullptr);
    key->SetLightColor(c.light);
    key->SetLightingView(c.lightingView);
    key->SetLightOffset(c.offset);
    key->HideKeySetImage(c.hideKeySet);
    Snapshot shot(&Screen());
    EXPECT_EQ(shot.At(c.sample.x, c.sample.y), c.expected);
  }
}

// A selected key with a selection colour is framed 2 pixels wide in it; unselected, or without
// the colour, it keeps its own 1-pixel border.
TEST_F(Paint, SelectedKeyIsFramedInItsSelectionColour) {
  struct Case {
    const char* what;
    const char* colourAttribute;
    bool selected;
    UiColor edge, nextToEdge;  // the button's first and second column
  };
  const Case cases[] = {
      {"selected", R"(selectedbordercolor="#FF00FF00")", true, kGreen, kGreen},
      {"not selected", R"(selectedbordercolor="#FF00FF00")", false, kBlue, kRed},
      {"no selection colour", "", true, kBlue, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(std::string(R"(<VerticalLayout bkcolor="#FF102030"><DeviceKeyButton name="key_1"
        float="true" pos="10,10,50,50" bkcolor="#FFFF0000" bordercolor="#FF0000FF"
        bordersize="1" )") +
         c.colourAttribute + "/></VerticalLayout>");
    auto* key = Find<CDeviceKeyButtonUI>("key_1", kDeviceKeyButtonClass);
    ASSERT_NE(key, nullptr);
    key->SetKeySelected(c.selected);
    Snapshot shot(&Screen());
    EXPECT_EQ(shot.At(10, 30), c.edge);
    EXPECT_EQ(shot.At(11, 30), c.nextToEdge);
    EXPECT_EQ(shot.At(14, 30), kRed);
  }
}

// The keyboard's live picture as the skin has it: its selection panel and what it holds.
std::string KeyPicturePanel() {
  std::ifstream file(platform::SourceTreeDir() + "/skin/XML/DeviceXml/keyboard_key_light.xml");
  std::string picture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t at = picture.find("<SelectPanel");
  return at != std::string::npos ? picture.substr(at) : std::string();
}

// The keyboard's live picture as the skin has it (a light under each key cap, on a rounded
// panel), its lights stepped through colours that come back as an effect's do, a cap changing
// colour and keys selected on the way: at every step it looks the same drawn with the rounded
// fills' tiles (made the second time a fill is seen, then reused) as drawn without them, so a
// tile that no longer matches what it stands for shows.
TEST_F(Paint, KeyPictureLooksTheSameWithFillTilesAsWithout) {
  const std::string picture = KeyPicturePanel();
  ASSERT_FALSE(picture.empty());
  Open("<VerticalLayout bkcolor=\"#FF000000\">" + picture + "</VerticalLayout>", 720, 220);
  std::vector<CDeviceKeyButtonUI*> lights, caps;
  for (int position = 0; position < 200; ++position) {
    auto* light =
        Find<CDeviceKeyButtonUI>("light_" + std::to_string(position), kDeviceKeyButtonClass);
    auto* cap = Find<CDeviceKeyButtonUI>("key_" + std::to_string(position), kDeviceKeyButtonClass);
    if (light != nullptr) lights.push_back(light);
    if (cap != nullptr) caps.push_back(cap);
  }
  ASSERT_GT(lights.size(), 100u);
  ASSERT_GT(caps.size(), 100u);
  // A few colours at full and half brightness (the brightness is the colour's alpha).
  const UiColor colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFF00,
                             0x80FF00FF, 0xFF00FFFF, 0x40FFFFFF, 0xFF804020};
  const size_t kinds = std::size(colours);
  const size_t tilesBefore = toolkit::CRenderEngine::KeptFillTiles();
  for (size_t step = 0; step < 12; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    for (size_t i = 0; i < lights.size(); ++i)
      lights[i]->SetLightColor(colours[(i + step) % kinds]);
    if (step == 4) caps[2]->SetBkColor(0xE6303540);  // a cap in another colour
    if (step == 6) caps[5]->SetKeySelected(true);
    if (step == 7) caps[9]->SetText("Esc");          // a labelled cap is clipped to its shape
    if (step == 8) caps[2]->SetBkColor(0xE6181B22);  // and back
    toolkit::CRenderEngine::KeepFillTiles(false);
    Snapshot plain(&Screen());
    toolkit::CRenderEngine::KeepFillTiles(true);
    Snapshot tiled(&Screen());
    int differing = 0;
    for (int y = 0; y < 220; ++y) {
      for (int x = 0; x < 720; ++x) differing += tiled.At(x, y) != plain.At(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
  }
  // The lights' colours and the caps' came back: their fills were drawn through tiles.
  EXPECT_GE(toolkit::CRenderEngine::KeptFillTiles(), tilesBefore + kinds);
}

// Key cap legends in several languages and layouts: accents and marks placed over their
// letters, right-to-left text, long names that reach the corners.
constexpr const char* kLegends[] = {"Esc",         "F1",      "F12", "`",    "1",  "Q",     "W",
                                    "A",           "Ä",       "Й",   "Entf", "Fn", "Enter", "gy",
                                    "Backspace",   "Shift",   "中",  "ก",    "é",  "↑",     "Ctrl",
                                    "$",           "Ñ",       "Ö",   "กิ่",    "ع",  "कि",    "ffi",
                                    "Scroll Lock", "e\u0301", "Ǘ",   "→|"};

std::vector<CDeviceKeyButtonUI*> Paint::OpenLabelledKeyPicture(int dpi) {
  const std::string picture = KeyPicturePanel();
  EXPECT_FALSE(picture.empty());
  Open("<VerticalLayout bkcolor=\"#FF000000\">" + picture + "</VerticalLayout>",
       kPictureWidth * dpi / 96, kPictureHeight * dpi / 96, dpi);
  std::vector<CDeviceKeyButtonUI*> caps;
  for (int position = 0; position < 200; ++position) {
    auto* light =
        Find<CDeviceKeyButtonUI>("light_" + std::to_string(position), kDeviceKeyButtonClass);
    auto* cap = Find<CDeviceKeyButtonUI>("key_" + std::to_string(position), kDeviceKeyButtonClass);
    if (light != nullptr) light->SetLightColor(position % 2 == 0 ? 0xFFFF4000 : 0x8000A0FF);
    if (cap == nullptr) continue;
    cap->SetText(kLegends[caps.size() % std::size(kLegends)]);
    caps.push_back(cap);
  }
  return caps;
}

int DifferingPixels(const Snapshot& a, const Snapshot& b, int width, int height) {
  int differing = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) differing += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return differing;
}

// The key caps' legends at 96 and 144 DPI: a cap whose legend keeps off its rounded corners is
// drawn without the clip to its shape, and the picture is the same pixel for pixel as with
// every cap clipped.
TEST_F(Paint, KeyPictureLooksTheSameWithoutNeedlessCapClips) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(::testing::Message() << dpi << " DPI");
    const std::vector<CDeviceKeyButtonUI*> caps = OpenLabelledKeyPicture(dpi);
    const int width = kPictureWidth * dpi / 96, height = kPictureHeight * dpi / 96;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    size_t unclipped = 0;
    for (CDeviceKeyButtonUI* cap : caps) unclipped += cap->LayersClearOfCorners(cr) ? 1 : 0;
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    ASSERT_GT(caps.size(), 100u);
    EXPECT_GT(unclipped, caps.size() / 2);
    EXPECT_LT(unclipped, caps.size()) << "long legends reach the corners";
    toolkit::CControlUI::SkipNeedlessShapeClips(false);
    Snapshot clipped(&Screen());
    toolkit::CControlUI::SkipNeedlessShapeClips(true);
    Snapshot skipped(&Screen());
    EXPECT_EQ(DifferingPixels(skipped, clipped, width, height), 0);
  }
}

// The same picture with its legends drawn from their kept glyph runs (and not clipped where
// their ink stays within the cap) and through Pango's renderer: the same pixels at 96 and 144
// DPI, marks and right-to-left runs included. A legend in a markup colour has attributes and
// goes through the renderer either way.
TEST_F(Paint, KeyPictureLooksTheSameWithLegendsDrawnFromTheirGlyphs) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(::testing::Message() << dpi << " DPI");
    const std::vector<CDeviceKeyButtonUI*> caps = OpenLabelledKeyPicture(dpi);
    const int width = kPictureWidth * dpi / 96, height = kPictureHeight * dpi / 96;
    ASSERT_GT(caps.size(), 100u);
    caps[3]->SetShowHtml(true);
    caps[3]->SetText("<c #FF00FF00>Alt</c>");
    toolkit::CRenderEngine::DrawKeptGlyphs(false);
    Snapshot rendered(&Screen());
    toolkit::CRenderEngine::DrawKeptGlyphs(true);
    Snapshot direct(&Screen());
    EXPECT_EQ(DifferingPixels(direct, rendered, width, height), 0);
    // The legends are there to compare: without its legend a cap looks otherwise.
    caps[0]->SetText("");
    Snapshot unlabelled(&Screen());
    EXPECT_GT(DifferingPixels(direct, unlabelled, width, height), 10);
  }
}

// The largest difference of one colour component between two snapshots.
int LargestComponentDifference(const Snapshot& a, const Snapshot& b, int width, int height) {
  int largest = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      largest = std::max(largest, toolkit::testing::ComponentDifference(a.At(x, y), b.At(x, y)));
  }
  return largest;
}

// The labelled caps keep their looks, together as one layer of the picture, while the lights
// under them step through an effect's colours: at 96 and 144 DPI the picture looks as drawn
// layer by layer (a colour component may round the other way under a translucent cap), a
// light's step draws no cap and no layer again, and a cap that was selected, relabelled or
// recoloured on the way is drawn again, with the layer, and shows it.
TEST_F(Paint, KeyPictureLooksTheSameWithCapsKept) {
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(::testing::Message() << dpi << " DPI");
    std::vector<CDeviceKeyButtonUI*> caps = OpenLabelledKeyPicture(dpi);
    ASSERT_GT(caps.size(), 100u);
    std::vector<CDeviceKeyButtonUI*> lights;
    for (int position = 0; position < 200; ++position) {
      if (auto* light = Find<CDeviceKeyButtonUI>("light_" + std::to_string(position),
                                                 kDeviceKeyButtonClass)) {
        lights.push_back(light);
      }
    }
    const int width = kPictureWidth * dpi / 96, height = kPictureHeight * dpi / 96;
    const UiColor colours[] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x40FFFFFF, 0xFF804020};
    for (size_t step = 0; step < 6; ++step) {
      SCOPED_TRACE(::testing::Message() << "step " << step);
      for (size_t i = 0; i < lights.size(); ++i)
        lights[i]->SetLightColor(colours[(i + step) % std::size(colours)]);
      size_t changedPictures = 0;
      if (step == 2) {
        caps[4]->SetKeySelected(true);
        caps[7]->SetText("Home");
        caps[9]->SetBkColor(0xE6303540);
        changedPictures = 3 + 1;  // the caps and their layer
      }
      const size_t drawnBefore = toolkit::KeptLook::PicturesDrawn();
      Snapshot kept(&Screen());
      const size_t drawn = toolkit::KeptLook::PicturesDrawn() - drawnBefore;
      if (step == 0) {
        EXPECT_EQ(drawn, caps.size() + 1) << "every labelled cap keeps its look, in one layer";
      } else {
        EXPECT_EQ(drawn, changedPictures);
      }
      toolkit::KeptLook::KeepLooks(false);
      Snapshot layered(&Screen());
      toolkit::KeptLook::KeepLooks(true);
      EXPECT_LE(LargestComponentDifference(kept, layered, width, height), 1);
    }
  }
}

// Values 0..255 over a height of 256 rise value / 32 pixels; value 0 draws nothing.
TEST_F(Paint, AudioRecordDrawsOneThinBarPerValueUpToItsRightEdge) {
  Open(R"(<VerticalLayout bkcolor="#FF102030">
      <AudioRecord name="wide" float="true" pos="0,0,600,256"/>
      <AudioRecord name="narrow" float="true" pos="0,260,100,516"/></VerticalLayout>)",
       700, 520);
  Snapshot shot(&Screen());
  struct Sample {
    int x, y;
    UiColor expected;
  };
  const Sample samples[] = {
      {510, 255, kBlack}, {510, 249, kBlack}, {510, 248, kBack},  // value 255: 7 rows
      {511, 255, kBack},                                          // one pixel wide
      {200, 253, kBlack}, {200, 252, kBack},                      // value 100: 3 rows
      {62, 255, kBack},                                           // value 31: none
      {512, 255, kBack},                                          // value 0 from 256 on
      {98, 515, kBlack},  {100, 515, kBack},                      // stops at the right edge
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(::testing::Message() << s.x << "," << s.y);
    EXPECT_EQ(shot.At(s.x, s.y), s.expected);
  }
}

TEST_F(Paint, ChartViewDrawsPieSlicesAndBars) {
  Open(R"(<VerticalLayout bkcolor="#FF102030">
      <ChartView name="pie" float="true" pos="0,0,100,100"/>
      <ChartView name="bars" float="true" pos="100,0,300,100" view="histpgram"/></VerticalLayout>)");
  auto* pie = Find<CChartViewUI>("pie", kChartViewClass);
  auto* bars = Find<CChartViewUI>("bars", kChartViewClass);
  ASSERT_NE(pie, nullptr);
  ASSERT_NE(bars, nullptr);
  for (CChartViewUI* chart : {pie, bars}) {
    chart->Add("a", 1);
    chart->Add("b", 2);
  }
  Snapshot shot(&Screen());
  const UiColor first = CChartViewUI::ItemColor(0), second = CChartViewUI::ItemColor(1);
  // From the top clockwise: a third on the right, two thirds over the left.
  EXPECT_EQ(shot.At(80, 40), first);
  EXPECT_EQ(shot.At(20, 50), second);
  EXPECT_EQ(shot.At(1, 1), kBack);
  // Bars of 100 pixels' share each, half as wide, the largest value filling the height.
  EXPECT_EQ(bars->BarRect(0), (UiRect{125, 50, 175, 100}));
  EXPECT_EQ(bars->BarRect(1), (UiRect{225, 0, 275, 100}));
  EXPECT_EQ(shot.At(150, 75), first);
  EXPECT_EQ(shot.At(150, 25), kBack);
  EXPECT_EQ(shot.At(250, 5), second);
  EXPECT_EQ(shot.At(110, 75), kBack);
}

TEST_F(Paint, WndDrawsNothing) {
  Open(R"(<VerticalLayout bkcolor="#FF102030"><Wnd name="native" float="true" pos="0,0,50,50"
      bkcolor="#FFFF0000"/></VerticalLayout>)");
  Snapshot shot(&Screen());
  EXPECT_EQ(shot.At(25, 25), kBack);
}

}  // namespace
}  // namespace velmora::panels
