/*
 * Owns the main window's devices, each keyed by its home interface row and filed by family, along
 * with the page power indicators and the worker threads. listLock_ guards the device and indicator
 * lists, and lookups hand out raw pointers that stay valid until DestroyDevices. Shutdown orders
 * teardown: mark shut down, signal and stop the workers, join them, then close and destroy the
 * devices.
 */
#include "devices/discovery/main_window_devices.h"

#include <string>
#include <utility>

#include "platform/debug_output.h"

namespace velmora::devices {
namespace {

// Unknown kinds map to All, so their devices are listed only when every device is asked for.
DeviceList ListOf(Family family) {
  switch (DeviceKindOf(family)) {
    case DeviceKind::Keyboard:
      return DeviceList::Keyboards;
    case DeviceKind::Mouse:
      return DeviceList::Mice;
    case DeviceKind::MousePad:
      return DeviceList::MousePads;
    case DeviceKind::Headset:
      return DeviceList::Headsets;
    case DeviceKind::Unknown:
      break;
  }
  return DeviceList::All;
}

}  // namespace

MainWindowDevices::~MainWindowDevices() { Shutdown(); }

COrvaneUSBDevice* MainWindowDevices::AddDevice(std::unique_ptr<COrvaneUSBDevice> device,
                                               Family family, const DeviceInterfaceEntry& home) {
  if (device == nullptr) return nullptr;
  platform::CriticalSectionLock lock(listLock_);
  devices_.push_back({std::move(device), family, home});
  // The device lives on the heap, so the returned pointer stays valid when the vector grows.
  return devices_.back().device.get();
}

COrvaneUSBDevice* MainWindowDevices::FindDevice(const DeviceInterfaceEntry& home) const {
  platform::CriticalSectionLock lock(listLock_);
  for (const OwnedDevice& owned : devices_) {
    // The first matching home row wins.
    if (SameDeviceInterface(owned.home, home)) return owned.device.get();
  }
  return nullptr;
}

std::vector<COrvaneUSBDevice*> MainWindowDevices::Devices(DeviceList list) const {
  platform::CriticalSectionLock lock(listLock_);
  // A snapshot taken under the lock; the pointers stay owned by the list.
  std::vector<COrvaneUSBDevice*> out;
  for (const OwnedDevice& owned : devices_) {
    if (list == DeviceList::All || ListOf(owned.family) == list) out.push_back(owned.device.get());
  }
  return out;
}

void MainWindowDevices::AddPowerIndicator(PageControl* indicator) {
  platform::CriticalSectionLock lock(listLock_);
  powerIndicators_.push_back(indicator);
}

std::vector<PageControl*> MainWindowDevices::PowerIndicators() const {
  platform::CriticalSectionLock lock(listLock_);
  // Returned by copy, so callers iterate without the lock.
  return powerIndicators_;
}

void MainWindowDevices::SetCurrentDeviceSource(std::function<COrvaneUSBDevice*()> source) {
  currentDevice_ = std::move(source);
}

COrvaneUSBDevice* MainWindowDevices::GetCurrentDevice() const {
  // Null when no source was set.
  return currentDevice_ ? currentDevice_() : nullptr;
}

void MainWindowDevices::StartWorker(size_t slot, std::function<void(platform::Event&)> body) {
  // An index past the worker slots is ignored.
  if (slot < workers_.size()) workers_[slot].Start(std::move(body));
}

void MainWindowDevices::Shutdown() {
  // Set first, so discovery handlers that check IsShutDown stop acting while the workers are
  // stopped.
  shutDown_ = true;
  StopWorkers();
  // A worker abandoned after its stop wait still runs, and it reaches the devices, the slot
  // list and the objects of its owner (the grab thread its grabber and host), which all go
  // once this returns: it is waited for before any of them goes.
  for (WorkerThread& worker : workers_) worker.JoinAll();
  DestroyDevices();
}

void MainWindowDevices::StopWorkers() {
  // Every worker is signalled before any wait, so they wind down together rather than one wait
  // after another.
  for (WorkerThread& worker : workers_) worker.SignalExit();
  // Slots that run nothing have no thread to wait for and say nothing.
  for (size_t slot = 0; slot < workers_.size(); ++slot) {
    switch (workers_[slot].Stop(kWorkerStopWaitMs)) {
      case StopOutcome::Finished:
        platform::DebugOutput("所有对象处于激发状态");
        break;
      case StopOutcome::TimedOut:
        platform::DebugOutput("所有对象处于非激发状态，超时");
        break;
      case StopOutcome::NotRunning:
        break;
    }
  }
}

void MainWindowDevices::DestroyDevices() {
  std::vector<OwnedDevice> devices;
  {
    platform::CriticalSectionLock lock(listLock_);
    // The list is emptied under the lock, and the devices are closed after it is released.
    devices.swap(devices_);
    powerIndicators_.clear();
  }
  for (OwnedDevice& owned : devices) {
    // Each device's own worker threads stop before its interfaces close.
    owned.device->StopWorkerThreads();
    owned.device->Channel().SetOpen(false);
    owned.device->Channel().Wired().Close();
    owned.device->Channel().Receiver().Close();
  }
  // The devices are destroyed here.
  devices.clear();
}

}  // namespace velmora::devices
