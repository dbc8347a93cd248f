/*
 * Implements the scripted HID connection and backend that the transport tests install in place of
 * real hardware, plus two helpers that build command replies. Every ScriptedConnection member
 * locks the same mutex, and one condition variable is notified whenever replies are queued, a read
 * starts or the connection is cancelled, so blocked reads and WaitForBlockedRead wake on the same
 * signal. A write records the report and its time-out, then runs the responder, whose replies feed
 * later reads. Cancel stays in force, so the current read and every later read or write return
 * Cancelled. ScriptedBackend maps paths to shared connections and records each Open call.
 */
#include "scripted_hid.h"

#include <algorithm>
#include <chrono>

#include "platform/event.h"

namespace velmora::transport::testing {

using platform::HidIoStatus;

ScriptedConnection::ScriptedConnection(platform::HidPreparsedData preparsed,
                                       platform::HidAttributes attributes)
    : preparsed_(std::move(preparsed)), attributes_(attributes) {}

// The notify wakes a read that is blocked on an empty queue.
void ScriptedConnection::QueueReply(Bytes reply) {
  std::lock_guard lock(mutex_);
  replies_.push_back(std::move(reply));
  changed_.notify_all();
}

void ScriptedConnection::SetResponder(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void ScriptedConnection::SetWriteStatus(HidIoStatus status) {
  std::lock_guard lock(mutex_);
  writeStatus_ = status;
}

void ScriptedConnection::SetWhenEmpty(WhenEmpty mode) {
  std::lock_guard lock(mutex_);
  whenEmpty_ = mode;
}

void ScriptedConnection::SetWriteHook(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  writeHook_ = std::move(hook);
}

std::vector<Bytes> ScriptedConnection::Written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

std::vector<uint32_t> ScriptedConnection::WriteTimeouts() const {
  std::lock_guard lock(mutex_);
  return writeTimeouts_;
}

std::vector<uint32_t> ScriptedConnection::ReadTimeouts() const {
  std::lock_guard lock(mutex_);
  return readTimeouts_;
}

bool ScriptedConnection::Cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

int ScriptedConnection::ReadsInProgress() const {
  std::lock_guard lock(mutex_);
  return readsInProgress_;
}

void ScriptedConnection::WaitForBlockedRead() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return readsInProgress_ > 0; });
}

HidIoStatus ScriptedConnection::Read(std::span<uint8_t> buffer, size_t& transferred,
                                     uint32_t timeoutMs) {
  // The count is cleared first, so every return other than Ok reports 0 bytes.
  transferred = 0;
  std::unique_lock lock(mutex_);
  readTimeouts_.push_back(timeoutMs);
  // The read counts as in progress before it blocks, and the notify wakes WaitForBlockedRead; in
  // TimeOut mode the count rises and falls without any wait.
  ++readsInProgress_;
  changed_.notify_all();
  if (whenEmpty_ == WhenEmpty::Block) {
    const auto answered = [this] { return cancelled_ || !replies_.empty(); };
    if (timeoutMs == platform::kInfinite) {
      changed_.wait(lock, answered);
    } else {
      // If the finite wait expires, the queue is still empty and the read returns TimedOut below.
      changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), answered);
    }
  }
  --readsInProgress_;
  // Cancellation wins over queued replies, so a reply already queued when Cancel is called is
  // never delivered.
  if (cancelled_) return HidIoStatus::Cancelled;
  if (replies_.empty()) return HidIoStatus::TimedOut;
  const Bytes reply = std::move(replies_.front());
  replies_.pop_front();
  // A reply longer than the buffer is cut to fit, for example a 64-byte reply read into an 8-byte
  // buffer copies 8 bytes, and the rest is dropped along with the reply.
  transferred = std::min(reply.size(), buffer.size());
  std::copy_n(reply.begin(), transferred, buffer.begin());
  return HidIoStatus::Ok;
}

HidIoStatus ScriptedConnection::Write(std::span<const uint8_t> report, size_t& transferred,
                                      uint32_t timeoutMs) {
  transferred = 0;
  // The hook is copied under the lock and run outside it, so a hook that holds the write still
  // does not stop other threads from cancelling, reading or queuing.
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    // A cancelled write is not recorded in written_ or writeTimeouts_.
    if (cancelled_) return HidIoStatus::Cancelled;
    hook = writeHook_;
  }
  if (hook) hook();
  std::lock_guard lock(mutex_);
  written_.emplace_back(report.begin(), report.end());
  writeTimeouts_.push_back(timeoutMs);
  // A refused write is still recorded with its time-out, but it provokes no replies and its count
  // stays 0.
  if (writeStatus_ != HidIoStatus::Ok) return writeStatus_;
  if (responder_) {
    for (Bytes& reply : responder_(report)) replies_.push_back(std::move(reply));
    changed_.notify_all();
  }
  transferred = report.size();
  return HidIoStatus::Ok;
}

// Recorded in written_ like a write, but no time-out is recorded, the cancel flag is not checked
// and the responder is not run.
bool ScriptedConnection::SetOutputReport(std::span<const uint8_t> report) {
  std::lock_guard lock(mutex_);
  written_.emplace_back(report.begin(), report.end());
  return writeStatus_ == HidIoStatus::Ok;
}

void ScriptedConnection::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  changed_.notify_all();
}

void ScriptedBackend::Add(const std::string& path, std::shared_ptr<ScriptedConnection> connection) {
  // Adding the same path twice replaces its connection but lists the path twice.
  connections_[path] = std::move(connection);
  listing_.push_back(path);
}

void ScriptedBackend::SetListing(std::vector<std::string> paths) { listing_ = std::move(paths); }

bool ScriptedBackend::EnumeratePaths(std::vector<std::string>& paths) {
  if (listingFails_) return false;
  // The listing is kept apart from connections_, so it can name paths that Open will not find.
  paths = listing_;
  return true;
}

std::shared_ptr<platform::HidConnection> ScriptedBackend::Open(
    const std::string& path, const platform::HidOpenFlags& flags) {
  opened_.push_back(path);
  openedFlags_.push_back(flags);
  auto it = connections_.find(path);
  // An unknown path gives nullptr, though the attempt is still recorded in opened_ and
  // openedFlags_.
  if (it == connections_.end()) return nullptr;
  return it->second;
}

bool ScriptedBackend::Exists(const std::string& path) { return connections_.count(path) > 0; }

}  // namespace velmora::transport::testing

namespace velmora::transport::testing {

Bytes MakeReply(uint8_t command, uint8_t status, std::span<const uint8_t> data) {
  Bytes reply(64, 0);
  reply[0] = 4;
  reply[3] = command;
  reply[7] = status;
  // Data is capped at 56 bytes, so with the offset of 8 it ends at byte 64.
  std::copy_n(data.begin(), std::min<size_t>(data.size(), 56), reply.begin() + 8);
  return reply;
}

ScriptedConnection::Responder EchoFromMemory(Bytes memory) {
  return [memory = std::move(memory)](std::span<const uint8_t> request) {
    const size_t length = request[4];
    // The offset is little-endian: byte 5 = 0x10 and byte 6 = 0x01 give 0x110, which is 272; bytes
    // past the end of memory are skipped, so such a request gets a shorter or empty reply.
    const size_t offset = request[5] | (request[6] << 8);
    Bytes data;
    for (size_t i = 0; i < length && offset + i < memory.size(); ++i) {
      data.push_back(memory[offset + i]);
    }
    return std::vector<Bytes>{MakeReply(request[3], 0, data)};
  };
}

}  // namespace velmora::transport::testing
