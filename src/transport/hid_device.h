// One HID interface of the machine, opened by path and moving whole reports under a time-out.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/hid_backend.h"
#include "transport/hid_path_list.h"
#include "transport/hid_report_items.h"

namespace velmora::transport {

// One HID interface of the machine: lists the interface paths present, opens one by path,
// keeps its attributes, capabilities and report items, and moves whole reports in and out
// under a time-out. Not locked by itself: callers serialise their transfers. The one
// cross-thread call supported is Close (or Reopen, or destruction) ending a blocked transfer;
// it waits for a transfer in progress, including the unpack of ReadInputItems.
class CHidDevice {
 public:
  // Units of the path buffer, terminator included: paths of more bytes are refused.
  static constexpr size_t kPathBufferSize = 260;

  CHidDevice() = default;
  ~CHidDevice();
  CHidDevice(const CHidDevice&) = delete;
  CHidDevice& operator=(const CHidDevice&) = delete;

  // Builds the path list from the interfaces present; Failed when the listing fails (the
  // list is empty then).
  HidResult Enumerate();
  // The next path of the list, or null when it is empty or exhausted; owned by the list.
  const std::string* NextPath();
  void FreePathList();
  const HidPathList& PathList() const { return pathList_; }

  // "Open with no access": true while the interface still exists with the same identity.
  [[nodiscard]] bool Probe(const std::string& path) const;

  // Stores the flags and the path and opens it. Failed when the path does not fit the path
  // buffer, the open fails or the interface's capabilities cannot be read; the object is
  // closed then.
  HidResult Open(const std::string& path, bool read, bool write, bool overlapped, bool exclusive);
  // Opens the stored path with the stored flags (closing first). Done or Failed.
  HidResult Reopen();
  // Ends any pending transfer, frees capabilities, items and report buffers and forgets the
  // connection. The path and the flags stay.
  void Close();
  [[nodiscard]] bool IsOpen() const;

  // One transfer of a whole report. Done when it completed, Failed on failure, time-out,
  // cancel or when closed; transferred (optional) receives the byte count, 0 on failure. No request
  // stays outstanding after a time-out. timeoutMs may be platform::kInfinite.
  HidResult ReadReport(std::span<uint8_t> buffer, size_t* transferred, uint32_t timeoutMs);
  HidResult WriteReport(std::span<const uint8_t> report, size_t* transferred, uint32_t timeoutMs);

  // Sends one output report through the control pipe (HIDIOCSOUTPUT on hidraw), outside the
  // transfers and their pending flags: Done when the device took it, Failed otherwise or when
  // closed.
  HidResult SetOutputReport(std::span<const uint8_t> report);

  // Reads one input report (timeoutMs, as ReadReport) and unpacks it into the input items,
  // all within one transfer: a Close on another thread either ends the read or waits until the
  // unpack is done before it frees the items and the descriptor data they are unpacked with.
  // After a successful unpack, use sees the filled items, still within the transfer. Done when
  // the read and the unpack succeeded.
  HidResult ReadInputItems(uint32_t timeoutMs,
                           const std::function<void(std::span<const HidReportItem>)>& use);

  // Fills the items of one received report; see transport::UnpackInputReport.
  static HidResult UnpackInputReport(std::span<const uint8_t> report, platform::HidReportType type,
                                     std::span<HidReportItem> items,
                                     const platform::HidPreparsedData& preparsed);

  // The open connection (null when closed), e.g. to send HidD_SetOutputReport-style reports.
  std::shared_ptr<platform::HidConnection> Connection() const;
  const char* Path() const { return pathBuffer_.data(); }
  const platform::HidOpenFlags& OpenFlags() const { return flags_; }
  const platform::HidAttributes& Attributes() const { return attributes_; }
  const platform::HidpCaps& Caps() const { return caps_; }
  const platform::HidPreparsedData& PreparsedData() const { return preparsed_; }
  std::span<uint8_t> ReportBuffer(platform::HidReportType type);
  std::span<uint8_t> InputReport() { return ReportBuffer(platform::HidReportType::Input); }
  std::span<HidReportItem> ReportItems(platform::HidReportType type);
  std::span<HidReportItem> InputItems() { return ReportItems(platform::HidReportType::Input); }
  std::span<const platform::HidpButtonCaps> ButtonCaps(platform::HidReportType type) const;
  std::span<const platform::HidpValueCaps> ValueCaps(platform::HidReportType type) const;
  uint32_t InterfaceNumber() const { return interfaceNumber_; }
  uint32_t CollectionNumber() const { return collectionNumber_; }
  bool ReadPending() const { return readPending_.load(); }
  bool WritePending() const { return writePending_.load(); }

 private:
  // A report buffer keeps its memory while the object lives: a caller may have taken its span
  // before another thread's Reopen, and a transfer into that span must still land in live
  // memory. A longer report gets new memory; the old one is kept aside until destruction.
  struct ReportStorage {
    std::unique_ptr<uint8_t[]> bytes;
    size_t capacity = 0;
    size_t length = 0;
  };
  struct ReportTypeData {
    std::vector<HidReportItem> items;
    std::vector<platform::HidpButtonCaps> buttonCaps;
    std::vector<platform::HidpValueCaps> valueCaps;
  };

  [[nodiscard]] bool StorePath(const std::string& path);
  void LoadCapabilities(const platform::HidConnection& connection);
  void SizeReportBuffer(platform::HidReportType type, size_t length);
  void FreeCapabilities();
  void DropConnection();
  std::shared_ptr<platform::HidConnection> BeginTransfer(std::atomic<bool>& pending);
  void EndTransfer(std::atomic<bool>& pending);
  // One transfer on a copy of the connection, with the pending flag set around it.
  template <typename Io>
  HidResult Transfer(std::atomic<bool>& pending, size_t* transferred, Io io);
  static HidResult TransferResult(platform::HidIoStatus status, size_t count, size_t* transferred);

  HidPathList pathList_;
  platform::HidOpenFlags flags_;
  std::shared_ptr<platform::HidConnection> connection_;  // guarded by transferMutex_
  std::array<char, kPathBufferSize> pathBuffer_{};
  platform::HidPreparsedData preparsed_;
  platform::HidpCaps caps_;
  platform::HidAttributes attributes_;
  ReportTypeData reports_[platform::kHidReportTypeCount];
  ReportStorage buffers_[platform::kHidReportTypeCount];  // guarded by transferMutex_
  std::vector<std::unique_ptr<uint8_t[]>> retiredBuffers_;
  uint32_t interfaceNumber_ = 0;
  uint32_t collectionNumber_ = 0;
  std::atomic<bool> readPending_{false};
  std::atomic<bool> writePending_{false};
  // Guards the connection pointer and the pending flags' transitions, so a closing thread
  // sees every transfer that started and waits until it has let go of its buffer.
  mutable std::mutex transferMutex_;
  std::condition_variable transferEnded_;
};

}  // namespace velmora::transport
