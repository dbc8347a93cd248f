// The in-process bus of simulated HID devices. Each open connection has its own input
// queue; the bus lock is never held while a device's firmware runs, so firmware may deliver
// input from inside its output-report handler.
#include "platform/virtual_hid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/event.h"
#include "platform/hid_backend.h"

namespace velmora::platform {

bool VirtualCollection::HasInputReport(uint8_t id) const {
  return std::any_of(reports.begin(), reports.end(),
                     [id](const VirtualReport& r) { return r.id == id && r.inputLength > 0; });
}

namespace {

// The bus's time-out mode, the time-outs spent in Instant mode and the number of transfers
// waiting right now; shared by its connections.
class TimeoutLedger {
 public:
  // Counts a transfer as waiting for as long as the guard lives.
  class Waiting {
   public:
    explicit Waiting(TimeoutLedger& ledger) : ledger_(ledger) { ++ledger_.waiting_; }
    ~Waiting() { --ledger_.waiting_; }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

   private:
    TimeoutLedger& ledger_;
  };

  void SetMode(VirtualTimeouts mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
  }
  // True when a wait of timeoutMs must be spent at once (and records it).
  bool SpendAtOnce(uint32_t timeoutMs) {
    std::lock_guard lock(mutex_);
    if (mode_ != VirtualTimeouts::Instant || timeoutMs == kInfinite) return false;
    spent_.push_back(timeoutMs);
    return true;
  }
  std::vector<uint32_t> Spent() const {
    std::lock_guard lock(mutex_);
    return spent_;
  }
  size_t WaitingNow() const { return waiting_.load(); }

 private:
  mutable std::mutex mutex_;
  VirtualTimeouts mode_ = VirtualTimeouts::Real;
  std::vector<uint32_t> spent_;
  std::atomic<size_t> waiting_{0};
};

class VirtualConnection : public HidConnection {
 public:
  VirtualConnection(std::shared_ptr<VirtualHidDevice> device, HidAttributes attributes,
                    HidPreparsedData preparsed, HidOpenFlags flags,
                    std::shared_ptr<TimeoutLedger> timeouts)
      : device_(std::move(device)),
        attributes_(attributes),
        preparsed_(std::move(preparsed)),
        flags_(flags),
        timeouts_(std::move(timeouts)) {}

  const HidAttributes& Attributes() const override { return attributes_; }
  const HidPreparsedData& PreparsedData() const override { return preparsed_; }

  HidIoStatus Read(std::span<uint8_t> buffer, size_t& transferred, uint32_t timeoutMs) override {
    transferred = 0;
    if (!flags_.read)
      return HidIoStatus::Failed;  // hidraw: no read on a handle without read access
    std::unique_lock lock(mutex_);
    if (!WaitUntil(lock, timeoutMs, [&] { return cancelled_ || unplugged_ || !queue_.empty(); })) {
      return HidIoStatus::TimedOut;
    }
    if (cancelled_) return HidIoStatus::Cancelled;
    if (unplugged_) return HidIoStatus::Failed;
    const std::vector<uint8_t> report = std::move(queue_.front());
    queue_.pop_front();
    transferred = std::min(report.size(), buffer.size());
    std::copy_n(report.begin(), transferred, buffer.begin());
    return HidIoStatus::Ok;
  }

  HidIoStatus Write(std::span<const uint8_t> report, size_t& transferred,
                    uint32_t timeoutMs) override {
    transferred = 0;
    if (!flags_.write) return HidIoStatus::Failed;  // never reaches the device, as on hidraw
    if (const HidIoStatus refused = Refusal(); refused != HidIoStatus::Ok) return refused;
    const VirtualWriteResult result = device_->OnOutputReport(report);
    if (result == VirtualWriteResult::Failed) return HidIoStatus::Failed;
    if (result == VirtualWriteResult::Stalled) return WaitOutStall(timeoutMs);
    transferred = report.size();
    return HidIoStatus::Ok;
  }

  // hidraw's HIDIOCSOUTPUT works on a handle with either access, not on one without.
  bool SetOutputReport(std::span<const uint8_t> report) override {
    if (!flags_.read && !flags_.write) return false;
    if (Refusal() != HidIoStatus::Ok) return false;
    return device_->OnSetOutputReport(report) == VirtualWriteResult::Accepted;
  }

  void Cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    wake_.notify_all();
  }

  void Deliver(std::span<const uint8_t> report) {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(report.begin(), report.end());
    wake_.notify_all();
  }

  void MarkUnplugged() {
    std::lock_guard lock(mutex_);
    unplugged_ = true;
    wake_.notify_all();
  }

