/*
 * Splits HID work between a bus of simulated devices and another backend. Path-based calls go to
 * one backend, chosen by the "virtual:" prefix, while listing and change watching combine both.
 * Either backend may be null; a call routed to a null one opens nothing and reports no device.
 */
#include "platform/composite_hid_backend.h"

namespace velmora::platform {

// rfind from position 0 matches only at the start, so "virtual:kb" passes and "usb/virtual:kb"
// does not.
bool IsVirtualHidPath(const std::string& path) { return path.rfind("virtual:", 0) == 0; }

CompositeHidBackend::CompositeHidBackend(std::shared_ptr<VirtualHidBus> bus,
                                         std::shared_ptr<HidBackend> other)
    : bus_(std::move(bus)), other_(std::move(other)) {}

HidBackend* CompositeHidBackend::Route(const std::string& path) const {
  return IsVirtualHidPath(path) ? static_cast<HidBackend*>(bus_.get()) : other_.get();
}

bool CompositeHidBackend::EnumeratePaths(std::vector<std::string>& paths) {
  paths.clear();
  std::vector<std::string> part;
  bool anyListed = false;
  for (HidBackend* backend : {other_.get(), static_cast<HidBackend*>(bus_.get())}) {
    // A null backend or a failed listing is skipped, so one working backend is enough for success.
    if (backend == nullptr || !backend->EnumeratePaths(part)) continue;
    anyListed = true;
    paths.insert(paths.end(), part.begin(), part.end());
  }
  return anyListed;
}

std::shared_ptr<HidConnection> CompositeHidBackend::Open(const std::string& path,
                                                         const HidOpenFlags& flags) {
  HidBackend* backend = Route(path);
  return backend ? backend->Open(path, flags) : nullptr;
}

bool CompositeHidBackend::Exists(const std::string& path) {
  HidBackend* backend = Route(path);
  return backend && backend->Exists(path);
}

namespace {

struct CompositeChangeWatch : HidChangeWatch {
  std::unique_ptr<HidChangeWatch> other, bus;
};

}  // namespace

std::unique_ptr<HidChangeWatch> CompositeHidBackend::WatchChanges(Event& changed) {
  auto watch = std::make_unique<CompositeChangeWatch>();
  // Both watches share the changed event. If either cannot be made, the result is null and the
  // watch already made is destroyed with it; a null backend needs no watch.
  if (other_ != nullptr && (watch->other = other_->WatchChanges(changed)) == nullptr)
    return nullptr;
  if (bus_ != nullptr && (watch->bus = bus_->WatchChanges(changed)) == nullptr) return nullptr;
  return watch;
}

}  // namespace velmora::platform
