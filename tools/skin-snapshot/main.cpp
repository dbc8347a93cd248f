// velmora-skin-snapshot: renders the skin's main window in the headless host with the SVG
// decoder and writes PNG files, so that the skin can be looked at without a desktop.
//
//   velmora-skin-snapshot --skin DIR --out PREFIX [--dpi N]...
//
// For each DPI (96 and 144 when none is given) it writes PREFIX-nodevice-DPI.png (the
// no-device notice), PREFIX-devices-DPI.png (three selector entries, the mouse pad's page
// with lit LEDs and its power indicator) and PREFIX-menu-DPI.png (the tray menu's layout).
// Custom control types of the program are drawn as empty containers. Texts come from
// lang/en.xml plus lang/keys_main_en.txt.

#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/controls/horizontal_layout.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/image_cache.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/window_impl_base.h"
#include "toolkit/hosts/headless/headless_host.h"
#include "toolkit/svg/svg_decoder.h"

namespace {

using velmora::toolkit::CControlUI;
using velmora::toolkit::CPaintManagerUI;
using velmora::toolkit::CResourceManager;

// A program control type the snapshot does not have: an empty container of that class, laid
// out along the axis the program's control uses.
template <typename Layout>
class StandIn : public Layout {
 public:
  explicit StandIn(std::string type) : type_(std::move(type)) {}
  std::string GetClass() const override { return type_; }

 private:
  std::string type_;
};

class SnapshotWindow : public velmora::toolkit::WindowImplBase {
 public:
  explicit SnapshotWindow(std::string skin) : skin_(std::move(skin)) {}
  std::string GetSkinFile() override { return skin_; }
  std::string GetWindowClassName() const override { return "SkinSnapshot"; }
  CControlUI* CreateControl(const std::string& type) override {
    if (type == "DeviceOption" || type == "MpDevicePower")
      return new StandIn<velmora::toolkit::CHorizontalLayoutUI>(type);
    return new StandIn<velmora::toolkit::CVerticalLayoutUI>(type);
  }

  CControlUI* Find(const std::string& name) { return m_pm_.FindControl(name); }
  CControlUI* Build(const std::string& layout, const std::string& parent) {
    velmora::toolkit::CDialogBuilder builder;
    return builder.Create(layout, "", this, &m_pm_, Find(parent));
  }
  void SelectTab(const std::string& name, int index) {
    if (CControlUI* tabs = Find(name)) {
      static_cast<velmora::toolkit::CTabLayoutUI*>(tabs->GetInterface("TabLayout"))
          ->SelectItem(index, false);
    }
  }

