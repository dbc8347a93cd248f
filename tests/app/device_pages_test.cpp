// A device's page and selector entry as the main window builds them from the skin: each
// family's entry takes the numbers of its selector row, links the device's light preview, and
// the device is given the main window it posts its messages to.
#include "app/device_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/device_loop_links.h"
#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection.h"
#include "device_area_window.h"
#include "devices/device_family_registry.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"
#include "panel_stand_ins.h"
#include "panels/controls/select_panel_ui.h"
#include "selector_fixture.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app {
namespace {

using devices::Family;

// A device that reports its profile number to the main window after a resynchronise, as the
// families do.
class ReportingDevice : public devices::COrvaneUSBDevice {
 public:
  static constexpr uint64_t kProfile = 4;
  void Resynchronise() override {
    if (mainWindow_ != nullptr)
      mainWindow_->PostDeviceMessage(devices::kDeviceProfileMessage, kProfile, 0);
  }
};

class RecordingMainWindow : public devices::MainWindowLink {
 public:
  void PostDeviceMessage(uint32_t message, uint64_t wParam, int64_t lParam) override {
    posted.push_back({message, wParam, lParam});
  }
  std::vector<testing::SentMessage> posted;
};

// The device area of the main window with the pages built into it.
class DevicePagesTest : public ::testing::Test {
 protected:
  DevicePagesTest() {
    toolkit::CPaintManagerUI::SetResourcePath(testing::SkinFolder());
    toolkit::CControlFactory::GetInstance().RegistControl(kDeviceOptionFactoryName,
                                                          &CreateDeviceOptionControl);
    manager_.Init(&host_, nullptr, "devices");
    manager_.AttachDialog(toolkit::CDialogBuilder().Create(testing::kDeviceAreaXml));
    pages_.SetMainWindow(&mainWindow_);
  }
  ~DevicePagesTest() override {
    pages_.ForgetDevices();
    toolkit::CControlFactory::GetInstance().UnregistControl(kDeviceOptionFactoryName);
    toolkit::CPaintManagerUI::SetResourcePath(std::string());
  }

  // Builds the page and entry of a new device of the family, as discovery does.
  ReportingDevice* Build(Family family) {
    const devices::DeviceFamilyEntry* entry = devices::FindDeviceFamily(family);
    const int row = devices::FindFamilyRow(family, devices::InterfaceKind::Command);
    if (entry == nullptr || row < 0) return nullptr;
    devices::InterfaceSlot slot;
    slot.entry = devices::SupportedInterfaces()[static_cast<size_t>(row)];
    auto device = std::make_unique<ReportingDevice>();
    if (!pages_.BuildDevicePage(*device, *entry, slot)) return nullptr;
    devices_.push_back(std::move(device));
    return devices_.back().get();
  }
  // The last page of "device_switch".
  toolkit::CControlUI* LastPage() {
    auto* tabs = static_cast<toolkit::CContainerUI*>(
        manager_.FindControl(kDeviceTabName)->GetInterface("Container"));
    return tabs->GetItemAt(tabs->GetCount() - 1);
  }

  toolkit::HeadlessHost host_;
  testing::PanelStandIns controls_;
  toolkit::CPaintManagerUI manager_;
  devices::MainWindowDevices deviceState_;
  DeviceSelection selection_{manager_, nullptr, nullptr};
  LoopUiThread uiThread_{host_.Loop()};
  RecordingMainWindow mainWindow_;
  DevicePages pages_{manager_, &controls_, selection_, deviceState_, uiThread_, "profile"};
  std::vector<std::unique_ptr<ReportingDevice>> devices_;
};

TEST_F(DevicePagesTest, EachFamilysEntryTakesItsSelectorRow) {
  // The selector table's rows: the tab header page the entry opens, the device page row and
  // the sub-kind (the mouse pad is a soft one, with its own icons).
  struct Row {
    Family family;
    int subPageIndex, pageRow, subKind;
    const char* icon;
  };
  for (const Row& row :
       {Row{Family::Mouse, 0, 0, 0, "common/device_ico/ms_device_normal.png"},
        Row{Family::Keyboard, 1, 1, -1, "common/device_ico/kb_device_normal.png"},
        Row{Family::MousePad, 2, 2, 1, "common/device_ico/soft_mp_device_normal.png"},
        Row{Family::Headset, 3, 3, -1, "common/device_ico/hd_device_normal.png"}}) {
    SCOPED_TRACE(devices::FamilyDisplayName(row.family));
    ReportingDevice* device = Build(row.family);
    ASSERT_NE(device, nullptr);
    CDeviceOptionUI* entry = pages_.EntryOf(*device);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSubPageName(), "tab_header_device");
    EXPECT_EQ(entry->GetSubPageIndex(), row.subPageIndex);
    EXPECT_EQ(device->GetPageRowIndex(), row.pageRow);
    EXPECT_EQ(entry->GetDeviceKind(), devices::FamilyCode(row.family));
    EXPECT_EQ(entry->GetSubKind(), row.subKind);
    EXPECT_EQ(entry->GetNormalImage(), row.icon);
    // The light preview the entry's frame timer redraws is the picture of the device's page.
    toolkit::CControlUI* picture = LastPage()->FindSubControlByClass(panels::kSelectPanelClass);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(entry->GetLinkedView(), picture);

    mainWindow_.posted.clear();
    device->Resynchronise();
    EXPECT_EQ(mainWindow_.posted,
              (std::vector<testing::SentMessage>{
                  {devices::kDeviceProfileMessage, ReportingDevice::kProfile, 0}}));
  }
}

TEST_F(DevicePagesTest, ASelectedEntryShowsItsOwnPowerIndicator) {
  // Built in another order than the selector rows: each entry knows the page of its own
  // indicator (page 0 of the power switch is the empty one), whatever its family's row.
  ReportingDevice* keyboard = Build(Family::Keyboard);
  ReportingDevice* mouse = Build(Family::Mouse);
  ReportingDevice* pad = Build(Family::MousePad);
  ASSERT_TRUE(keyboard != nullptr && mouse != nullptr && pad != nullptr);
  auto* power = static_cast<toolkit::CTabLayoutUI*>(
      manager_.FindControl(kPowerTabName)->GetInterface("TabLayout"));
  ASSERT_NE(power, nullptr);
  const std::pair<ReportingDevice*, int> expected[] = {
      {mouse, 2}, {pad, 3}, {keyboard, 1}, {mouse, 2}};
  for (const auto& [device, page] : expected) {
    CDeviceOptionUI* entry = pages_.EntryOf(*device);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetPowerPageIndex(), page);
    for (int i = 0; i < selection_.EntryCount(); ++i) {
      if (selection_.EntryAt(i) == entry) selection_.SelectDeviceEntry(i, true, true);
    }
    EXPECT_EQ(power->GetCurSel(), page);
  }
}

}  // namespace
}  // namespace velmora::app
