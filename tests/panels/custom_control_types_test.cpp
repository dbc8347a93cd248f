// The table of the program's own control types, the attributes the controls take from
// layouts, and the device side's key button binding over real key buttons.

#include "panels/controls/custom_control_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/key_button_binding.h"
#include "app/toolkit_page.h"
#include "panels/controls/audio_record_ui.h"
#include "panels/controls/chart_view_ui.h"
#include "panels/controls/device_key_button_ui.h"
#include "panels/controls/wnd_ui.h"
#include "panels_fixture.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

using testing::PanelsWindow;

// Each row pairs a type name with its class name. The inner loop asks CreateCustomControl for the
// type name as written and in lower case. The factory is asked only for the class name, and only
// after RegisterCustomControlClasses. Every object, however it is made, must report the plain type
// name from GetClass. The row "CloudShareListItemUI" keeps its UI suffix in the type name as well.
TEST(CustomControlTypes, EveryTypeIsMadeByItsNameInAnyCaseAndByItsClassName) {
  const struct {
    const char* typeName;
    const char* className;
  } expected[] = {
      {"CircleProgress", "CCircleProgressUI"},
      {"DeviceKeyButton", "CDeviceKeyButtonUI"},
      {"HandImgButton", "CHandImgButtonUI"},
      {"HandImgSelectButton", "CHandImgSelectButtonUI"},
      {"RedioMacroButton", "CRedioMacroButtonUI"},
      {"SelectPanel", "CSelectPanelUI"},
      {"AudioRecord", "CAudioRecordUI"},
      {"ChartView", "CChartViewUI"},
      {"Wnd", "CWndUI"},
      {"CloudShareListItemUI", "CCloudShareListItemUI"},
      {"ComboEditContainerElement", "CComboEditContainerElementUI"},
      {"LightControl", "CLightControlUI"},
      {"DeviceProfile", "CDeviceProfileUI"},
      {"MacroControl", "CMacroControlUI"},
      {"ShootControl", "CShootControlUI"},
      {"ShootPatternView", "CShootPatternViewUI"},
      {"KeySetControl", "CKeySetControlUI"},
      {"Voice7720Control", "CVoice7720ControlUI"},
      {"MagicControl", "CMagicControlUI"},
  };
  // The table and the list must have the same length, so a type added to CustomControlTypes
  // without a row here fails the test. The list holds nineteen rows.
  ASSERT_EQ(CustomControlTypes().size(), std::size(expected));
  RegisterCustomControlClasses();
  for (const auto& e : expected) {
    SCOPED_TRACE(e.typeName);
    // Lower-casing goes through toolkit::ToLowerAscii, so "ChartView" is also tried as
    // "chartview". Both spellings must give an object whose class is the mixed-case type name.
    for (const std::string& name : {std::string(e.typeName), toolkit::ToLowerAscii(e.typeName)}) {
      std::unique_ptr<toolkit::CControlUI> control(CreateCustomControl(name));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(control->GetClass(), e.typeName);
    }
    std::unique_ptr<toolkit::CControlUI> registered(
        toolkit::CControlFactory::GetInstance().CreateControl(e.className));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->GetClass(), e.typeName);
  }
  // "Button" is a toolkit type, not one of the program's own, so CreateCustomControl gives null
  // for it.
  EXPECT_EQ(CreateCustomControl("Button"), nullptr);
  // The factory is a process-wide singleton. The class names are unregistered so that later tests
  // in the same run start without them.
  for (const CustomControlType& type : CustomControlTypes())
    toolkit::CControlFactory::GetInstance().UnregistControl(std::string(type.className));
}

class Attributes : public PanelsWindow {};

