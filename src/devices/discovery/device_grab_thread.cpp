#include "devices/discovery/device_grab_thread.h"

#include <memory>
#include <tuple>
#include <vector>

#include "devices/discovery/device_messages.h"
#include "platform/debug_output.h"
#include "platform/hid_backend.h"
#include "platform/thread_name.h"
#include "transport/hid_path_parse.h"

namespace velmora::devices {

void DeviceGrabber::Run(platform::Event& exit) {
  platform::NameCurrentThread("vq-discovery");
  // exit arrives fresh and is never reset here: a shutdown signalled before this line ran
  // must still end the thread.
  exit_ = &exit;
  // Watched before the first pass, so that no change made during it is missed.
  platform::Event changed;
  const std::unique_ptr<platform::HidChangeWatch> watch =
      platform::ActiveHidBackend().WatchChanges(changed);
  const uint32_t pause = watch != nullptr ? safetyPassIntervalMs_ : kPassIntervalMs;
  for (;;) {
    if (exit.Wait(1)) {
      platform::DebugOutput("抓取设备线程设定退出");
      exit_ = &idle_;
      return;
    }
    if (!RunPass()) {
      exit_ = &idle_;
      return;
    }
    // The pause ends early when an interface comes or goes, or when the thread is told to
    // exit (the check above then logs it).
    std::ignore = platform::Event::WaitAny({&exit, &changed}, pause);
  }
}

bool DeviceGrabber::RunPass() {
  if (slots_.AnyMissing() && !ListingPass()) return false;
  ProbePresentSlots();
  return true;
}

bool DeviceGrabber::ListingPass() {
  if (!Succeeded(lister_.Enumerate())) return false;
  std::vector<std::string> paths;
  for (const std::string* path = lister_.NextPath(); path != nullptr; path = lister_.NextPath()) {
    paths.push_back(*path);
  }
  for (const std::string& path : paths) TryClaim(path);
  if (!identificationPosted_) {
    identificationPosted_ = true;
    host_.PostIdentification();
  }
  lister_.FreePathList();
  return true;
}

void DeviceGrabber::TryClaim(const std::string& path) {
  const uint16_t vendorId = transport::ParseVendorId(path);
  const uint16_t productId = transport::ParseProductId(path);
  const uint16_t collection = transport::ParseCollectionNumber(path);
  const uint16_t interfaceNumber = transport::ParseInterfaceNumber(path);
  bool inTable = false;
  for (const DeviceInterfaceEntry& row : SupportedInterfaces()) {
    inTable =
        inTable || (row.vendorId == vendorId && row.productId == productId &&
                    row.interfaceNumber == interfaceNumber && row.collectionNumber == collection);
  }
  if (!inTable || !slots_.FindFree(vendorId, productId, interfaceNumber, collection)) return;
  // A path that cannot be opened is tried again on the next pass.
  if (!Succeeded(probe_.Open(path, true, false, true, false))) return;
  const platform::HidAttributes& attributes = probe_.Attributes();
  const platform::HidpCaps& caps = probe_.Caps();
  const int row = FindSupportedInterface(attributes.vendorId, attributes.productId, interfaceNumber,
                                         collection, caps.usagePage, caps.usage);
  if (row >= 0) {
    if (const auto slot = slots_.FindFree(SupportedInterfaces()[static_cast<size_t>(row)])) {
      slots_.Claim(*slot, path);
      host_.SendSlotMessage(kInterfaceAppearedMessage, *slot, *exit_);
    }
  }
  probe_.Close();
}

void DeviceGrabber::ProbePresentSlots() {
  for (size_t i = 0; i < slots_.Size(); ++i) {
    const InterfaceSlot slot = slots_.Get(i);
    if (!slot.present || probe_.Probe(slot.devicePath)) continue;
    slots_.Release(i);
    host_.SendSlotMessage(kInterfaceVanishedMessage, i, *exit_);
  }
}

}  // namespace velmora::devices
