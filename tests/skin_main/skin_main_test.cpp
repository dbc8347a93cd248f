// The skin's main window (XML_MAIN) and tray menu (menu.xml): every control the program looks
// up exists with its class and start visibility, every shown text is a language key of the
// main window's key list, every image is drawn from the skin's SVGs at 96 and 144 DPI, and
// the layout keeps the title buttons in the caption and the no-device notice centred.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/source_tree.h"
#include "snapshot.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/font_table.h"
#include "toolkit/core/image_cache.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/ui_string.h"
#include "toolkit/core/window_impl_base.h"
#include "toolkit/core/xml_document.h"
#include "toolkit/hosts/headless/headless_host.h"
#include "toolkit/svg/svg_decoder.h"

namespace velmora::toolkit {
namespace {

std::string SkinFolder() { return velmora::platform::SourceTreeDir() + "/skin/"; }

// The progress ring is a program control; the skin only has to name its type.
class CircleProgressStandIn : public CControlUI {
 public:
  std::string GetClass() const override { return "CircleProgress"; }
};

// The page types of the device layouts: containers, and plain buttons for the light buttons.
class PageStandIn : public CVerticalLayoutUI {
 public:
  explicit PageStandIn(std::string type) : type_(std::move(type)) {}
  std::string GetClass() const override { return type_; }

 private:
  std::string type_;
};

class SkinWindow : public WindowImplBase {
 public:
  explicit SkinWindow(std::string skin) : skin_(std::move(skin)) {}
  std::string GetSkinFile() override { return skin_; }
  std::string GetWindowClassName() const override { return "MainWnd"; }
  CControlUI* CreateControl(const std::string& type) override {
    if (type == "CircleProgress") return new CircleProgressStandIn();
    if (!pageTypes) return nullptr;
    if (type == "DeviceKeyButton") return new CButtonUI();
    return new PageStandIn(type);
  }
  bool pageTypes = false;
  CControlUI* Find(const std::string& name) { return m_pm_.FindControl(name); }
  HeadlessWindow* Screen() { return static_cast<HeadlessWindow*>(GetHWND()); }

 private:
  std::string skin_;
};

class MainSkin : public ::testing::Test {
 protected:
  MainSkin() {
    CPaintManagerUI::SetResourcePath(SkinFolder());
    EXPECT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
    InstallSvgDecoder();
  }
  ~MainSkin() override {
    if (window_ != nullptr && window_->IsWindow()) window_->DestroyWindow();
    window_.reset();
    ImageCache::Instance().SetScalableDecoder({});
    CResourceManager::GetInstance().Release();
    FontTable::ResetSharedFonts();
    CPaintManagerUI::SetResourcePath(std::string());
  }

  // The window from layout id or file, laid out at dpi as the program sizes it.
  SkinWindow& Open(const std::string& skin, int dpi = 96, int width = 1000, int height = 640,
                   bool pageTypes = false) {
    if (window_ != nullptr && window_->IsWindow()) window_->DestroyWindow();
    window_ = std::make_unique<SkinWindow>(skin);
    window_->pageTypes = pageTypes;
    EXPECT_TRUE(window_->Create(host_, nullptr, "VELMORA Q7 PRO", 0, 0, 0, width, height));
    window_->GetPaintManager().SetDPI(dpi);
    window_->ResizeClient(width * dpi / 96, height * dpi / 96);
    window_->ShowWindow(true);
    return *window_;
  }