// Each layout uses a different view value with the same set of other attributes. The attribute
// names are written in mixed case, for example "ShowText" and "showhtml", and the numbers and file
// names must still be read. The view value "histpgram" is matched in any case, while "bars" is
// unknown and leaves the kind as Pie.
TEST_F(Attributes, ChartViewReadsItsAttributes) {
  const struct {
    const char* view;
    ChartViewKind kind;
  } views[] = {{"pie", ChartViewKind::Pie},
               {"histpgram", ChartViewKind::Histogram},
               {"HistPgram", ChartViewKind::Histogram},
               {"bars", ChartViewKind::Pie}};  // unknown: the pie stays
  for (const auto& v : views) {
    SCOPED_TRACE(v.view);
    Open(std::string(R"(<VerticalLayout><ChartView name="chart" view=")") + v.view +
         R"(" ShowText="true" showhtml="1" font="3" pillarimage="p.png" pillarimagewidth="20"
         shadowimage="s.png" shadowimageheight="10"/></VerticalLayout>)");
    auto* chart = Find<CChartViewUI>("chart", kChartViewClass);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetViewKind(), v.kind);
    EXPECT_TRUE(chart->IsShowText());
    EXPECT_TRUE(chart->IsShowHtml());
    EXPECT_EQ(chart->GetFont(), 3);
    EXPECT_EQ(chart->GetPillarImage(), "p.png");
    EXPECT_EQ(chart->GetPillarImageWidth(), 20);
    EXPECT_EQ(chart->GetShadowImage(), "s.png");
    EXPECT_EQ(chart->GetShadowImageHeight(), 10);
  }
}

// The window opens at 300x200 and 192 DPI, so the 200x100 chart becomes 400x200. Bar 1 holds the
// largest value, 4, so it reaches the top at y 0. Bar 0 holds value 1, so its height is a quarter
// of the 180 pixels, 45, and it starts at y 135. A zero value gives an empty rectangle.
TEST_F(Attributes, ChartBarsMakeRoomForPillarWidthAndShadow) {
  Open(R"(<VerticalLayout><ChartView name="chart" float="true" pos="0,0,200,100"
      view="histpgram" pillarimagewidth="20" shadowimageheight="10"/></VerticalLayout>)",
       300, 200, 192);
  auto* chart = Find<CChartViewUI>("chart", kChartViewClass);
  chart->Add("low", 1);
  chart->Add("high", 4);
  chart->Add("none", 0);
  // At 192 DPI: 400 x 200, three shares of 133, pillars 40 wide, the base 20 above the bottom.
  EXPECT_EQ(chart->BarRect(1), (toolkit::UiRect{133 + 46, 0, 133 + 86, 180}));
  EXPECT_EQ(chart->BarRect(0), (toolkit::UiRect{46, 135, 86, 180}));
  EXPECT_TRUE(chart->BarRect(2).IsEmpty());
}

// The attribute names are again mixed case. The last three checks give the key button's starting
// state when the layout sets only its images and a colour.
TEST_F(Attributes, KeyButtonTakesItsImagesFromTheLayout) {
  Open(R"(<VerticalLayout><DeviceKeyButton name="key_1" LightImage="l.png" keysetimage="k.png"
      gmnametextcolor="#FF00FF00"/></VerticalLayout>)");
  auto* key = Find<CDeviceKeyButtonUI>("key_1", kDeviceKeyButtonClass);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetLightImage(), "l.png");
  EXPECT_EQ(key->GetKeySetImage(), "k.png");
  EXPECT_FALSE(key->IsKeySelected());
  EXPECT_FALSE(key->IsLightingView());
  EXPECT_FALSE(key->IsKeySetImageHidden());
}

// A freshly built recorder, with no window, holds 500 values. The first 256 equal their own index,
// so index 128 holds 128. Indices 256 through 499 hold 0.
TEST(AudioRecord, StartsWithTheFirst256ValuesRising) {
  CAudioRecordUI record;
  const struct {
    int index;
    int32_t value;
  } cases[] = {{0, 0}, {1, 1}, {128, 128}, {255, 255}, {256, 0}, {499, 0}};
  ASSERT_EQ(record.GetValues().size(), 500u);
  for (const auto& c : cases) EXPECT_EQ(record.GetValues()[c.index], c.value) << c.index;
}

