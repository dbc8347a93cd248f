// The device API on the session bus: the manager object /io/github/velmora/Q7Pro lists the
// connected devices (org.freedesktop.DBus.ObjectManager), each device is an object with the
// interfaces of the feature table (api_features.cpp). A method call arrives on the bus thread
// and runs on the UI thread, through the same device operations as the panels.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/device_pages.h"
#include "platform/bus_objects.h"

namespace velmora::toolkit {
class MessageLoop;
}  // namespace velmora::toolkit

namespace velmora::app {

class CMainWnd;
class SyncLighting;

inline constexpr char kDeviceApiPath[] = "/io/github/velmora/Q7Pro";
inline constexpr char kDeviceApiFolder[] = "devices";

class DeviceApi : public DeviceEntryObserver {
 public:
  DeviceApi();
  ~DeviceApi() override;
  DeviceApi(const DeviceApi&) = delete;
  DeviceApi& operator=(const DeviceApi&) = delete;

  // The objects to export on the program's bus connection (null when the description did not
  // parse, which the tests rule out).
  platform::BusObjectTree* Objects() { return tree_.get(); }
  // The UI thread's loop the calls run on; set before the bus connects. Without one every
  // call fails with DeviceUnreachable.
  void SetLoop(toolkit::MessageLoop* loop) { loop_ = loop; }
  // UI thread: the window whose switches the manager's methods work and its properties show
  // (null: none any more) and its synchronised lighting.
  void SetWindow(CMainWnd* window, SyncLighting* sync);

  // DeviceEntryObserver (UI thread): a shown device gets its object, a hidden one loses it.
  void EntryShown(devices::COrvaneUSBDevice& device) override;
  void EntryHidden(devices::COrvaneUSBDevice& device) override;
  void DevicesForgotten() override;

  void DevicesMayHaveChanged() override { RefreshAll(); }

  // UI thread: reads the device's properties again; the changed ones are announced.
  void Refresh(devices::COrvaneUSBDevice& device);
  void RefreshAll();
  // UI thread: the device switched to the profile named name: its properties are read again
  // and ProfileChanged is sent.
  void ProfileSwitched(devices::COrvaneUSBDevice& device, const std::string& name);
  // UI thread: the object path of a device; empty for one without an object.
  std::string PathOf(const devices::COrvaneUSBDevice& device) const;

 private:
  platform::BusReply Handle(const platform::BusCall& call);      // bus thread
  platform::BusReply HandleOnUi(const platform::BusCall& call);  // UI thread

  std::unique_ptr<platform::BusObjectTree> tree_;
  toolkit::MessageLoop* loop_ = nullptr;
  CMainWnd* window_ = nullptr;
  SyncLighting* sync_ = nullptr;
  // UI thread only: the object name of each device with an object, and the last number of
  // each family.
  std::map<devices::COrvaneUSBDevice*, std::string> names_;
  std::map<std::string, int> lastNumbers_;
};

}  // namespace velmora::app