 private:
  // Waits for pred with the time-out; false when it timed out.
  template <typename Pred>
  bool WaitUntil(std::unique_lock<std::mutex>& lock, uint32_t timeoutMs, Pred pred) {
    if (pred()) return true;
    if (timeouts_->SpendAtOnce(timeoutMs)) return false;
    // Counted while this thread still holds the connection's lock, so whoever sees the count
    // and then ends the wait (unplug, cancel, input) takes that lock after the wait began.
    const TimeoutLedger::Waiting waiting(*timeouts_);
    if (timeoutMs == kInfinite) {
      wake_.wait(lock, pred);
      return true;
    }
    return wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
  }

  HidIoStatus Refusal() {
    std::lock_guard lock(mutex_);
    if (cancelled_) return HidIoStatus::Cancelled;
    if (unplugged_) return HidIoStatus::Failed;
    return HidIoStatus::Ok;
  }

  // A stalled write never completes: it ends by time-out, cancel or unplug.
  HidIoStatus WaitOutStall(uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    if (!WaitUntil(lock, timeoutMs, [&] { return cancelled_ || unplugged_; }))
      return HidIoStatus::TimedOut;
    return cancelled_ ? HidIoStatus::Cancelled : HidIoStatus::Failed;
  }

  const std::shared_ptr<VirtualHidDevice> device_;
  const HidAttributes attributes_;
  const HidPreparsedData preparsed_;
  const HidOpenFlags flags_;
  const std::shared_ptr<TimeoutLedger> timeouts_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::vector<uint8_t>> queue_;
  bool cancelled_ = false;
  bool unplugged_ = false;
};

struct OpenConnection {
  size_t interfaceIndex;
  std::weak_ptr<VirtualConnection> connection;
};

// One collection of a plugged device: its path, the device's own table of it, and what the
// host's parser makes of the descriptor at this collection's place (empty when the parser
// does not see it).
struct PluggedInterface {
  std::string path;
  VirtualCollection table;
  HidPreparsedData hostView;
};

struct PluggedDevice {
  std::shared_ptr<VirtualHidDevice> device;
  HidAttributes attributes;
  std::vector<PluggedInterface> interfaces;
  std::vector<OpenConnection> connections;

  // The collection whose table carries this input report; interfaces.size() when none does.
  size_t InterfaceForInput(std::span<const uint8_t> report) const {
    size_t i = 0;
    while (i < interfaces.size() &&
           (report.empty() || !interfaces[i].table.HasInputReport(report[0])))
      ++i;
    return i;
  }

  void ForgetClosed() {
    std::erase_if(connections, [](const OpenConnection& c) { return c.connection.expired(); });
  }
  std::vector<std::shared_ptr<VirtualConnection>> Live(std::optional<size_t> interfaceIndex) const {
    std::vector<std::shared_ptr<VirtualConnection>> live;
    for (const OpenConnection& c : connections) {
      if (interfaceIndex && c.interfaceIndex != *interfaceIndex) continue;
      if (auto connection = c.connection.lock()) live.push_back(std::move(connection));
    }
    return live;
  }
};

// A device's collections with their paths (numbered when there are two or more, as the
// hidraw backend numbers them), each with the host parser's view of it.
std::vector<PluggedInterface> InterfacesOf(std::vector<VirtualCollection> tables,
                                           std::span<const uint8_t> descriptor,
                                           const std::string& node, const HidAttributes& attributes,
                                           uint8_t interfaceNumber) {
  std::vector<HidPreparsedData> parsed;
  if (!ParseReportDescriptor(descriptor, parsed)) parsed.clear();
  const bool numbered = tables.size() > 1;
  std::vector<PluggedInterface> interfaces;
  for (size_t i = 0; i < tables.size() && i < 0xFFFF; ++i) {
    PluggedInterface info;
    info.path = MakeHidInterfacePath(node, attributes, interfaceNumber,
                                     numbered ? static_cast<uint16_t>(i + 1) : 0);
    info.table = std::move(tables[i]);
    if (i < parsed.size()) info.hostView = std::move(parsed[i]);
    interfaces.push_back(std::move(info));
  }
  return interfaces;
}

}  // namespace

struct VirtualHidBus::State {
  std::mutex mutex;
  int nextNode = 0;
  std::map<int, PluggedDevice> devices;
  std::set<std::string> refusedPaths;
  std::shared_ptr<TimeoutLedger> timeouts = std::make_shared<TimeoutLedger>();
  std::vector<Event*> watchers;  // told of every plug and unplug

  void AnnounceChangeLocked() {
    for (Event* changed : watchers) changed->Set();
  }

