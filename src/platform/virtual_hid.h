#pragma once

// The in-process bus of simulated HID devices: the device interface it plugs in, with the
// collection tables the device owns, and the bus that lists, opens and routes them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/hid_backend.h"

namespace velmora::platform {

enum class VirtualWriteResult {
  Accepted,  // the device took the report
  Failed,    // the write fails at once
  Stalled,   // the write never completes: it times out or is cancelled
};

// One report of a simulated collection as the device defines it: its id (0 on a node that
// numbers no reports) and its byte lengths including the id byte, 0 for a direction the
// report does not have.
struct VirtualReport {
  uint8_t id = 0;
  uint16_t inputLength = 0;
  uint16_t outputLength = 0;
};

// One top-level collection of a simulated node as the device defines it.
struct VirtualCollection {
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  std::vector<VirtualReport> reports;

  bool HasInputReport(uint8_t id) const;
};

// A simulated USB HID interface (what one hidraw node is): its identity, its report
// descriptor, its top-level collections and its firmware. The bus lists one path per
// collection of the device's own table (numbered as the hidraw backend numbers them) and
// routes input by that table; only the host side of a connection sees the descriptor, through
// the host's own parser, as it would on hidraw. So a parser fault shows as a disagreement
// with the device instead of being repeated by the bus.
class VirtualHidDevice {
 public:
  virtual ~VirtualHidDevice() = default;
  virtual HidAttributes Attributes() const = 0;
  virtual uint8_t InterfaceNumber() const = 0;
  virtual std::vector<uint8_t> ReportDescriptor() const = 0;
  // The collections the descriptor declares, in descriptor order.
  virtual std::vector<VirtualCollection> Collections() const = 0;
  // The host wrote an output report (report-id byte first). Called on the writing thread,
  // with no bus lock held: the device may call VirtualHidBus::DeliverInput from here.
  virtual VirtualWriteResult OnOutputReport(std::span<const uint8_t> report) = 0;
  // The host sent an output report through the control pipe.
  virtual VirtualWriteResult OnSetOutputReport(std::span<const uint8_t> report) {
    return OnOutputReport(report);
  }
};

// How the bus's transfers spend their time-outs. Real: they wait on the steady clock.
// Instant: a read or a stalled write that would have to wait ends at once with TimedOut, and
// its time-out is recorded, so tests run the long time-outs without waiting and see which
// were spent. Infinite waits stay real in both modes.
enum class VirtualTimeouts { Real, Instant };

// In-process bus of simulated devices. Paths are "virtual:<node>#vid_…". Connections honour
// their open flags as hidraw does: reads need read access, writes need write access, an
// output report through the control pipe needs either, and a connection opened without access
// only shows the interface's identity and capabilities.
class VirtualHidBus : public HidBackend {
 public:
  VirtualHidBus();
  ~VirtualHidBus() override;

  void SetTimeouts(VirtualTimeouts mode);
  // The time-outs spent in Instant mode, in the order they ran out.
  std::vector<uint32_t> SpentTimeouts() const;
  // Reads and stalled writes of this bus's connections that are waiting right now. A test
  // that sees a transfer counted here knows it is blocked, so an unplug, cancel or input it
  // makes next ends that very wait.
  size_t WaitingTransfers() const;

  // Plugs a device in; returns its node number.
  int Plug(std::shared_ptr<VirtualHidDevice> device);
  // Unplugs it: pending and later transfers on its connections fail, Exists turns false.
  void Unplug(int node);
  // Delivers an input report (report-id byte first) to every open connection of the
  // collection whose table carries it as an input report, queued in arrival order. False when
  // the node is gone or no collection of it carries the report.
  bool DeliverInput(int node, std::span<const uint8_t> report);
  // While refused, opening path fails (as when another program holds the node exclusively or
  // its permissions changed); it still lists and exists, and connections open already stay.
  void RefuseOpen(const std::string& path, bool refused);

  bool EnumeratePaths(std::vector<std::string>& paths) override;
  std::shared_ptr<HidConnection> Open(const std::string& path, const HidOpenFlags& flags) override;
  bool Exists(const std::string& path) override;
  // Signals changed on every Plug and Unplug.
  std::unique_ptr<HidChangeWatch> WatchChanges(Event& changed) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace velmora::platform