 private:
  std::string skin_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string EscapeAttribute(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// English texts: the language file with the main window's key list added.
void LoadEnglish(const std::string& skin) {
  std::string language = ReadText(skin + "lang/en.xml");
  std::istringstream keys(ReadText(skin + "lang/keys_main_en.txt"));
  std::string added, line;
  while (std::getline(keys, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    added += "<Text id=\"" + EscapeAttribute(line.substr(0, tab)) + "\" value=\"" +
             EscapeAttribute(line.substr(tab + 1)) + "\"/>\n";
  }
  const size_t end = language.rfind("</Language>");
  if (end == std::string::npos) language = "<Language name=\"English\">\n</Language>";
  language.insert(language.rfind("</Language>"), added);
  if (!CResourceManager::GetInstance().LoadLanguage(language))
    std::fprintf(stderr, "velmora-skin-snapshot: no English texts\n");
}

bool Save(SnapshotWindow& window, const std::string& path) {
  cairo_surface_t* surface = window.GetHWND()->Snapshot();
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (written) std::printf("%s\n", path.c_str());
  return written;
}

// The window at dpi, sized as the program sizes it.
bool Open(SnapshotWindow& window, velmora::toolkit::HeadlessHost& host, int dpi, int width,
          int height) {
  if (!window.Create(host, nullptr, "VELMORA Q7 PRO", 0, 0, 0, width, height)) return false;
  window.GetPaintManager().SetDPI(dpi);
  window.ResizeClient(width * dpi / 96, height * dpi / 96);
  window.ShowWindow(true);
  return true;
}

void AddDevices(SnapshotWindow& window) {
  struct Entry {
    const char* icon;
    const char* name;
  };
  const std::vector<Entry> entries = {
      {"kb", "Q7 PRO Keyboard"}, {"ms", "Q7 PRO Mouse"}, {"hard_mp", "Q7 PRO Pad"}};
  for (size_t i = 0; i < entries.size(); ++i) {
    CControlUI* entry =
        window.Build("XML/CustomControlXML/DeviceOption.xml", "device_select_layout");
    if (entry == nullptr) continue;
    const std::string icons = std::string("common/device_ico/") + entries[i].icon;
    CControlUI* option = entry->FindSubControl("device_select");
    option->SetAttribute("normalimage", icons + "_device_normal.png");
    option->SetAttribute("selectedimage", icons + "_device_selected.png");
    option->SetAttribute("selected", i == 2 ? "true" : "false");
    entry->FindSubControl("device_select_name")->SetText(entries[i].name);
    entry->FindSubControl("synchro_device_select")->SetVisible(false);
  }
  window.Build("XML/DeviceXml/mousepaddevice.xml", "device_switch");
  window.SelectTab("device_switch", 1);
  // The pad's lights in a rainbow, as its light loop paints them.
  const std::vector<velmora::toolkit::UiColor> colours = {
      0xFFFF3B30, 0xFFFF9500, 0xFFFFCC00, 0xFF34C759, 0xFF2DD4BF,
      0xFF0A84FF, 0xFF5E5CE6, 0xFFBF5AF2, 0xFFFF2D55, 0xFFFF3B30,
      0xFFFF9500, 0xFFFFCC00, 0xFF34C759, 0xFF2DD4BF, 0xFF0A84FF};
  for (size_t i = 0; i < colours.size(); ++i) {
    if (CControlUI* light = window.Find("light_" + std::to_string(i)))
      light->SetBkColor(colours[i]);
  }
  window.Build("XML/CustomControlXML/MpDevicePower.xml", "device_power_switch");
  window.SelectTab("device_power_switch", 1);
  window.Find("device_power_Layout")->SetVisible(true);
  window.Find("device_Power_progress")->SetAttribute("value", "25");
  window.Find("device_power_value")->SetText("75%");
  window.Find("No_device_Link")->SetVisible(false);
}

}  // namespace

int main(int argc, char** argv) {
  std::string skin, out;
  std::vector<int> dpis;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--skin")
      skin = argv[i + 1];
    else if (arg == "--out")
      out = argv[i + 1];
    else if (arg == "--dpi")
      dpis.push_back(std::atoi(argv[i + 1]));
  }
  if (skin.empty() || out.empty()) {
    std::fprintf(stderr, "usage: velmora-skin-snapshot --skin DIR --out PREFIX [--dpi N]...\n");
    return 2;
  }
  if (skin.back() != '/') skin += '/';
  if (dpis.empty()) dpis = {96, 144};
  CPaintManagerUI::SetResourcePath(skin);
  CResourceManager::GetInstance().LoadResource("res.xml");
  velmora::toolkit::InstallSvgDecoder();
  LoadEnglish(skin);
  velmora::toolkit::HeadlessHost host;
  bool ok = true;
  for (int dpi : dpis) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "-" + std::string.
    std::string suffix = "-";
    suffix += std::to_string(dpi);
    suffix += ".png";
    {
      SnapshotWindow window("XML_MAIN");
      ok = Open(window, host, dpi, 1000, 640) && ok;
      window.Find("No_device_Link")->SetVisible(true);
      ok = Save(window, out + "-nodevice" + suffix) && ok;
      AddDevices(window);
      ok = Save(window, out + "-devices" + suffix) && ok;
      window.Close();
    }
    {
      SnapshotWindow menu("menu.xml");
      ok = Open(menu, host, dpi, 196, 116) && ok;
      ok = Save(menu, out + "-menu" + suffix) && ok;
      menu.Close();
    }
  }
  CResourceManager::GetInstance().Release();
  velmora::toolkit::ImageCache::Instance().Clear();
  return ok ? 0 : 1;
}
