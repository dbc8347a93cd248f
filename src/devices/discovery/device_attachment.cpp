/*
 * Turns each slot report into device changes on the UI thread. IdentityOf maps a slot's row to its
 * product's cable command row, which keys the device in MainWindowDevices; the device is created
 * on first sight through the family's factory and the page host. Command interfaces open or close
 * the device's channel, and SwitchConnection moves it between cable and receiver, preferring the
 * cable when both are present. Other interfaces only attach or detach a notification path on an
 * existing device, and every handler returns at once after shutdown.
 */
#include "devices/discovery/device_attachment.h"

#include <chrono>
#include <thread>
#include <tuple>

#include "platform/debug_output.h"
#include "transport/device_channel.h"

namespace velmora::devices {
namespace {

// Receiver families open on the receiver connection, get the receiver notification kind and are
// mapped by IdentityOf to their partner row.
bool IsReceiverFamily(Family family) {
  return family == Family::KeyboardReceiver || family == Family::MouseReceiver;
}

// Only these two families move between cable and receiver; other families keep whichever command
// interface they opened.
bool IsCableFamilyWithReceiver(Family family) {
  return family == Family::Keyboard || family == Family::Mouse;
}

// Log text for an appearing slot; any kind other than keyboard or mouse falls to the default text.
const char* AddedText(Family family) {
  switch (DeviceKindOf(family)) {
    case DeviceKind::Keyboard:
      return "添加一个键盘设备";
    case DeviceKind::Mouse:
      return "添加一个鼠标设备";
    default:
      return "添加一个鼠标垫设备";
  }
}

const char* RemovedText(Family family) {
  switch (DeviceKindOf(family)) {
    case DeviceKind::Keyboard:
      return "删除一个键盘设备";
    case DeviceKind::Mouse:
      return "删除一个鼠标设备";
    default:
      return "删除一个鼠标垫设备";
  }
}

// The notification kind of the device's interface for a slot of family.
int NotificationKind(Family family) {
  return IsReceiverFamily(family) ? COrvaneUSBDevice::kNotifyReceiver
                                  : COrvaneUSBDevice::kNotifyWired;
}

}  // namespace

// Copies the family's page, entry and folder values into the device, turning the layout, folder
// and light names into owned std::string values.
void ConfigureNewDevice(COrvaneUSBDevice& device, const FamilyIdentity& family,
                        const InterfaceSlot& identity, const std::string& settingsName,
                        MainWindowLink* mainWindow) {
  device.SetLayoutPath(std::string(family.page.layout));
  device.SetMainWindow(mainWindow);
  device.SetKeyCount(family.page.keyCount);
  device.SetLedCount(family.page.ledCount);
  device.SetPageRowIndex(family.entry.pageRow);
  device.SetPowerIndicatorShown(family.page.powerIndicator);
  device.SetSettingsName(settingsName);
  device.SetDeviceFolderName(std::string(family.folderName));
  device.SetIdentity(identity);
  device.SetFamilyIndex(family.familyIndex);
  device.SetLightConfigName(std::string(family.page.lightConfigName));
}

// Two steps, each applied only when its lookup finds a row: a non-command row becomes the command
// row of the same vendor and product, then a receiver row becomes its partner row. Example: a
// receiver notification row goes to the receiver command row, then to its partner, so cable and
// receiver interfaces reach one device.
DeviceInterfaceEntry DeviceAttachment::IdentityOf(const DeviceInterfaceEntry& slotEntry) {
  DeviceInterfaceEntry row = slotEntry;
  if (row.kind != InterfaceKind::Command) {
    const int command = FindProductRow(row.vendorId, row.productId, InterfaceKind::Command);
    if (command >= 0) row = SupportedInterfaces()[static_cast<size_t>(command)];
  }
  if (IsReceiverFamily(row.family)) {
    const int partner = PartnerRow(row);
    if (partner >= 0) row = SupportedInterfaces()[static_cast<size_t>(partner)];
  }
  return row;
}

void DeviceAttachment::CreateInitialDevices() {
  if (devices_.IsShutDown()) return;
  for (const DeviceFamilyEntry& family : DeviceFamilies()) {
    const int row = family.identity.selectorRow;
    // Only families with selector row 0 or 1 get a device before any interface is seen; the others
    // wait for OnInterfaceAppeared.
    if (row != 0 && row != 1) continue;
    const int command = FindFamilyRow(family.identity.cableFamily, InterfaceKind::Command);
    // Create returns null when the family has no factory or its page cannot be built; that result
    // is ignored here.
    if (command >= 0) std::ignore = FindOrCreate(SupportedInterfaces()[command]);  // may be none
  }
  host_.RefreshNoDeviceState();
}

COrvaneUSBDevice* DeviceAttachment::FindOrCreate(const DeviceInterfaceEntry& home) {
  // Lookup first, so a second interface of the same product reuses the device instead of building
  // a second page.
  if (COrvaneUSBDevice* device = devices_.FindDevice(home)) return device;
  return Create(home);
}

COrvaneUSBDevice* DeviceAttachment::Create(const DeviceInterfaceEntry& home) {
  const DeviceFamilyEntry* family = FindDeviceFamily(home.family);
  // Only a product's cable command row has a selector row (the device selector table).
  if (family == nullptr || family->makeDevice == nullptr ||
      home.family != family->identity.cableFamily || home.kind != InterfaceKind::Command) {
    // An unknown family, one without a factory, or any row other than the cable command row makes
    // no device.
    return nullptr;
  }
  std::unique_ptr<COrvaneUSBDevice> device = family->makeDevice();
  InterfaceSlot identity;
  identity.entry = home;
  // A device whose page cannot be built is dropped here, before it is added to the list.
  if (device == nullptr || !host_.BuildDevicePage(*device, *family, identity)) return nullptr;
  return devices_.AddDevice(std::move(device), home.family, home);
}

void DeviceAttachment::OnInterfaceAppeared(size_t slot) {
  if (devices_.IsShutDown() || slot >= devices_.Slots().Size()) return;
  // A copy, so later changes to the shared slot list do not alter the values used below.
  const InterfaceSlot entry = devices_.Slots().Get(slot);
  platform::DebugOutput(AddedText(entry.entry.family));
  // The device is found or created before the kind check, so a notification interface seen before
  // the command one still gets its device.
  COrvaneUSBDevice* device = FindOrCreate(IdentityOf(entry.entry));
  if (entry.entry.kind == InterfaceKind::Command) {
    AttachCommand(slot, entry);
  } else if (device != nullptr && entry.present) {
    // A notification path attaches only to a device that exists and whose slot is still marked
    // present.
    device->AttachNotification(entry.devicePath, NotificationKind(entry.entry.family));
  }
  // Runs after every appearance, so the no-device state follows the first attached device.
  host_.RefreshNoDeviceState();
}

void DeviceAttachment::OnInterfaceVanished(size_t slot) {
  if (devices_.IsShutDown() || slot >= devices_.Slots().Size()) return;
  const InterfaceSlot entry = devices_.Slots().Get(slot);
  platform::DebugOutput(RemovedText(entry.entry.family));
  if (entry.entry.kind == InterfaceKind::Command) {
    DetachCommand(slot, entry);
    return;
  }
  // Lookup only: a vanishing notification interface never creates a device.
  if (COrvaneUSBDevice* device = devices_.FindDevice(IdentityOf(entry.entry))) {
    device->DetachNotification(NotificationKind(entry.entry.family));
  }
}

bool DeviceAttachment::PartnerHolds(size_t slot) const {
  const std::optional<size_t> partner = devices_.Slots().PartnerOf(slot);
  if (!partner) return false;
  const InterfaceSlot other = devices_.Slots().Get(*partner);
  // Both directions must agree; a one-sided partner link, or a partner released or without a path,
  // does not count.
  return other.present && !other.devicePath.empty() && devices_.Slots().PartnerOf(*partner) == slot;
}

void DeviceAttachment::AttachCommand(size_t slot, const InterfaceSlot& entry) {
  const Family family = entry.entry.family;
  COrvaneUSBDevice* device = devices_.FindDevice(IdentityOf(entry.entry));
  // When the partner already holds the device, no second open is made.
  if (PartnerHolds(slot)) {
    // Attached the other way already: the cable takes precedence over the receiver.
    if (device != nullptr && IsCableFamilyWithReceiver(family)) {
      // A cable arriving while the receiver holds moves the channel to the cable; a receiver
      // arriving while the cable holds changes nothing.
      SwitchConnection(*device, entry.devicePath, true);
    }
    return;
  }
  // An already open channel is left as it is, so a repeated appearance does not reopen it.
  if (device == nullptr || device->Channel().IsOpen()) return;
  const bool receiver = IsReceiverFamily(family);
  const int kind = receiver ? transport::kConnectionReceiver : transport::kConnectionCable;
  if (!Succeeded(device->Channel().OpenInterface(kind, entry.devicePath))) return;
  device->SetReceiverFlag(receiver);
  device->SetIdentity(entry);
  // Only a cable open shows the selector entry here.
  if (!receiver) host_.ShowEntry(*device);
  // The selector entry's connection timer fires after 500 ms.
  StartConnectionTimer(*device, kConnectionDelayMs);
}

void DeviceAttachment::DetachCommand(size_t slot, const InterfaceSlot& entry) {
  const Family family = entry.entry.family;
  if (DeviceKindOf(family) == DeviceKind::Keyboard) {
    platform::DebugOutput("键盘设备丢失");
  } else if (DeviceKindOf(family) == DeviceKind::Mouse) {
    platform::DebugOutput("鼠标设备丢失");
  }
  COrvaneUSBDevice* device = devices_.FindDevice(IdentityOf(entry.entry));
  // Only the partner's presence and path are checked here, not whether it names this slot back.
  if (const std::optional<size_t> partner = devices_.Slots().PartnerOf(slot)) {
    const InterfaceSlot other = devices_.Slots().Get(*partner);
    if (other.present && !other.devicePath.empty()) {
      // Still reachable the other way: a lost cable moves the device to its receiver.
      if (device != nullptr && IsCableFamilyWithReceiver(family)) {
        // A lost cable moves the device to its receiver; a lost receiver while the cable is still
        // present leaves the device on the cable.
        SwitchConnection(*device, other.devicePath, false);
      }
      return;
    }
  }
  // No reachable partner: the device is closed and hidden but stays in the list, so a later
  // appearance finds it again.
  if (device != nullptr) DetachDevice(*device);
}

void DeviceAttachment::DetachDevice(COrvaneUSBDevice& device) {
  // An unplugged device leaves synchronised lighting; plugged in again it runs its own light.
  device.SetSynchronised(false);
  transport::CDeviceChannel& channel = device.Channel();
  // The channel is marked closed before either interface is closed.
  channel.SetOpen(false);
  channel.Wired().Close();
  channel.Receiver().Close();
  host_.HideEntry(device);
}

void DeviceAttachment::SwitchConnection(COrvaneUSBDevice& device, const std::string& path,
                                        bool toCable) {
  transport::CDeviceChannel& channel = device.Channel();
  const int kind = toCable ? transport::kConnectionCable : transport::kConnectionReceiver;
  bool opened = false;
  {
    // The close and the open both run while the channel's exchange lock is held.
    platform::CriticalSectionLock lock(channel.ExchangeLock());
    channel.SetOpen(false);
    (toCable ? channel.Wired() : channel.Receiver()).Close();
    opened = Succeeded(channel.OpenInterface(kind, path));
    if (!opened) {
      // The interface left may be a vanished one (the cable just unplugged): the channel must
      // not stay open on it, or every frame and command goes on writing to a dead node.
      (toCable ? channel.Receiver() : channel.Wired()).Close();
      channel.SetOpen(false);
    }
  }
  if (!opened) {
    // Detaching runs after the lock is released.
    DetachDevice(device);
    return;
  }
  device.SetReceiverFlag(!toCable);
  if (!toCable) {
    // On the receiver, a device with a power indicator first blocks on the link query; the timer
    // then waits 2000 ms.
    if (device.IsPowerIndicatorShown()) QueryLinkAndStatus(device);
    StartConnectionTimer(device, kReceiverConnectionDelayMs);
    return;
  }
  // On the cable: a 500 ms timer, then the window is told the device is back on its cable, then
  // power status is read when the indicator is shown.
  StartConnectionTimer(device, kConnectionDelayMs);
  host_.SendBackOnCable(device);
  if (device.IsPowerIndicatorShown()) device.ReadPowerStatus();
}

void DeviceAttachment::QueryLinkAndStatus(COrvaneUSBDevice& device) {
  // Up to 26 tries with a 50 ms sleep after each failure, so at most about 1.3 s blocking the UI
  // thread; power status is read whether or not a query succeeded.
  for (int attempt = 0; attempt < kLinkQueryTries; ++attempt) {
    if (device.Channel().QueryLink()) break;
    platform::DebugOutput("获取2.4G模式失败");
    std::this_thread::sleep_for(std::chrono::milliseconds(kLinkQueryPauseMs));
  }
  platform::DebugOutput("获取2");
  device.ReadPowerStatus();
}

void DeviceAttachment::StartConnectionTimer(COrvaneUSBDevice& device, uint32_t delayMs) {
  // A device without a selector entry gets no timer.
  if (SelectorEntryLink* entry = device.GetSelectorEntry()) {
    entry->StartDeviceTimer(kConnectionTimer, delayMs);
  }
}

}  // namespace velmora::devices
