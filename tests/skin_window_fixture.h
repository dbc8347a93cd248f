// The base fixture of the main-window tests: the real skin loaded and its control classes
// registered, a private home folder per test, the simulated products behind the HID backend with
// instant timeouts, the headless host, the settings, and the main window with its start-up and
// discovery pass. The window goes in TearDown, before any derived member it points to.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/control_catalogue.h"
#include "app/main_window.h"
#include "devices/discovery/main_window_devices.h"
#include "platform/hid_backend.h"
#include "platform/settings_store.h"
#include "platform/source_tree.h"
#include "sim/simulated_machine.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/hosts/headless/headless_host.h"
#include "toolkit/hosts/headless/headless_window.h"

namespace velmora::app::testing {

inline std::string SourcePath(const std::string& relative) {
  return velmora::platform::SourceTreeDir() + "/" + relative;
}

class SkinWindowTest : public ::testing::Test {
 protected:
  SkinWindowTest() {
    std::filesystem::remove_all(home_);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    machine_.Bus()->SetTimeouts(platform::VirtualTimeouts::Instant);
    toolkit::CPaintManagerUI::SetInstancePath(SourcePath(""));
    toolkit::CPaintManagerUI::SetResourcePath(SourcePath("skin/"));
    EXPECT_TRUE(toolkit::CResourceManager::GetInstance().LoadResource("res.xml"));
    RegisterControlClasses();
  }

  // Derived fixtures that link other objects to the window unlink them first, then call this.
  void TearDown() override {
    if (window_ != nullptr && window_->IsWindow()) window_->DestroyWindow();
    window_.reset();
    UnregisterControlClasses();
    toolkit::CResourceManager::GetInstance().Release();
    toolkit::CPaintManagerUI::SetAllDPI(96);
  }

  // One folder per test: ctest runs the tests as parallel processes.
  static std::filesystem::path TestHome() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(::testing::TempDir()) /
           (std::string(test->test_suite_name()) + "_" + test->name());
  }

  // The services every test window has: these settings, the program's default data, and the
  // discovery passes left to the test.
  MainWindowServices BasicServices() {
    MainWindowServices services;
    services.settings = &settings_;
    services.defaultDataPath = SourcePath("DefaultData");
    services.runDiscovery = false;
    return services;
  }

  // Creates the window over services and runs what its start-up queued; created runs between
  // the two.
  void StartWindow(MainWindowServices services, const std::function<void()>& created = {}) {
    window_ = std::make_unique<CMainWnd>(std::move(services));
    ASSERT_TRUE(window_->CreateMainWindow(host_));
    if (created) created();
    host_.Loop().RunPending();
  }

  // One discovery pass and what it queued.
  void Discover() {
    ASSERT_TRUE(window_->RunDiscoveryPass());
    host_.Loop().RunPending();
  }

  // Plugs the mouse's receiver with the mouse linked behind it and lets its entry's timer open
  // and initialise it; the window's one mouse when it opened, else null.
  devices::COrvaneUSBDevice* OpenMouseOnReceiver() {
    machine_.Plug(sim::ProductKind::MouseReceiver);
    if (!machine_.SetReceiverLinked(sim::ProductKind::MouseReceiver, true)) return nullptr;
    if (!window_->RunDiscoveryPass()) return nullptr;
    host_.Loop().RunPending();
    host_.Loop().AdvanceBy(600);
    const std::vector<devices::COrvaneUSBDevice*> mice =
        window_->Devices().Devices(devices::DeviceList::Mice);
    return mice.size() == 1 && mice.front()->Channel().IsOpen() ? mice.front() : nullptr;
  }

  // A control inside a panel of the window, looked up by name as the panel's handlers do.
  static toolkit::CControlUI* ControlIn(toolkit::CControlUI& panel, const std::string& name) {
    toolkit::CControlUI* control = panel.FindSubControl(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // The notification a user's action on the control sends the window.
  void NotifyWindow(const char* type, toolkit::CControlUI* sender, toolkit::UiWParam wParam = 0) {
    toolkit::TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wParam;
    window_->Notify(msg);
  }

  toolkit::HeadlessWindow& Host() {
    return static_cast<toolkit::HeadlessWindow&>(*window_->GetHWND());
  }

  std::filesystem::path home_ = TestHome();
  sim::SimulatedMachine machine_;
  platform::ScopedHidBackend backend_{machine_.Bus()};
  toolkit::HeadlessHost host_;
  platform::SettingsStore settings_{(home_ / "registry.json").string()};
  std::unique_ptr<CMainWnd> window_;
};

}  // namespace velmora::app::testing
