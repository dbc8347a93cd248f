// The device side of the main window, shared by its source files.
#pragma once

#include <functional>

#include "app/device_loop_links.h"
#include "app/device_pages.h"
#include "app/key_assign/layout_key_legends.h"
#include "app/main_window.h"
#include "app/selector/device_selection.h"
#include "devices/discovery/device_attachment.h"
#include "devices/discovery/device_grab_thread.h"
#include "devices/discovery/main_window_devices.h"

namespace velmora::app {

// The device side of the window: the device state, the selection over the selector entries,
// the pages, and discovery's links to the UI thread. Made once the window's tree exists.
//
// The worker threads (the grab thread on slot 0, synchronised lighting) run in devices but
// reach the members declared after it (the grab thread: grabber, grabHost, attachment, pages),
// which are destroyed before it. So Shutdown, which joins every worker (also one abandoned
// after its stop wait), runs before any member goes: at the latest in the destructor.
struct DeviceStack {
  DeviceStack(CMainWnd& window, toolkit::CPaintManagerUI& manager, toolkit::MessageLoop& loop,
              std::function<void()> onIdentification)
      : selection(manager, &window, &window),
        uiThread(loop),
        windowLink(window),
        pages(manager, &window, selection, devices, uiThread, kDefaultSettingsName),
        attachment(devices, pages, kDefaultSettingsName),
        grabHost(loop, attachment, std::move(onIdentification)),
        grabber(devices.Slots(), grabHost) {
    pages.SetMainWindow(&windowLink);
    pages.SetKeyLegendSource(&keyLegends);
  }
  ~DeviceStack() { Shutdown(); }
  DeviceStack(const DeviceStack&) = delete;
  DeviceStack& operator=(const DeviceStack&) = delete;

  // Queued discovery messages are dropped, the entries let go of their devices, every worker
  // is joined and the devices are destroyed. Safe to call twice.
  void Shutdown() {
    grabHost.Close();
    pages.ForgetDevices();
    devices.Shutdown();
  }

  static constexpr const char* kDefaultSettingsName = "DefaultProfile";

  devices::MainWindowDevices devices;
  DeviceSelection selection;
  LoopUiThread uiThread;
  WindowMessageLink windowLink;
  // The keyboard pictures' legends, from the desktop's keyboard layout.
  LayoutKeyLegends keyLegends;
  DevicePages pages;
  devices::DeviceAttachment attachment;
  LoopGrabHost grabHost;
  devices::DeviceGrabber grabber;
};

}  // namespace velmora::app
