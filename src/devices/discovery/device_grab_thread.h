// The device-grab thread: lists the HID interfaces, claims the supported ones into the slot
// list and tells the main window which slot's interface appeared or vanished. The pass runs
// when the backend announces that an interface came or went, and once in a while in case an
// announcement was missed; every 100 ms on a backend that announces nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/discovery/shared_slot_list.h"
#include "platform/event.h"
#include "transport/hid_device.h"

namespace velmora::devices {

// The main window as the grab thread reaches it.
class GrabThreadHost {
 public:
  virtual ~GrabThreadHost() = default;
  // Sends message (kInterfaceAppearedMessage or kInterfaceVanishedMessage) with the slot
  // index and returns once the main window has handled it, or as soon as exit is signalled:
  // a main window that is shutting down waits for this thread and handles no more messages.
  virtual void SendSlotMessage(uint32_t message, size_t slot, platform::Event& exit) = 0;
  // Posts the software-identification message: the first listing pass is done.
  virtual void PostIdentification() = 0;
};

// The work of the grab thread; RunPass is one turn of its loop and may be driven directly.
class DeviceGrabber {
 public:
  // The pause between passes when the backend cannot announce its changes.
  static constexpr uint32_t kPassIntervalMs = 100;
  // The pause between passes when it can: the slow pass that catches what no announcement
  // told (a node whose permissions changed, an announcement lost).
  static constexpr uint32_t kSafetyPassIntervalMs = 2000;

  DeviceGrabber(SharedSlotList& slots, GrabThreadHost& host) : slots_(slots), host_(host) {}

  // The thread: until exit is signalled, a pass at once, then one each time the backend
  // announces a change or the pause runs out. Ends without the exit log line when the
  // interfaces cannot be listed.
  void Run(platform::Event& exit);
  // The pause between passes of a backend that announces its changes.
  void SetSafetyPassInterval(uint32_t ms) { safetyPassIntervalMs_ = ms; }

  // A listing pass when some slot is missing, then a probe of every present slot. False when
  // the interfaces could not be listed.
  [[nodiscard]] bool RunPass();

 private:
  [[nodiscard]] bool ListingPass();
  // Claims path's interface into a free slot when it is a supported one.
  void TryClaim(const std::string& path);
  void ProbePresentSlots();

  SharedSlotList& slots_;
  GrabThreadHost& host_;
  // The running thread's exit event; passes driven directly use one never signalled.
  platform::Event idle_{platform::Event::ResetMode::Manual};
  platform::Event* exit_ = &idle_;
  transport::CHidDevice lister_;
  transport::CHidDevice probe_;
  bool identificationPosted_ = false;
  uint32_t safetyPassIntervalMs_ = kSafetyPassIntervalMs;
};

}  // namespace velmora::devices
