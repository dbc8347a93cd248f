// The main window's device state: the slot list, the device lists, the power indicators, the
// worker slots and the current device. Plain data without toolkit types; the main window owns
// one and its UI side reaches the toolkit.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "devices/device_interface_entry.h"
#include "devices/device_page.h"
#include "devices/discovery/shared_slot_list.h"
#include "devices/usb_device.h"
#include "devices/worker_thread.h"
#include "platform/critical_section.h"

namespace velmora::devices {

// The five device lists, in the main window's order.
enum class DeviceList { MousePads, Mice, Keyboards, Headsets, All };

class MainWindowDevices {
 public:
  static constexpr size_t kWorkerSlotCount = 20;
  static constexpr size_t kGrabWorkerSlot = 0;
  static constexpr uint32_t kWorkerStopWaitMs = 1000;

  MainWindowDevices() = default;
  // Shuts down what is still running.
  ~MainWindowDevices();
  MainWindowDevices(const MainWindowDevices&) = delete;
  MainWindowDevices& operator=(const MainWindowDevices&) = delete;

  SharedSlotList& Slots() { return slots_; }
  const SharedSlotList& Slots() const { return slots_; }

  // Takes a new device of family whose identity row (its cable command row) is home; it goes
  // to its family's list and to the list of all devices. UI thread only.
  COrvaneUSBDevice* AddDevice(std::unique_ptr<COrvaneUSBDevice> device, Family family,
                              const DeviceInterfaceEntry& home);
  // The device whose identity row is home; nullptr when none was made for it.
  COrvaneUSBDevice* FindDevice(const DeviceInterfaceEntry& home) const;
  // A copy of a list: worker threads read the lists while the UI thread changes them.
  std::vector<COrvaneUSBDevice*> Devices(DeviceList list) const;

  void AddPowerIndicator(PageControl* indicator);
  std::vector<PageControl*> PowerIndicators() const;

  // The device of the selected selector entry, as the selector answers it; nullptr without
  // one.
  void SetCurrentDeviceSource(std::function<COrvaneUSBDevice*()> source);
  COrvaneUSBDevice* GetCurrentDevice() const;

  // Starts body on worker slot (0-19) with a fresh exit event.
  void StartWorker(size_t slot, std::function<void(platform::Event& exit)> body);

  // Ending: signals every worker's exit event, then waits for each in slot order for at most
  // 1000 ms and logs how each wait ended; a worker that did not end in time is then waited for
  // without limit, since it reaches what goes next. Then every device's threads are stopped,
  // its channels closed, and the devices destroyed. Safe to call twice. The owner calls it
  // before anything a worker reaches is destroyed.
  void Shutdown();
  // Shutdown has begun: discovery handles no more messages.
  bool IsShutDown() const { return shutDown_.load(); }

 private:
  struct OwnedDevice {
    std::unique_ptr<COrvaneUSBDevice> device;
    Family family;
    DeviceInterfaceEntry home;
  };

  void StopWorkers();
  void DestroyDevices();

  SharedSlotList slots_;
  mutable platform::CriticalSection listLock_;
  std::vector<OwnedDevice> devices_;  // guarded by listLock_
  std::vector<PageControl*> powerIndicators_;
  std::function<COrvaneUSBDevice*()> currentDevice_;
  std::array<WorkerThread, kWorkerSlotCount> workers_;
  std::atomic<bool> shutDown_{false};
};

}  // namespace velmora::devices
