#pragma once

// The macro editor over the shipped layout in a headless window, with a scratch data folder
// and helpers that read the action rows back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "panels/macro/macro_action_row.h"
#include "panels/macro/macro_control_ui.h"
#include "panels/macro/macro_recording.h"
#include "panels_fixture.h"
#include "platform/source_tree.h"
#include "profiles/json_file.h"
#include "scratch_folder.h"
#include "toolkit/controls/list.h"

namespace velmora::panels::testing {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file of folder with its content.
inline std::map<std::string, std::string> FolderContent(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadText(entry.path().string());
  return files;
}

// One action row as the test reads it.
struct Row {
  std::string name;    // name label text
  std::string action;  // action label text
  std::string delay;   // delay edit text
  Json::Value event;   // the row's user data
};

class MacroPanelTest : public PanelsWindow {
 protected:
  void SetUp() override {
    ResetRepeatFilters();
    const std::string layout =
        platform::SourceTreeDir() + "/skin/XML/CustomControlXML/MacroControl.xml";
    skin_.Write("XML/CustomControlXML/MacroControl.xml", ReadText(layout));
    dir_ = folder_.Path() + "/data/";
    std::filesystem::create_directories(dir_);
  }

  // Opens the panel on the data folder (after the caller wrote what it should hold).
  void OpenPanel(int dpi = 96) {
    Open(
        R"(<VerticalLayout><Include source="XML/CustomControlXML/MacroControl.xml"/></VerticalLayout>)",
        1000, 520, dpi);
    toolkit::CPaintManagerUI& manager = window_->GetPaintManager();
    toolkit::CControlUI* found =
        manager.FindSubControlByClass(manager.GetRoot(), kMacroControlClass);
    panel_ = found != nullptr
                 ? static_cast<CMacroControlUI*>(found->GetInterface(kMacroControlClass))
                 : nullptr;
    ASSERT_NE(panel_, nullptr);
    panel_->SetDataFolder(dir_);
    panel_->LoadMacroList();
    Settle();
  }
  void Settle() {
    window_->GetPaintManager().UpdateLayout();
    host_.Loop().RunPending();
  }

  toolkit::CControlUI* Control(const std::string& name) { return window_->Find(name); }
  toolkit::CListUI* List(const char* name) {
    return static_cast<toolkit::CListUI*>(Control(name)->GetInterface("List"));
  }
  toolkit::CListUI* Actions() { return List("macro_action_list"); }
  toolkit::CListUI* Names() { return List("macro_name_list"); }
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Names()->GetCount(); ++i) names.push_back(Names()->GetItemAt(i)->GetText());
    return names;
  }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int i = 0; i < Actions()->GetCount(); ++i) {
      auto* row =
          static_cast<toolkit::CContainerUI*>(Actions()->GetItemAt(i)->GetInterface("Container"));
      rows.push_back({row->GetItemAt(0)->GetText(), row->GetItemAt(1)->GetText(),
                      row->GetItemAt(2)->GetText(), RowEvent(*row)});
    }
    return rows;
  }
  // "Action/Button/Type/Delay" of each row's user data, the delay as stored (strings quoted).
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const Row& row : Rows()) {
      const Json::Value& delay = row.event["Delay"];
      out.push_back(
          row.event["Action"].asString() + "/" + std::to_string(row.event["Button"].asInt()) + "/" +
          std::to_string(row.event["Type"].asInt()) + "/" +
          (delay.isString() ? "\"" + delay.asString() + "\"" : std::to_string(delay.asInt())));
    }
    return out;
  }
  void SelectMacro(int index) {
    Names()->SelectItem(index, false, false);
    panel_->LoadSelectedMacro();
  }
  void WriteFile(const std::string& name, const std::string& text) {
    profiles::testing::WriteText(dir_ + name, text);
  }
  void SetText(const char* name, const std::string& text) { Control(name)->SetText(text); }

  profiles::testing::ScratchFolder folder_;
  std::string dir_;
  CMacroControlUI* panel_ = nullptr;
};

// Key records of the recording tests (set-1 scan codes).
inline platform::LowLevelKeyRecord Key(uint32_t scanCode, bool extended = false) {
  platform::LowLevelKeyRecord record;
  record.scanCode = scanCode;
  record.flags = extended ? platform::kKeyRecordExtended : 0;
  return record;
}
inline constexpr uint32_t kScanA = 0x1E;
inline constexpr uint32_t kScanB = 0x30;
inline constexpr uint32_t kScanLeftShift = 0x2A;

}  // namespace velmora::panels::testing