// At 96 DPI, bar 255 starts at x 510, twice its index, and is 1 pixel wide and 7 high above the
// bottom at 256. At 192 DPI the same bar starts at 1020, is 2 wide and 15 high. Bar 40, whose
// value is 40, is 1 pixel high at 96 DPI and 2 at 192. Index 0 holds value 0, and 500 is past the
// end, so both give empty rectangles.
TEST_F(Attributes, AudioRecordBarsFollowTheDpi) {
  const struct {
    int dpi;
    toolkit::UiRect bar255, bar40;
  } cases[] = {
      {96, {510, 249, 511, 256}, {80, 255, 81, 256}},
      {192, {1020, 497, 1022, 512}, {160, 510, 162, 512}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    Open(R"(<VerticalLayout><AudioRecord name="rec" float="true" pos="0,0,600,256"/>
        </VerticalLayout>)",
         1300, 600, c.dpi);
    auto* record = Find<CAudioRecordUI>("rec", kAudioRecordClass);
    EXPECT_EQ(record->BarRect(255), c.bar255);
    EXPECT_EQ(record->BarRect(40), c.bar40);
    EXPECT_TRUE(record->BarRect(0).IsEmpty());
    EXPECT_TRUE(record->BarRect(500).IsEmpty());
  }
}

// The Wnd sits after a 50-wide control, so its area starts at x 50 and is 100 wide. Without a size
// given, the window is 200 high. Setting the handler reports the current placement at once, which
// is why one entry is already there before any layout change.
TEST_F(Attributes, WndReportsWhereAndWhetherItShows) {
  auto& w = Open(R"(<HorizontalLayout><Control width="50"/><Wnd name="native" width="100"/>
      <Control/></HorizontalLayout>)");
  auto* wnd = Find<CWndUI>("native", kWndClass);
  ASSERT_NE(wnd, nullptr);
  std::vector<std::pair<toolkit::UiRect, bool>> placements;
  wnd->SetPlacementHandler(
      [&](const toolkit::UiRect& area, bool shown) { placements.emplace_back(area, shown); });
  ASSERT_EQ(placements.size(), 1u);
  EXPECT_EQ(placements[0].first, (toolkit::UiRect{50, 0, 150, 200}));
  EXPECT_TRUE(placements[0].second);

  // Shrinking the client to 120 high and laying out again gives exactly one new report, with the
  // new height.
  w.GetPaintManager().SetClientSize(300, 120);
  w.GetPaintManager().UpdateLayout();
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_EQ(placements[1].first, (toolkit::UiRect{50, 0, 150, 120}));

  // Hiding the control may report more than once, so only the last report is checked, and it must
  // say "not shown".
  wnd->SetVisible(false);
  ASSERT_GE(placements.size(), 3u);
  EXPECT_FALSE(placements.back().second);
  const size_t told = placements.size();
  w.GetPaintManager().UpdateLayout();  // nothing changed: nothing told
  EXPECT_EQ(placements.size(), told);
}

// The device side finds the key buttons by class through its page and colours the light
// buttons with the background colour, which is the key button's light colour.
TEST_F(Attributes, DeviceBindingColoursTheLightsOfRealKeyButtons) {
  // light_0 takes no mouse input and contains key_0, which is smaller. key_1 is a plain Button, so
  // the binding must skip it.
  auto& w = Open(R"(<SelectPanel name="keyboard_device_key_light">
      <DeviceKeyButton name="light_0" float="true" pos="10,10,38,38" mouse="false"/>
      <DeviceKeyButton name="key_0" float="true" pos="13,13,35,35"/>
      <Button name="key_1" float="true" pos="40,10,60,30"/></SelectPanel>)");
  app::ToolkitPage page(w.GetPaintManager().GetRoot());
  // The binding looks up its buttons through the page's root, not through the fixture's Find.
  app::KeyButtonBinding binding(*page.Root(), 2, 1);
  auto* light = Find<CDeviceKeyButtonUI>("light_0", kDeviceKeyButtonClass);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->GetLightColor(), 0xFFFFFFFFu);  // the binding starts lights white
  ASSERT_NE(binding.KeyButton(0), nullptr);
  EXPECT_EQ(binding.KeyButton(0)->GetName(), "key_0");
  EXPECT_EQ(binding.KeyButton(1), nullptr);  // a plain button is no key button
  // Setting the background colour on the binding's light button must read back through the key
  // button's own light-colour getter.
  binding.LightButton(0)->SetBkColor(0xFF3366CCu);
  EXPECT_EQ(light->GetLightColor(), 0xFF3366CCu);
}

}  // namespace
}  // namespace velmora::panels
