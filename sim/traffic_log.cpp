/*
 * Records the output reports of the simulated interfaces under one mutex, stamping each with its
 * arrival time. Each report can also be appended as a text line to a file, and kept in memory for
 * tests to query. Record is the only method that adds entries. The queries return copies, and the
 * command filters work on EntriesFor's copy after its lock is released.
 */
#include "sim/traffic_log.h"

#include <algorithm>
#include <cstdio>

#include "sim/command_packet.h"

namespace velmora::sim {

bool TrafficEntry::IsCommand() const {
  return bytes.size() == kPacketSize && bytes[0] == kCommandReportId;
}

uint8_t TrafficEntry::Command() const {
  // A report shorter than 4 bytes gives 0.
  return bytes.size() > kPacketCommandOffset ? bytes[kPacketCommandOffset] : 0;
}

bool TrafficEntry::ChecksumValid() const { return ChecksumMatches(bytes); }

TrafficLog::~TrafficLog() {
  if (copy_ != nullptr) std::fclose(copy_);
}

bool TrafficLog::CopyTo(const std::string& path) {
  // Opens in append mode with glibc's "e" (close-on-exec) flag. The file is opened before the lock
  // is taken, and any earlier copy file is closed and replaced.
  FILE* file = std::fopen(path.c_str(), "ae");
  if (file == nullptr) return false;
  std::lock_guard lock(mutex_);
  if (copy_ != nullptr) std::fclose(copy_);
  copy_ = file;
  return true;
}

void TrafficLog::Record(TrafficEntry entry) {
  // The time is taken before the lock, so entries recorded at the same moment on different threads
  // can be stored slightly out of timestamp order.
  entry.arrived = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  if (copy_ != nullptr) {
    std::string product(IdentityOf(entry.product).name);
    // Blanks become dashes so that each line splits into fields at blanks.
    std::replace(product.begin(), product.end(), ' ', '-');
    std::fprintf(copy_, "%s %u %s %s\n", product.c_str(), entry.interfaceNumber,
                 entry.controlPipe ? "control" : "write", HexBytes(entry.bytes).c_str());
    // Each line is flushed so the file stays current even if the program stops without closing it.
    std::fflush(copy_);
  }
  // When entries are not kept, a report is seen only in the file copy.
  if (keep_) entries_.push_back(std::move(entry));
}

void TrafficLog::KeepEntries(bool keep) {
  std::lock_guard lock(mutex_);
  keep_ = keep;
  if (!keep) entries_ = {};
}

void TrafficLog::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

std::vector<TrafficEntry> TrafficLog::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<TrafficEntry> TrafficLog::EntriesFor(ProductKind product) const {
  std::lock_guard lock(mutex_);
  std::vector<TrafficEntry> out;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(out),
               [product](const TrafficEntry& e) { return e.product == product; });
  return out;
}

std::vector<uint8_t> TrafficLog::Commands(ProductKind product) const {
  std::vector<uint8_t> out;
  for (const auto& e : EntriesFor(product)) {
    if (e.IsCommand()) out.push_back(e.Command());
  }
  return out;
}

std::vector<std::vector<uint8_t>> TrafficLog::CommandPackets(ProductKind product) const {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& e : EntriesFor(product)) {
    if (e.IsCommand()) out.push_back(e.bytes);
  }
  return out;
}

size_t TrafficLog::Size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

// This counts only the entries that were kept, so it is 0 after KeepEntries(false).
// SimulatedProduct::BadChecksums counts regardless.
size_t TrafficLog::BadChecksumCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [](const TrafficEntry& e) { return e.IsCommand() && !e.ChecksumValid(); }));
}

std::string HexBytes(std::span<const uint8_t> bytes) {
  std::string out;
  // A cell of four characters holds " xx" plus its terminator. Only the first byte has no leading
  // blank, so {0x04, 0x1f} gives "04 1f".
  char cell[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(cell, sizeof cell, i ? " %02x" : "%02x", bytes[i]);
    out += cell;
  }
  return out;
}

}  // namespace velmora::sim
