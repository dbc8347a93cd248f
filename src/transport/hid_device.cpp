/*
 * Wraps one HID interface of the platform backend. Open keeps the path in a fixed buffer, and
 * Reopen makes the connection, loads its capabilities and report buffers, and only then publishes
 * it. Reads and writes take a shared copy of the connection and mark themselves pending under
 * transferMutex_. Close can therefore cancel the connection, wait until no transfer is pending,
 * and only then clear the capabilities. Report buffers only grow and replaced ones are kept in
 * retiredBuffers_, while Enumerate fills a path list that NextPath walks.
 */
#include "transport/hid_device.h"

#include <algorithm>
#include <cstring>

#include "transport/hid_path_parse.h"

namespace velmora::transport {

using platform::HidConnection;
using platform::HidIoStatus;
using platform::HidReportType;

CHidDevice::~CHidDevice() {
  Close();
  FreePathList();
}

HidResult CHidDevice::Enumerate() {
  // The old list goes first, so a failed enumeration leaves an empty list.
  pathList_.Free();
  std::vector<std::string> paths;
  if (!platform::ActiveHidBackend().EnumeratePaths(paths)) return HidResult::Failed;
  pathList_.Build(paths);
  return HidResult::Done;
}

const std::string* CHidDevice::NextPath() { return pathList_.Next(); }

void CHidDevice::FreePathList() { pathList_.Free(); }

bool CHidDevice::Probe(const std::string& path) const {
  return platform::ActiveHidBackend().Exists(path);
}

bool CHidDevice::StorePath(const std::string& path) {
  // Room is needed for the terminator, so a path one byte shorter than the buffer fits. A longer
  // one clears the buffer, so a later Reopen finds it empty and fails.
  if (path.size() + 1 > pathBuffer_.size()) {
    pathBuffer_.fill('\0');
    return false;
  }
  std::memcpy(pathBuffer_.data(), path.c_str(), path.size() + 1);
  return true;
}

HidResult CHidDevice::Open(const std::string& path, bool read, bool write, bool overlapped,
                           bool exclusive) {
  // The flags are kept even when the path is refused, and the current connection is closed in that
  // case too.
  flags_ = platform::HidOpenFlags{read, write, overlapped, exclusive};
  if (!StorePath(path)) {
    Close();
    return HidResult::Failed;
  }
  return Reopen();
}

HidResult CHidDevice::Reopen() {
  // Closing first means any failure below leaves the device closed with its capabilities cleared.
  Close();
  const std::string path(pathBuffer_.data());
  if (path.empty()) return HidResult::Failed;
  std::shared_ptr<HidConnection> connection = platform::ActiveHidBackend().Open(path, flags_);
  if (!connection) return HidResult::Failed;
  // An interface whose capabilities cannot be read does not open: dropping the connection
  // closes the handle.
  if (!connection->PreparsedData().Valid()) return HidResult::Failed;
  LoadCapabilities(*connection);
  interfaceNumber_ = ParseInterfaceNumber(path);
  collectionNumber_ = ParseCollectionNumber(path);
  // The connection is published last, under the mutex, so a transfer never sees it before its
  // capabilities are loaded.
  std::lock_guard lock(transferMutex_);
  connection_ = std::move(connection);
  return HidResult::Done;
}

void CHidDevice::LoadCapabilities(const HidConnection& connection) {
  preparsed_ = connection.PreparsedData();
  attributes_ = connection.Attributes();
  caps_ = preparsed_.Caps();
  // Entry t pairs with HidReportType(t), so this order must follow the enum's numbering.
  const uint16_t lengths[platform::kHidReportTypeCount] = {
      caps_.inputReportByteLength, caps_.outputReportByteLength, caps_.featureReportByteLength};
  for (int t = 0; t < platform::kHidReportTypeCount; ++t) {
    const auto type = static_cast<HidReportType>(t);
    ReportTypeData& data = reports_[t];
    SizeReportBuffer(type, lengths[t]);
    const auto buttons = preparsed_.ButtonCaps(type);
    const auto values = preparsed_.ValueCaps(type);
    data.buttonCaps.assign(buttons.begin(), buttons.end());
    data.valueCaps.assign(values.begin(), values.end());
    data.items = BuildReportItems(type, preparsed_);
  }
}

void CHidDevice::SizeReportBuffer(HidReportType type, size_t length) {
  std::lock_guard lock(transferMutex_);
  ReportStorage& storage = buffers_[static_cast<int>(type)];
  // Capacity only grows. Going from 64 to 32 keeps the 64-byte block with length 32; going from 64
  // to 65 allocates a new block and retires the old one rather than freeing it, so earlier spans
  // still point at allocated bytes.
  if (length > storage.capacity) {
    if (storage.bytes) retiredBuffers_.push_back(std::move(storage.bytes));
    storage.bytes = std::make_unique<uint8_t[]>(length);
    storage.capacity = length;
  }
  storage.length = length;
  if (length > 0) std::fill_n(storage.bytes.get(), length, 0);
}

void CHidDevice::FreeCapabilities() {
  for (int t = 0; t < platform::kHidReportTypeCount; ++t) {
    SizeReportBuffer(static_cast<HidReportType>(t), 0);
  }
  for (ReportTypeData& data : reports_) data = ReportTypeData{};
  preparsed_ = platform::HidPreparsedData{};
  caps_ = platform::HidpCaps{};
  attributes_ = platform::HidAttributes{};
  interfaceNumber_ = 0;
  collectionNumber_ = 0;
}

void CHidDevice::Close() {
  // Order matters: waiting out the transfers before clearing capabilities keeps ReadInputItems
  // from seeing its buffer or items change mid-read.
  DropConnection();
  FreeCapabilities();
}

void CHidDevice::DropConnection() {
  // dropped lives until the function returns, so the last reference may be released after the
  // mutex.
  std::shared_ptr<HidConnection> dropped;
  {
    std::unique_lock lock(transferMutex_);
    dropped = std::move(connection_);
    connection_.reset();
    if (!dropped) return;
    // The connection is finished after Cancel; a transfer blocked on it returns at once.
    // Wait for it so its buffer is no longer written once Close returns.
    dropped->Cancel();
    // wait releases the mutex while blocked, which lets EndTransfer take it, clear the flag and
    // notify.
    transferEnded_.wait(lock, [this] { return !readPending_ && !writePending_; });
  }
}

bool CHidDevice::IsOpen() const {
  std::lock_guard lock(transferMutex_);
  return connection_ != nullptr;
}

// This returns a copy, so the caller keeps the connection alive even if Close runs meanwhile.
std::shared_ptr<HidConnection> CHidDevice::Connection() const {
  std::lock_guard lock(transferMutex_);
  return connection_;
}

HidResult CHidDevice::SetOutputReport(std::span<const uint8_t> report) {
  // No pending flag is set here, so DropConnection does not wait for this call.
  const std::shared_ptr<HidConnection> connection = Connection();
  if (connection == nullptr) return HidResult::Failed;
  return connection->SetOutputReport(report) ? HidResult::Done : HidResult::Failed;
}

std::shared_ptr<HidConnection> CHidDevice::BeginTransfer(std::atomic<bool>& pending) {
  std::lock_guard lock(transferMutex_);
  // The flag is set under the same lock that reads connection_. DropConnection therefore either
  // waits for this transfer, or the transfer finds no connection and fails.
  if (connection_) pending = true;
  return connection_;
}

void CHidDevice::EndTransfer(std::atomic<bool>& pending) {
  std::lock_guard lock(transferMutex_);
  pending = false;
  transferEnded_.notify_all();
}

HidResult CHidDevice::TransferResult(HidIoStatus status, size_t count, size_t* transferred) {
  const bool completed = status == HidIoStatus::Ok;
  // The byte count is reported only for a completed transfer; otherwise transferred is 0.
  if (transferred) *transferred = completed ? count : 0;
  return completed ? HidResult::Done : HidResult::Failed;
}

template <typename Io>
HidResult CHidDevice::Transfer(std::atomic<bool>& pending, size_t* transferred, Io io) {
  if (transferred) *transferred = 0;
  std::shared_ptr<HidConnection> connection = BeginTransfer(pending);
  if (!connection) return HidResult::Failed;
  size_t count = 0;
  // io runs without the mutex held, so Close can take it and cancel the connection while io is
  // blocked.
  const HidIoStatus status = io(*connection, count);
  EndTransfer(pending);
  return TransferResult(status, count, transferred);
}

HidResult CHidDevice::ReadReport(std::span<uint8_t> buffer, size_t* transferred,
                                 uint32_t timeoutMs) {
  return Transfer(readPending_, transferred, [&](HidConnection& connection, size_t& count) {
    return connection.Read(buffer, count, timeoutMs);
  });
}

HidResult CHidDevice::ReadInputItems(
    uint32_t timeoutMs, const std::function<void(std::span<const HidReportItem>)>& use) {
  // Done needs a completed read, a non-empty item list and a successful unpack. use runs inside
  // the transfer, so Close waits for it as well.
  bool unpacked = false;
  const HidResult read =
      Transfer(readPending_, nullptr, [&](HidConnection& connection, size_t& count) {
        // Taken inside the transfer: a Close waits for it before the buffer, the items and the
        // descriptor data change.
        const std::span<uint8_t> report = InputReport();
        const HidIoStatus status = connection.Read(report, count, timeoutMs);
        const std::span<HidReportItem> items = InputItems();
        if (status == HidIoStatus::Ok && !items.empty()) {
          // Only the count bytes the read delivered are unpacked.
          unpacked = Succeeded(transport::UnpackInputReport(
              report.first(count), HidReportType::Input, items, preparsed_));
          if (unpacked) use(items);
        }
        return status;
      });
  return Succeeded(read) && unpacked ? HidResult::Done : HidResult::Failed;
}

HidResult CHidDevice::WriteReport(std::span<const uint8_t> report, size_t* transferred,
                                  uint32_t timeoutMs) {
  return Transfer(writePending_, transferred, [&](HidConnection& connection, size_t& count) {
    return connection.Write(report, count, timeoutMs);
  });
}

HidResult CHidDevice::UnpackInputReport(std::span<const uint8_t> report, HidReportType type,
                                        std::span<HidReportItem> items,
                                        const platform::HidPreparsedData& preparsed) {
  return transport::UnpackInputReport(report, type, items, preparsed);
}

// The span is taken under the mutex. Its bytes stay allocated after a later resize, but its length
// may then no longer match.
std::span<uint8_t> CHidDevice::ReportBuffer(HidReportType type) {
  std::lock_guard lock(transferMutex_);
  const ReportStorage& storage = buffers_[static_cast<int>(type)];
  return {storage.bytes.get(), storage.length};
}

std::span<HidReportItem> CHidDevice::ReportItems(HidReportType type) {
  return reports_[static_cast<int>(type)].items;
}

std::span<const platform::HidpButtonCaps> CHidDevice::ButtonCaps(HidReportType type) const {
  return reports_[static_cast<int>(type)].buttonCaps;
}

std::span<const platform::HidpValueCaps> CHidDevice::ValueCaps(HidReportType type) const {
  return reports_[static_cast<int>(type)].valueCaps;
}

}  // namespace velmora::transport