  // The device and interface index a path names; false when no plugged device has it.
  bool Find(const std::string& path, PluggedDevice*& device, size_t& index) {
    for (auto& [node, plugged] : devices) {
      for (size_t i = 0; i < plugged.interfaces.size(); ++i) {
        if (plugged.interfaces[i].path != path) continue;
        device = &plugged;
        index = i;
        return true;
      }
    }
    return false;
  }
};

VirtualHidBus::VirtualHidBus() : state_(std::make_shared<State>()) {}

VirtualHidBus::~VirtualHidBus() {
  std::vector<int> nodes;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& entry : state_->devices) nodes.push_back(entry.first);
  }
  for (int node : nodes) Unplug(node);
}

int VirtualHidBus::Plug(std::shared_ptr<VirtualHidDevice> device) {
  PluggedDevice plugged;
  plugged.attributes = device->Attributes();
  const uint8_t interfaceNumber = device->InterfaceNumber();
  const std::vector<uint8_t> descriptor = device->ReportDescriptor();
  std::vector<VirtualCollection> tables = device->Collections();
  plugged.device = std::move(device);
  std::lock_guard lock(state_->mutex);
  const int node = state_->nextNode++;
  plugged.interfaces =
      InterfacesOf(std::move(tables), descriptor, "virtual:" + std::to_string(node),
                   plugged.attributes, interfaceNumber);
  state_->devices.emplace(node, std::move(plugged));
  state_->AnnounceChangeLocked();
  return node;
}

void VirtualHidBus::Unplug(int node) {
  std::vector<std::shared_ptr<VirtualConnection>> live;
  {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->devices.find(node);
    if (it == state_->devices.end()) return;
    live = it->second.Live(std::nullopt);
    state_->devices.erase(it);
    state_->AnnounceChangeLocked();
  }
  for (const auto& connection : live) connection->MarkUnplugged();
}

namespace {

class VirtualChangeWatch : public HidChangeWatch {
 public:
  explicit VirtualChangeWatch(std::function<void()> end) : end_(std::move(end)) {}
  ~VirtualChangeWatch() override { end_(); }

 private:
  std::function<void()> end_;
};

}  // namespace

std::unique_ptr<HidChangeWatch> VirtualHidBus::WatchChanges(Event& changed) {
  std::lock_guard lock(state_->mutex);
  state_->watchers.push_back(&changed);
  // The watch may outlive the bus: it holds the bus's state, not the bus.
  return std::make_unique<VirtualChangeWatch>([state = state_, watched = &changed] {
    std::lock_guard lock(state->mutex);
    std::erase(state->watchers, watched);
  });
}

bool VirtualHidBus::DeliverInput(int node, std::span<const uint8_t> report) {
  std::vector<std::shared_ptr<VirtualConnection>> targets;
  {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->devices.find(node);
    if (it == state_->devices.end()) return false;
    const size_t target = it->second.InterfaceForInput(report);
    if (target == it->second.interfaces.size()) return false;
    targets = it->second.Live(target);
  }
  for (const auto& connection : targets) connection->Deliver(report);
  return true;
}

void VirtualHidBus::RefuseOpen(const std::string& path, bool refused) {
  std::lock_guard lock(state_->mutex);
  if (refused) {
    state_->refusedPaths.insert(path);
  } else {
    state_->refusedPaths.erase(path);
  }
}

void VirtualHidBus::SetTimeouts(VirtualTimeouts mode) { state_->timeouts->SetMode(mode); }

std::vector<uint32_t> VirtualHidBus::SpentTimeouts() const { return state_->timeouts->Spent(); }

size_t VirtualHidBus::WaitingTransfers() const { return state_->timeouts->WaitingNow(); }

bool VirtualHidBus::EnumeratePaths(std::vector<std::string>& paths) {
  paths.clear();
  std::lock_guard lock(state_->mutex);
  for (const auto& entry : state_->devices) {
    for (const PluggedInterface& info : entry.second.interfaces) paths.push_back(info.path);
  }
  return true;
}

std::shared_ptr<HidConnection> VirtualHidBus::Open(const std::string& path,
                                                   const HidOpenFlags& flags) {
  std::lock_guard lock(state_->mutex);
  PluggedDevice* device = nullptr;
  size_t index = 0;
  if (state_->refusedPaths.contains(path) || !state_->Find(path, device, index)) return nullptr;
  device->ForgetClosed();
  auto connection = std::make_shared<VirtualConnection>(device->device, device->attributes,
                                                        device->interfaces[index].hostView, flags,
                                                        state_->timeouts);
  device->connections.push_back({index, connection});
  return connection;
}

bool VirtualHidBus::Exists(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  PluggedDevice* device = nullptr;
  size_t index = 0;
  return state_->Find(path, device, index);
}

}  // namespace velmora::platform
