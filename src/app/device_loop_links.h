// The UI thread's message loop as the device-grab thread and the devices' worker threads
// reach it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "devices/device_links.h"
#include "devices/discovery/device_grab_thread.h"

namespace velmora::toolkit {
class CWindowWnd;
class MessageLoop;
}  // namespace velmora::toolkit

namespace velmora::devices {
class DeviceAttachment;
}

namespace velmora::app {

// Work of the devices' threads posted to the UI thread's loop.
class LoopUiThread : public devices::UiThreadLink {
 public:
  explicit LoopUiThread(toolkit::MessageLoop& loop) : loop_(loop) {}
  void Post(std::function<void()> work) override;

 private:
  toolkit::MessageLoop& loop_;
};

// The main window as the devices address it: their messages are posted to the window and
// handled on the UI thread; one still queued when the window is gone is dropped. Callable from
// any thread.
class WindowMessageLink : public devices::MainWindowLink {
 public:
  explicit WindowMessageLink(toolkit::CWindowWnd& window) : window_(window) {}
  void PostDeviceMessage(uint32_t message, uint64_t wParam, int64_t lParam) override;
  // The monitor the window is on, as its host reports it.
  devices::MonitorSize GetMonitorSize() const override;

 private:
  toolkit::CWindowWnd& window_;
};

// The grab thread's messages handled by discovery on the UI thread. A send waits until the
// message was handled or the grab thread is told to exit (the UI thread may be waiting for it
// then); once Close has been called, queued messages are dropped.
class LoopGrabHost : public devices::GrabThreadHost {
 public:
  LoopGrabHost(toolkit::MessageLoop& loop, devices::DeviceAttachment& attachment,
               std::function<void()> onIdentification);
  ~LoopGrabHost() override;

  void SendSlotMessage(uint32_t message, size_t slot, platform::Event& exit) override;
  void PostIdentification() override;
  // No message still queued reaches discovery any more.
  void Close();

 private:
  toolkit::MessageLoop& loop_;
  devices::DeviceAttachment& attachment_;
  std::function<void()> onIdentification_;
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace velmora::app