  HeadlessHost host_;
  std::unique_ptr<SkinWindow> window_;
};

struct ControlCase {
  const char* name;
  const char* cls;
  bool visible;
};

const std::vector<ControlCase>& MainControls() {
  static const std::vector<ControlCase> controls = {
      {"root", "VerticalLayoutUI", true},
      {"closebtn", "ButtonUI", true},
      {"maxbtn", "ButtonUI", true},
      {"restorebtn", "ButtonUI", false},
      {"minbtn", "ButtonUI", true},
      {"skinbtn", "ButtonUI", true},
      {"gamemodebtn", "ButtonUI", false},
      {"cloudbtn", "ButtonUI", false},
      {"smarteyesbtn", "ButtonUI", false},
      {"setbtn", "ButtonUI", true},
      {"device_select_prev", "ButtonUI", true},
      {"device_select_layout", "HorizontalLayoutUI", true},
      {"device_select_next", "ButtonUI", true},
      {"device_power_switch", "TabLayoutUI", true},
      {"device_switch", "TabLayoutUI", true},
      {"device_page_none", "ControlUI", true},
      {"No_device_Link", "VerticalLayoutUI", false},
      {"nodevice_ok_btn", "ButtonUI", false},  // with the notice
      {"setting_progress", "CircleProgress", false},
      {"control_light_status", "ButtonUI", true},
      {"text_test", "LabelUI", false},
  };
  return controls;
}

TEST_F(MainSkin, BuildsCleanlyWithEveryControlTheProgramUsesInItsStartState) {
  EXPECT_EQ(CResourceManager::GetInstance().GetXmlPath("XML_MAIN"), "XML/main.xml");
  EXPECT_EQ(CResourceManager::GetInstance().GetXmlPath("XML_MSG"), "XML/MsgWnd.xml");
  platform::DebugCapture log;
  SkinWindow& window = Open("XML_MAIN");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  for (const ControlCase& c : MainControls()) {
    SCOPED_TRACE(c.name);
    CControlUI* control = window.Find(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetClass(), c.cls);
    EXPECT_EQ(control->IsVisible(), c.visible);
  }
  window.Find("No_device_Link")->SetVisible(true);
  EXPECT_TRUE(window.Find("nodevice_ok_btn")->IsVisible());
  // The program adds the pages after the first ones; each tab starts with one empty page.
  for (const char* name : {"device_power_switch", "device_switch"}) {
    auto* tabs = static_cast<CTabLayoutUI*>(window.Find(name)->GetInterface("TabLayout"));
    ASSERT_EQ(tabs->GetCount(), 1) << name;
    EXPECT_EQ(tabs->GetItemAt(0)->GetClass(), "ControlUI") << name;
    EXPECT_EQ(tabs->GetCurSel(), 0) << name;
  }
  EXPECT_EQ(window.Find("device_page_none")->GetParent(), window.Find("device_switch"));
  EXPECT_EQ(
      static_cast<CContainerUI*>(window.Find("device_select_layout")->GetInterface("Container"))
          ->GetCount(),
      0);
  std::multiset<std::string> names;
  window.GetPaintManager().GetRoot()->FindControl(
      [&](CControlUI* c) {
        if (!c->GetName().empty()) names.insert(ToLowerAscii(c->GetName()));
        return false;
      },
      UIFIND_ALL);
  for (const std::string& name : names) EXPECT_EQ(names.count(name), 1u) << name;

  // The light control text is itself a language key, switched by the program.
  ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage(
      R"(<Language><Text id="控制灯光" value="on"/><Text id="不控制灯光" value="off"/></Language>)"));
  CControlUI* light = window.Find("control_light_status");
  EXPECT_EQ(light->GetText(), "on");
  light->SetText("不控制灯光");
  EXPECT_EQ(light->GetText(), "off");
}

TEST_F(MainSkin, TheTrayMenuHoldsItsThreeCommandsInOrder) {
  platform::DebugCapture log;
  SkinWindow& menu = Open("menu.xml", 96, 196, 116);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  auto* root = static_cast<CContainerUI*>(menu.GetPaintManager().GetRoot()->GetInterface("Menu"));
  ASSERT_NE(root, nullptr);
  const std::vector<std::string> commands = {"setwnd_menu", "about_menu", "exit"};
  ASSERT_EQ(root->GetCount(), static_cast<int>(commands.size()));
  for (size_t i = 0; i < commands.size(); ++i) {
    CControlUI* item = root->GetItemAt(static_cast<int>(i));
    EXPECT_EQ(item->GetName(), commands[i]);
    EXPECT_EQ(item->GetClass(), "MenuElementUI");
    EXPECT_TRUE(item->IsVisible());
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Key -> English text of the main window's list.
std::map<std::string, std::string> KeyList() {
  std::map<std::string, std::string> keys;
  std::istringstream lines(ReadFile(SkinFolder() + "lang/keys_main_en.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t tab = line.find('\t');
    EXPECT_NE(tab, std::string::npos) << line;
    if (tab == std::string::npos) continue;
    EXPECT_FALSE(keys.count(line.substr(0, tab))) << "listed twice: " << line;
    keys[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return keys;
}

// The language keys an element and its children show, and the texts that are not keys.
void CollectTexts(const XmlElement& element, std::set<std::string>& keys,
                  std::vector<std::string>& plain) {
  const std::string* resourceText = element.Attribute("resourcetext");
  const bool wholeKey = resourceText != nullptr && ParseBool(*resourceText);
  for (const char* attribute : {"text", "tooltip"}) {
    const std::string* value = element.Attribute(attribute);
    if (value == nullptr || value->empty()) continue;
    if (value->size() > 3 && value->starts_with("%[") && value->ends_with("]"))
      keys.insert(value->substr(2, value->size() - 3));
    else if (wholeKey)
      keys.insert(*value);
    else
      plain.push_back(element.name + " " + attribute + "=\"" + *value + "\"");
  }
  for (const XmlElement& child : element.children) CollectTexts(child, keys, plain);
}

TEST(MainSkinTexts, EveryShownTextIsALanguageKeyWithItsEnglishText) {
  const std::map<std::string, std::string> listed = KeyList();
  for (const auto& [key, english] : listed) EXPECT_FALSE(english.empty()) << key;
  std::set<std::string> used;
  for (const char* file : {"XML/main.xml", "menu.xml"}) {
    SCOPED_TRACE(file);
    const auto layout = LoadXmlFile(SkinFolder() + file);
    ASSERT_TRUE(layout.has_value());
    std::vector<std::string> plain;
    CollectTexts(*layout, used, plain);
    EXPECT_TRUE(plain.empty()) << "not a language key: " << plain.front();
  }
  for (const std::string& key : used) EXPECT_TRUE(listed.count(key)) << "not listed: " << key;
  // The program's second light control text is listed though no layout writes it.
  for (const char* key : {"控制灯光", "不控制灯光"}) EXPECT_TRUE(listed.count(key)) << key;
}

TEST(MainSkinImages, MenuAndResourceImagesAreSvgsOfTheSkin) {
  static const std::regex kFile("file='([^']+)'");
  std::vector<std::string> images;
  const std::string menu = ReadFile(SkinFolder() + "menu.xml");
  for (auto it = std::sregex_iterator(menu.begin(), menu.end(), kFile);
       it != std::sregex_iterator(); ++it)
    images.push_back((*it)[1]);
  const auto res = LoadXmlFile(SkinFolder() + "res.xml");
  ASSERT_TRUE(res.has_value());
  for (const XmlElement& entry : res->children) {
    if (entry.name == "Image") images.push_back(*entry.Attribute("file"));
  }
  EXPECT_GE(images.size(), 4u);
  UiSize size;
  InstallSvgDecoder();
  for (std::string image : images) {
    if (image.ends_with(".png")) image = image.substr(0, image.size() - 4) + ".svg";
    EXPECT_TRUE(SvgNaturalSize(SkinFolder() + image, size)) << image;
  }
  ImageCache::Instance().SetScalableDecoder({});
}

// Pixels of rc clearly unlike the pixel at its top-left corner: what an image drew there.
int DrawnPixels(const testing::Snapshot& shot, const UiRect& rc) {
  const UiColor ground = shot.At(rc.left, rc.top);
  auto channel = [](UiColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  int drawn = 0;
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) {
      const UiColor c = shot.At(x, y);
      int difference = 0;
      for (int shift : {0, 8, 16})
        difference += std::abs(channel(c, shift) - channel(ground, shift));
      drawn += difference > 60 ? 1 : 0;
    }
  }
  return drawn;
}

TEST_F(MainSkin, ImagesAreDrawnAndTheLayoutHoldsAtBothDpis) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    SkinWindow& window = Open("XML_MAIN", dpi);
    window.Find("No_device_Link")->SetVisible(true);
    window.GetPaintManager().UpdateLayout();
    const int scale100 = dpi * 100 / 96;
    auto scaled = [&](int value) { return value * scale100 / 100; };
    testing::Snapshot shot(window.Screen());
    ASSERT_EQ(shot.Width(), scaled(1000));
    // Every image of the start state is drawn: some part of its control is not the ground.
    for (const char* name :
         {"caption_logo", "caption_wordmark", "control_light_status", "skinbtn", "setbtn", "minbtn",
          "maxbtn", "closebtn", "device_select_prev", "device_select_next", "no_device_picture"}) {
      const UiRect rc = window.Find(name)->GetPos();
      EXPECT_GT(DrawnPixels(shot, rc), rc.Width() * rc.Height() / 50) << name;
    }
    // The visible title buttons sit in the caption, in order, apart, the last at the right edge.
    const UiRect caption = window.Find("caption_layout")->GetPos();
    int previousRight = caption.left;
    for (const char* name :
         {"control_light_status", "skinbtn", "setbtn", "minbtn", "maxbtn", "closebtn"}) {
      const UiRect rc = window.Find(name)->GetPos();
      EXPECT_GE(rc.left, previousRight) << name;
      EXPECT_GE(rc.top, caption.top) << name;
      EXPECT_LE(rc.bottom, caption.bottom) << name;
      previousRight = rc.right;
    }
    EXPECT_LE(previousRight, scaled(1000));
    EXPECT_GE(previousRight, scaled(1000) - scaled(20));
    // The no-device card is centred over the device area.
    const UiRect area = window.Find("device_area")->GetPos();
    const UiRect card = window.Find("no_device_card")->GetPos();
    EXPECT_NEAR(card.left - area.left, area.right - card.right, 1);
    EXPECT_NEAR(card.top - area.top, area.bottom - card.bottom, 1);
    EXPECT_GT(card.top, area.top);
  }
}

// The pad's picture puts LED 0 in the hub on the centre line and LEDs 1-14 round the edge,
// each pair the pair marquee lights, (k, 15 - k), mirrored across the centre line, 1-7 on the
// right half running clockwise from the top to the bottom.
TEST_F(MainSkin, ThePadsLightsSitWhereItsLightOrderRunsRoundThePad) {
  platform::DebugCapture log;
  SkinWindow& window = Open("XML/DeviceXml/mousepaddevice.xml", 96, 800, 600, true);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  const UiRect pad = window.Find("mousepad_device_key_light")->GetPos();
  const int twiceCentre = pad.left + pad.right;
  auto light = [&](int i) { return window.Find("light_" + std::to_string(i))->GetPos(); };
  EXPECT_EQ(light(0).left + light(0).right, twiceCentre);
  for (int k = 0; k <= 14; ++k) {
    EXPECT_TRUE(pad.Contains({light(k).left, light(k).top}) &&
                pad.Contains({light(k).right - 1, light(k).bottom - 1}))
        << k;
  }
  // Clockwise on the right half: along the top outwards, down the right edge, back along the
  // bottom inwards.
  auto centre = [&](int i) {
    return UiPoint{(light(i).left + light(i).right) / 2, (light(i).top + light(i).bottom) / 2};
  };
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const UiRect right = light(k), left = light(15 - k);
    EXPECT_GT(right.left * 2, twiceCentre);
    EXPECT_EQ(right.left + left.right, twiceCentre);
    EXPECT_EQ(right.top, left.top);
    EXPECT_EQ(right.Height(), left.Height());
    if (k < 7) {
      const double angle =
          std::atan2(centre(k).y - (pad.top + pad.bottom) / 2.0, centre(k).x - twiceCentre / 2.0);
      const double next = std::atan2(centre(k + 1).y - (pad.top + pad.bottom) / 2.0,
                                     centre(k + 1).x - twiceCentre / 2.0);
      EXPECT_LT(angle, next);  // screen y grows downwards: clockwise is a growing angle
    }
  }
}

}  // namespace
}  // namespace velmora::toolkit
