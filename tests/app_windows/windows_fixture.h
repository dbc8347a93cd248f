// The real skin folder and a test language in the headless host, a private user data folder
// for "main.ini", and helpers that find and click controls of the secondary windows.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/source_tree.h"
#include "toolkit/core/control.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app::testing {

// Two languages whose texts differ, so that a switch shows.
inline constexpr const char* kEnglish =
    "<Language name=\"English\">"
    "<Text id=\"software_rev_text\" value=\"Software version: \"/>"
    "<Text id=\"message_text_22\" value=\"Delete this profile?\"/>"
    "</Language>";
inline constexpr const char* kGerman =
    "<Language name=\"Deutsch\">"
    "<Text id=\"software_rev_text\" value=\"Softwareversion: \"/>"
    "<Text id=\"message_text_22\" value=\"Dieses Profil l\xC3\xB6schen?\"/>"
    "</Language>";

// The whole content of a file, or none when it cannot be read.
inline std::optional<std::string> ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        std::filesystem::temp_directory_path().string() + "/velmora-windows-XXXXXX";
    dataHome_ = mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    toolkit::CPaintManagerUI::SetResourcePath(velmora::platform::SourceTreeDir() + "/skin/");
    auto& resources = toolkit::CResourceManager::GetInstance();
    // The skin's resource table names the message box's layout; without one the id is
    // mapped here to the same file.
    if (!resources.LoadResource("res.xml") || resources.GetXmlPath("XML_MSG").empty()) {
      ASSERT_TRUE(
          resources.LoadResource("<Res><Xml id=\"XML_MSG\" file=\"XML/MsgWnd.xml\"/></Res>"));
    }
    ASSERT_TRUE(resources.LoadLanguage(kEnglish));
  }
  void TearDown() override {
    host_.Loop().RunPending();
    toolkit::CResourceManager::GetInstance().Release();
    toolkit::CPaintManagerUI::SetResourcePath(std::string());
    if (oldDataHome_)
      setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dataHome_);
  }

  std::string MainIniPath() const { return dataHome_ + "/VELMORA Q7 PRO/main.ini"; }
  std::optional<std::string> ReadMainIni() const { return ReadFileText(MainIniPath()); }

  // The index-th control named name (controls may share a name), or null.
  static toolkit::CControlUI* Nth(toolkit::CPaintManagerUI& manager, const std::string& name,
                                  int index = 0) {
    int seen = 0;
    return manager.GetRoot()->FindControl(
        [&](toolkit::CControlUI* control) { return control->GetName() == name && seen++ == index; },
        toolkit::UIFIND_ALL);
  }
  // Clicks the centre of a control as the user would.
  static void ClickControl(toolkit::HostWindow* window, toolkit::CControlUI* control) {
    ASSERT_NE(control, nullptr);
    static_cast<toolkit::HeadlessWindow*>(window)->ClickCentre(control->GetPos());
  }

  toolkit::HeadlessHost host_;
  std::string dataHome_;
  std::optional<std::string> oldDataHome_;
};

}  // namespace velmora::app::testing
