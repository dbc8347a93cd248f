// The main window's side of device discovery: each new device's power indicator, page and
// selector entry built from the skin and put in place, and the selector entries shown and
// hidden as devices are attached and detached.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/selector/device_entry_host.h"
#include "app/toolkit_page.h"
#include "devices/discovery/device_attachment.h"
#include "devices/discovery/main_window_devices.h"

namespace velmora::toolkit {
class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;
}  // namespace velmora::toolkit

namespace velmora::app {

class CDeviceOptionUI;
class DeviceSelection;

// The skin layouts a device is built from.
inline constexpr const char* kPowerIndicatorLayout = "XML\\CustomControlXML\\MpDevicePower.xml";
inline constexpr const char* kEntryGroupName = "device_select_group";

// Told on the UI thread when a device's selector entry is shown (the device is connected and
// has its page), when it is hidden (unplugged), when the window lets go of every device, and
// after each event of the window's controls.
class DeviceEntryObserver {
 public:
  virtual ~DeviceEntryObserver() = default;
  virtual void EntryShown(devices::COrvaneUSBDevice& device) = 0;
  virtual void EntryHidden(devices::COrvaneUSBDevice& device) = 0;
  virtual void DevicesForgotten() = 0;
  // Something on the window may have changed what the devices report (an edit in a panel).
  virtual void DevicesMayHaveChanged() = 0;
};

// Builds devices' pages into the window tree of manager (which holds "device_select_layout",
// "device_switch", "device_power_switch" and "No_device_Link") and keeps the selector in step
// with attaching and detaching; the device state's current device is the selected entry's. The
// window's control callback creates the skin's custom controls. UI thread only; the window tree
// must outlive this object, and ForgetDevices must run before the devices are destroyed.
// The texts of the interface language the toolkit has loaded; a key without a text is its own
// text.
class ResourceLanguageTexts : public devices::LanguageTexts {
 public:
  std::string Text(const std::string& key) const override;
};

class DevicePages : public devices::DevicePageHost, public DeviceEntryHost {
 public:
  DevicePages(toolkit::CPaintManagerUI& manager, toolkit::IDialogBuilderCallback* controls,
              DeviceSelection& selection, devices::MainWindowDevices& devices,
              devices::UiThreadLink& uiThread, std::string settingsName);
  ~DevicePages() override;

  // devices::DevicePageHost
  [[nodiscard]] bool BuildDevicePage(devices::COrvaneUSBDevice& device,
                                     const devices::DeviceFamilyEntry& family,
                                     const devices::InterfaceSlot& identity) override;
  void ShowEntry(devices::COrvaneUSBDevice& device) override;
  void HideEntry(devices::COrvaneUSBDevice& device) override;
  void RefreshNoDeviceState() override;
  void SendBackOnCable(devices::COrvaneUSBDevice& device) override;

  // DeviceEntryHost: message 3331 goes to the selection.
  void SendMessage(uint32_t message, uint64_t wParam, int64_t lParam) override;
  [[nodiscard]] bool IsDeviceHovered(const devices::COrvaneUSBDevice& device) const override;
  // A device reads its power status while it shows a power indicator and its status reads
  // are not suppressed.
  [[nodiscard]] bool HasReadSettings(const devices::COrvaneUSBDevice& device) const override;
  void PowerStatusRead(devices::COrvaneUSBDevice& device) override {
    if (powerStatusWatch_) powerStatusWatch_(device);
  }
  // Who is told of each power status a device has read (null: nobody).
  void SetPowerStatusWatch(std::function<void(devices::COrvaneUSBDevice&)> watch) {
    powerStatusWatch_ = std::move(watch);
  }
  void DeviceInitialised(devices::COrvaneUSBDevice& device) override;

  // The main window the devices built from now on post their messages to (null: none).
  void SetMainWindow(devices::MainWindowLink* window) { mainWindow_ = window; }
  // Who is told of shown and hidden entries (null: nobody).
  void SetEntryObserver(DeviceEntryObserver* observer) { observer_ = observer; }
  // The legends of the user's keyboard layout the keyboards built from now on show (null: the
  // key table's names).
  void SetKeyLegendSource(const devices::KeyLegendSource* legends) { keyLegends_ = legends; }

  // Unhooks every selector entry from its device: the main window calls it when it shuts
  // down, before the devices go (the entries stay in the window tree and must not reach them).
  void ForgetDevices();

  // The selector entry of a device; null for a device without one.
  CDeviceOptionUI* EntryOf(const devices::COrvaneUSBDevice& device) const;

 private:
  struct Built;
  toolkit::CControlUI* Build(const std::string& layout, toolkit::CControlUI* parent);
  // Configures a new device's selector entry, in the order the entry expects: synchronisation
  // toggle, group, page, sub-page, kind, name, device and the device's light preview.
  void ConfigureEntry(CDeviceOptionUI& entry, devices::COrvaneUSBDevice& device,
                      const devices::FamilyIdentity& family, int pageIndex,
                      toolkit::CControlUI& page);
  int VisibleEntryCount() const;

  toolkit::CPaintManagerUI& manager_;
  toolkit::IDialogBuilderCallback* controls_;
  DeviceSelection& selection_;
  devices::MainWindowDevices& devices_;
  devices::UiThreadLink& uiThread_;
  std::string settingsName_;
  devices::MainWindowLink* mainWindow_ = nullptr;
  DeviceEntryObserver* observer_ = nullptr;
  const devices::KeyLegendSource* keyLegends_ = nullptr;
  std::function<void(devices::COrvaneUSBDevice&)> powerStatusWatch_;
  // The language texts every device built here names its controls' texts with.
  ResourceLanguageTexts languageTexts_;
  // Numbers the pages built, so that each page's option groups are its own.
  int pagesBuilt_ = 0;
  std::map<const devices::COrvaneUSBDevice*, std::unique_ptr<Built>> built_;
};

}  // namespace velmora::app
