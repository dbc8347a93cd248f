/*
 * Builds a simulated product's HID interfaces, plugs them into a virtual bus and answers the
 * reports the host writes to them. Each interface's write handler holds only a weak pointer back
 * to the product, so a report that arrives after the product is gone fails instead of reaching it.
 * OnReport logs every report and passes command reports to OnCommand. OnCommand applies the fault
 * planned for that command, if any, and delivers the firmware's reply, or a refusal, as input on
 * the command interface. plugMutex_ guards the bus and the interface-to-node table, and
 * answerMutex_ handles one command at a time.
 */
#include "sim/simulated_product.h"

#include <string>

#include "sim/command_packet.h"
#include "sim/receiver_firmware.h"
#include "sim/report_descriptors.h"
#include "sim/simulated_interface.h"

namespace velmora::sim {

using platform::VirtualWriteResult;

namespace {

constexpr uint8_t kBootInterface = 0;

// A stray reply: a well-formed reply to some other command.
Packet StrayReply(uint8_t strayCommand, uint8_t requestCommand) {
  Packet stray{};
  // SealPacket finishes the packet the same way Answer finishes a refusal, so only the command
  // byte sets it apart from a real reply.
  stray[0] = kCommandReportId;
  // When the chosen stray command equals the request's, the top bit is flipped so the stray never
  // carries the request's command. For example, 0x05 for request 0x05 becomes 0x85.
  stray[kPacketCommandOffset] =
      strayCommand == requestCommand ? static_cast<uint8_t>(strayCommand ^ 0x80) : strayCommand;
  SealPacket(stray);
  return stray;
}

}  // namespace

SimulatedProduct::SimulatedProduct(ProductKind kind, std::shared_ptr<CommandResponder> firmware,
                                   std::shared_ptr<TrafficLog> log)
    : kind_(kind), log_(std::move(log)) {
  // A receiver wraps the given firmware, and firmware_ points at the wrapper so every command
  // passes through it; receiver_ stays for the link state.
  if (Identity().receiver) {
    receiver_ = std::make_shared<ReceiverFirmware>(std::move(firmware));
    firmware_ = receiver_;
  } else {
    firmware_ = std::move(firmware);
  }
}

// Unplugging here removes this product's nodes from the bus, so no interface is left delivering to
// a product that no longer exists.
SimulatedProduct::~SimulatedProduct() { Unplug(); }

uint8_t SimulatedProduct::CommandInterfaceNumber() const { return Identity().commandInterface; }

std::vector<std::shared_ptr<platform::VirtualHidDevice>> SimulatedProduct::MakeInterfaces(
    std::optional<CollectionUsage> commandUsage) {
  const auto& id = Identity();
  const platform::HidAttributes attributes{id.vendorId, id.productId, id.version};
  // weak_from_this is only non-empty when the product is owned by a shared_ptr; otherwise every
  // handler returns Failed.
  std::weak_ptr<SimulatedProduct> self = weak_from_this();
  auto handlerFor = [self](uint8_t interfaceNumber) {
    return [self, interfaceNumber](std::span<const uint8_t> report, bool controlPipe) {
      auto product = self.lock();
      return product ? product->OnReport(interfaceNumber, report, controlPipe)
                     : VirtualWriteResult::Failed;
    };
  };
  std::vector<std::shared_ptr<platform::VirtualHidDevice>> interfaces;
  const auto add = [&](uint8_t number, const InterfaceModel& model,
                       std::optional<CollectionUsage> usage) {
    // An interface whose model has no descriptor is not created at all, so a product may end up
    // with only its command interface.
    if (model.descriptor == nullptr) return;
    std::vector<uint8_t> descriptor = model.descriptor();
    std::vector<platform::VirtualCollection> collections = model.collections();
    // Paths number collections from 1 when there are several, and give 0 to a single one.
    const size_t command = id.commandCollection == 0 ? 0 : id.commandCollection - 1u;
    // The override applies only when that index exists; otherwise the catalogue's usage stays,
    // without any error.
    if (usage && command < collections.size()) {
      descriptor = WithCollectionUsage(descriptor, command, *usage);
      collections[command].usagePage = usage->usagePage;
      collections[command].usage = usage->usage;
    }
    interfaces.push_back(std::make_shared<SimulatedInterface>(
        attributes, number, std::move(descriptor), std::move(collections), handlerFor(number)));
  };
  // The boot interface never takes the override, and it is added before the command interface.
  add(kBootInterface, id.boot, std::nullopt);
  add(id.commandInterface, id.command, commandUsage);
  return interfaces;
}

bool SimulatedProduct::Plug(const std::shared_ptr<platform::VirtualHidBus>& bus,
                            std::optional<CollectionUsage> commandUsage) {
  // answerMutex_ is released before plugMutex_ is taken, because OnCommand holds answerMutex_
  // while Deliver and Unplug take plugMutex_. The check is repeated at 87 under the lock.
  if (Plugged()) return false;
  {
    std::lock_guard answer(answerMutex_);
    lateReply_.reset();  // a reply held back when the product went away never comes
  }
  std::lock_guard lock(plugMutex_);
  if (!plugged_.empty()) return false;
  bus_ = bus;
  for (auto& device : MakeInterfaces(commandUsage)) {
    plugged_.push_back({device->InterfaceNumber(), bus->Plug(device)});
  }
  return true;
}

void SimulatedProduct::Unplug() {
  std::lock_guard lock(plugMutex_);
  // When the bus is already gone, its nodes are not removed, but the table is still cleared.
  if (auto bus = bus_.lock()) {
    for (const auto& p : plugged_) bus->Unplug(p.node);
  }
  plugged_.clear();
  bus_.reset();
}

bool SimulatedProduct::Plugged() const {
  std::lock_guard lock(plugMutex_);
  return !plugged_.empty();
}

// Returns the first plugged interface that matches; the string is empty while unplugged.
std::string SimulatedProduct::PathOf(uint8_t interfaceNumber, uint16_t collection) const {
  std::lock_guard lock(plugMutex_);
  const auto& id = Identity();
  for (const auto& p : plugged_) {
    if (p.interfaceNumber != interfaceNumber) continue;
    return platform::MakeHidInterfacePath("virtual:" + std::to_string(p.node),
                                          {id.vendorId, id.productId, id.version}, interfaceNumber,
                                          collection);
  }
  return {};
}

std::string SimulatedProduct::CommandPath() const {
  return PathOf(Identity().commandInterface, Identity().commandCollection);
}

std::string SimulatedProduct::NotificationPath() const {
  return PathOf(Identity().commandInterface, Identity().notificationCollection);
}

VirtualWriteResult SimulatedProduct::OnReport(uint8_t interfaceNumber,
                                              std::span<const uint8_t> report, bool controlPipe) {
  // The entry starts as Accepted and is given the real result at 143, once handling is done.
  TrafficEntry entry{kind_,
                     interfaceNumber,
                     controlPipe,
                     {report.begin(), report.end()},
                     VirtualWriteResult::Accepted};
  VirtualWriteResult result = VirtualWriteResult::Accepted;
  // Any other report is only logged and accepted. Light reports change state only on products
  // whose catalogue row has lightOutputReports.
  if (interfaceNumber == CommandInterfaceNumber() && entry.IsCommand()) {
    result = OnCommand(report);
  } else if (Identity().lightOutputReports && !report.empty() &&
             report[0] == HeadsetLightState::kReportId) {
    headsetLight_.Apply(report);
  }
  entry.result = result;
  log_->Record(std::move(entry));
  return result;
}

VirtualWriteResult SimulatedProduct::OnCommand(std::span<const uint8_t> report) {
  std::lock_guard answer(answerMutex_);
  // The held reply goes out before the new request is looked at, so the host first sees the answer
  // to the earlier request.
  if (lateReply_) {  // it arrived while the host was busy with something else
    Deliver(CommandInterfaceNumber(), *lateReply_);
    lateReply_.reset();
  }
  const Packet request = ToPacket(report);
  const std::optional<Fault> fault = faults_.Take(CommandOf(request));
  const auto hit = [&fault](FaultKind kind) { return fault && fault->kind == kind; };
  // These two faults return before the checksum is checked, so their requests are not counted in
  // badChecksums_.
  if (hit(FaultKind::FailWrite)) return VirtualWriteResult::Failed;
  if (hit(FaultKind::StallWrite)) return VirtualWriteResult::Stalled;
  const bool checksumOk = ChecksumMatches(request);
  if (!checksumOk) ++badChecksums_;
  if (hit(FaultKind::NoReply)) return VirtualWriteResult::Accepted;
  if (hit(FaultKind::UnplugBeforeReply)) {
    Unplug();
    return VirtualWriteResult::Accepted;
  }
  // The firmware then answers while unlinked, and the reply is still delivered.
  if (hit(FaultKind::UnlinkBeforeReply)) SetLinked(false);
  const Packet reply = Answer(request, fault, checksumOk);
  // The reply is worked out as usual and held until the next command; Plug drops it.
  if (hit(FaultKind::LateReply)) {
    lateReply_ = reply;
    return VirtualWriteResult::Accepted;
  }
  if (hit(FaultKind::StrayReply)) {
    const Packet stray = StrayReply(fault->strayCommand, CommandOf(request));
    // For example, with strayReplies 2 the host gets two strays and then the real reply.
    for (int i = 0; i < fault->strayReplies; ++i) Deliver(CommandInterfaceNumber(), stray);
  }
  Deliver(CommandInterfaceNumber(), reply);
  return VirtualWriteResult::Accepted;
}

Packet SimulatedProduct::Answer(const Packet& request, const std::optional<Fault>& fault,
                                bool checksumOk) {
  std::optional<uint8_t> refusal;
  // An error-status fault wins over checksum rejection. Either refusal keeps the request from ever
  // reaching the firmware.
  if (fault && fault->kind == FaultKind::ErrorStatus) {
    refusal = fault->status;
  } else if (!checksumOk && rejectBadChecksum_.load()) {
    refusal = kReplyStatusFF;
  }
  if (!refusal) return firmware_->Respond(request);
  Packet reply = MakeReply(request, *refusal);
  SealPacket(reply);
  return reply;
}

bool SimulatedProduct::Deliver(uint8_t interfaceNumber, std::span<const uint8_t> report) {
  std::shared_ptr<platform::VirtualHidBus> bus;
  // If node stays -1 because no interface matched, or the bus is gone, the method returns false
  // without delivering. The lock is released before DeliverInput runs.
  int node = -1;
  {
    std::lock_guard lock(plugMutex_);
    bus = bus_.lock();
    for (const auto& p : plugged_) {
      // There is no break, so the last matching entry wins.
      if (p.interfaceNumber == interfaceNumber) node = p.node;
    }
  }
  return bus && node >= 0 && bus->DeliverInput(node, report);
}

bool SimulatedProduct::SendNotification(uint16_t code) {
  // Little-endian: code 0x1234 gives the bytes {id, 0x34, 0x12}.
  const uint8_t report[] = {kNotificationReportId, static_cast<uint8_t>(code & 0xFF),
                            static_cast<uint8_t>(code >> 8)};
  return Deliver(CommandInterfaceNumber(), report);
}

bool SimulatedProduct::SendProfileReport(uint8_t kind, uint8_t value) {
  // For example, kind 0x10 with value 3 gives code 0x1003, which is sent as the bytes 03 10.
  return SendNotification(static_cast<uint16_t>((kind << 8) | value));
}

void SimulatedProduct::SetLinked(bool linked) {
  // For a product that is not a receiver, this does nothing.
  if (receiver_) receiver_->SetLinked(linked);
}

bool SimulatedProduct::Linked() const { return receiver_ ? receiver_->Linked() : true; }

}  // namespace velmora::sim
