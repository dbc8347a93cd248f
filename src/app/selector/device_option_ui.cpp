/*
 * Implements the device selector entry: it keeps icon paths chosen by device kind, finds its three
 * sub-controls by name on first use, and drives its device through paint-manager timers. The poll
 * timer checks the receiver link when the device is reached through it, initialises an open
 * device, then starts the frame timer, the power status timer once settings were read, and the
 * wireless watch for a receiver connection. Each timer handler stops its own timer first and
 * rearms it only if its condition still holds, so every timer acts as a one-shot whose next period
 * the step chooses. Link changes reach the host as kWirelessStateMessage with the entry's
 * container index. StartDeviceTimer marshals starts from other threads through the window's loop,
 * guarded by alive_.
 */
#include "app/selector/device_option_ui.h"

#include <tuple>

#include "app/selector/device_entry_host.h"
#include "app/selector/device_icon_table.h"
#include "devices/usb_device.h"
#include "platform/debug_output.h"
#include "toolkit/controls/option.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::app {
namespace {

// Log texts of the wireless watch: the link came back, it dropped, a wired device.
constexpr const char* kWatchRelinkedLog = "2.4gcesvdfherhue  12312423 123342341";
constexpr const char* kWatchDroppedLog = "2.4gcesvdfherhue";
constexpr const char* kWatchWiredLog = "2.4gcesvdfherhue  12312423";

// Gates StartDeviceTimer so the device can start only these seven ids; any other id is dropped
// without effect.
bool IsEntryTimer(int timerId) {
  switch (timerId) {
    case kFrameTimer:
    case kPollTimer:
    case kResynchroniseTimer:
    case kReservedTimer1:
    case kReservedTimer2:
    case kPowerStatusTimer:
    case kWirelessWatchTimer:
      return true;
    default:
      return false;
  }
}

// A null control gives null; otherwise the pointer comes from GetInterface("Option") rather than a
// cast of the control itself.
toolkit::COptionUI* AsOption(toolkit::CControlUI* control) {
  return control != nullptr ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                            : nullptr;
}

}  // namespace

// A new entry shows the unknown-kind icons until SetDeviceKind picks a listed kind.
CDeviceOptionUI::CDeviceOptionUI() {
  const DeviceIconSet& icons = UnknownDeviceIcons();
  synchroSelectedImage_ = icons.synchroSelected;
  synchroNormalImage_ = icons.synchroNormal;
  selectedImage_ = icons.selected;
  normalImage_ = icons.normal;
}

// The device's back reference is left alone: at window teardown the device may already be
// gone. Whoever removes an entry from a living device calls SetDevice(nullptr) first.
CDeviceOptionUI::~CDeviceOptionUI() { alive_.Revoke(); }

std::string CDeviceOptionUI::GetClass() const { return kDeviceOptionClass; }

// The class name is matched in any letter case; DeviceSelection::EntryAt finds entries through
// this name, and other names fall through to the layout.
void* CDeviceOptionUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kDeviceOptionClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

void CDeviceOptionUI::SetManager(toolkit::CPaintManagerUI* manager, toolkit::CControlUI* parent,
                                 bool init) {
  CHorizontalLayoutUI::SetManager(manager, parent, init);
  // loop_ is atomic because StartDeviceTimer reads it from other threads; detaching with a null
  // manager clears it, so later cross-thread starts are dropped.
  loop_ = manager != nullptr ? manager->GetLoop() : nullptr;
}

void CDeviceOptionUI::DoEvent(toolkit::TEventUI& event) {
  // Only timer events carrying one of the entry's ids are consumed here; other timer ids and all
  // other events go on to the layout.
  if (event.Type == toolkit::UiEventType::Timer && HandleTimer(static_cast<int>(event.wParam))) {
    return;
  }
  CHorizontalLayoutUI::DoEvent(event);
}

bool CDeviceOptionUI::Activate() {
  // "selectchanged" is sent only when the layout's activation succeeded.
  if (!CHorizontalLayoutUI::Activate()) return false;
  Notify(toolkit::kNotifySelectChanged);
  return true;
}

void CDeviceOptionUI::SetVisible(bool visible) {
  // IsEntryVisible reads this flag, not the layout's own state.
  visibleFlag_ = visible ? 1 : 0;
  CHorizontalLayoutUI::SetVisible(visible);
}

void CDeviceOptionUI::SetEnabled(bool enabled) {
  CHorizontalLayoutUI::SetEnabled(enabled);
  if (toolkit::COptionUI* option = SelectOption()) option->SetEnabled(enabled);
  if (toolkit::COptionUI* synchro = SynchroOption()) synchro->SetEnabled(enabled);
}

// ----- Sub-controls -----

toolkit::COptionUI* CDeviceOptionUI::SelectOption() {
  // The lookup is repeated on each call until the control is found, and the pointer is held from
  // then on; SynchroOption and NameLabel work the same way.
  if (selectOption_ == nullptr) selectOption_ = AsOption(FindSubControl(kSelectOptionName));
  return selectOption_;
}

toolkit::COptionUI* CDeviceOptionUI::SynchroOption() {
  if (synchroOption_ == nullptr) synchroOption_ = AsOption(FindSubControl(kSynchroOptionName));
  return synchroOption_;
}

toolkit::CControlUI* CDeviceOptionUI::NameLabel() {
  if (nameLabel_ == nullptr) nameLabel_ = FindSubControl(kEntryNameLabel);
  return nameLabel_;
}

// ----- Icon and synchronisation toggle -----

void CDeviceOptionUI::SetDeviceKind(int kind, int subKind) {
  deviceKind_ = kind;
  subKind_ = subKind;
  const DeviceIconSet* icons = FindDeviceIcons(kind, subKind);
  // nullptr comes back only for a mouse pad of an unlisted sub-kind, e.g. (3, 7): kind and
  // sub-kind are still stored, but the paths and tooltip stay as they were.
  if (icons == nullptr) return;
  synchroSelectedImage_ = icons->synchroSelected;
  synchroNormalImage_ = icons->synchroNormal;
  selectedImage_ = icons->selected;
  normalImage_ = icons->normal;
  toolkit::COptionUI* option = SelectOption();
  if (option == nullptr) return;
  option->SetNormalImage(normalImage_);
  // The hot image is the normal one, so hovering does not change the icon.
  option->SetHotImage(normalImage_);
  option->SetSelectedImage(selectedImage_);
  // A "%[key]" text is resolved in the current language each time the tooltip shows.
  option->SetToolTip(std::string("%[") + icons->tooltipKey + "]");
}

void CDeviceOptionUI::ShowIconImages() {
  toolkit::COptionUI* option = SelectOption();
  if (option == nullptr) return;
  const bool synchro = IsSynchroSelected();
  // Normal and hot share one path here as well.
  const std::string& normal = synchro ? synchroNormalImage_ : normalImage_;
  option->SetNormalImage(normal);
  option->SetHotImage(normal);
  option->SetSelectedImage(synchro ? synchroSelectedImage_ : selectedImage_);
}

void CDeviceOptionUI::ShowSynchroOption(bool show) {
  if (toolkit::COptionUI* synchro = SynchroOption()) synchro->SetVisible(show);
  // The icon is refreshed after each show or hide so that it follows the toggle's current
  // selection.
  ShowIconImages();
}

void CDeviceOptionUI::ResetSynchro(bool selected) {
  toolkit::COptionUI* synchro = SynchroOption();
  if (synchro == nullptr) return;
  synchro->Selected(selected, true);
  ShowIconImages();
}

bool CDeviceOptionUI::IsSynchroSelected() {
  const toolkit::COptionUI* synchro = SynchroOption();
  return synchro != nullptr && synchro->IsSelected();
}

void CDeviceOptionUI::SelectEntry(bool selected) {
  if (toolkit::COptionUI* option = SelectOption()) option->Selected(selected, true);
}

bool CDeviceOptionUI::IsEntrySelected() {
  const toolkit::COptionUI* option = SelectOption();
  return option != nullptr && option->IsSelected();
}

// ----- Pages, group, name -----

void CDeviceOptionUI::BindPage(const std::string& tabLayoutName, int index) {
  // Without the icon the binding is refused, and the two getters below answer empty and -1 for the
  // same reason.
  if (SelectOption() == nullptr) return;
  boundPageName_ = tabLayoutName;
  boundPageIndex_ = index;
}

std::string CDeviceOptionUI::GetBoundPageName() {
  return SelectOption() != nullptr ? boundPageName_ : std::string();
}

int CDeviceOptionUI::GetBoundPageIndex() {
  return SelectOption() != nullptr ? boundPageIndex_ : -1;
}

void CDeviceOptionUI::SetSubPage(const std::string& name, int index) {
  subPageName_ = name;
  // A negative index keeps the earlier one: SetSubPage("a", 2) then SetSubPage("b", -1) leaves
  // name "b" with index 2.
  if (index >= 0) subPageIndex_ = index;
}

void CDeviceOptionUI::SetEntryGroup(const std::string& group) {
  if (toolkit::COptionUI* option = SelectOption()) option->SetGroup(group);
}

void CDeviceOptionUI::SetEntryName(const std::string& text) {
  if (toolkit::CControlUI* label = NameLabel()) label->SetText(text);
}

void CDeviceOptionUI::SetDevice(devices::COrvaneUSBDevice* device) {
  // The previous device is unhooked so it no longer points at this entry; passing the same device
  // again skips the unhook and re-registers it.
  if (device_ != nullptr && device_ != device) device_->SetSelectorEntry(nullptr);
  device_ = device;
  if (device_ != nullptr) device_->SetSelectorEntry(this);
}

int CDeviceOptionUI::EntryIndex() const {
  toolkit::CControlUI* parent = GetParent();
  auto* container = parent != nullptr
                        ? static_cast<toolkit::CContainerUI*>(parent->GetInterface("Container"))
                        : nullptr;
  // -1 when there is no parent or the parent is not a container.
  return container != nullptr ? container->GetItemIndex(this) : -1;
}

// ----- Timers -----

void CDeviceOptionUI::StartDevicePolling() { StartTimer(kPollTimer, kPollFirstMs); }

void CDeviceOptionUI::OnPageShown() {
  // device_ is checked first because DeviceConnected dereferences it.
  if (device_ != nullptr && device_->IsFrameThreadStreaming() && DeviceConnected())
    StartTimer(kFrameTimer, devices::kFrameTimerResumeMs);
}

void CDeviceOptionUI::StartDeviceTimer(int timerId, uint32_t intervalMs) {
  if (!IsEntryTimer(timerId)) return;
  toolkit::MessageLoop* loop = loop_.load();
  if (loop == nullptr) return;
  // On the UI thread the timer starts at once; otherwise the start is posted, and the alive_ guard
  // drops it if the destructor has revoked the token before it runs.
  if (loop->IsUiThread()) {
    StartTimer(timerId, intervalMs);
    return;
  }
  loop->Post(alive_.Guard([this, timerId, intervalMs] { StartTimer(timerId, intervalMs); }));
}

void CDeviceOptionUI::StartTimer(int timerId, uint32_t intervalMs) {
  // Without a manager, that is, before the entry is attached, a start is dropped and SetTimer's
  // result is ignored.
  if (m_pManager_ != nullptr) std::ignore = m_pManager_->SetTimer(this, timerId, intervalMs);
}

void CDeviceOptionUI::StopTimer(int timerId) {
  // Not running is as good as stopped.
  if (m_pManager_ != nullptr) std::ignore = m_pManager_->KillTimer(this, timerId);
}

bool CDeviceOptionUI::HandleTimer(int timerId) {
  switch (timerId) {
    case kFrameTimer:
      OnFrameTimer();
      return true;
    case kPollTimer:
      OnPollTimer();
      return true;
    case kResynchroniseTimer:
      // Resynchronisation is one-shot: the timer is stopped before the device call, so it runs
      // again only if started again.
      StopTimer(kResynchroniseTimer);
      if (device_ != nullptr) device_->Resynchronise();
      return true;
    case kReservedTimer1:
    case kReservedTimer2:
      // The device's two reserved operations do nothing.
      StopTimer(timerId);
      return true;
    case kPowerStatusTimer:
      OnPowerStatusTimer();
      return true;
    case kWirelessWatchTimer:
      OnWirelessWatchTimer();
      return true;
    default:
      return false;
  }
}

// Precondition for this and the next two helpers: device_ is non-null, which each caller checks
// beforehand.
bool CDeviceOptionUI::DeviceConnected() const { return device_->Channel().IsOpen(); }

bool CDeviceOptionUI::DeviceWireless() const { return device_->IsReceiverConnection(); }

bool CDeviceOptionUI::SettingsRead() const {
  return host_ != nullptr && host_->HasReadSettings(*device_);
}

void CDeviceOptionUI::SendWirelessState(bool online) {
  const int index = EntryIndex();
  // Nothing is sent without a host or outside a container, because the message names the entry by
  // its index.
  if (host_ == nullptr || index < 0) return;
  host_->SendMessage(kWirelessStateMessage, static_cast<uint64_t>(index), online ? 1 : 0);
}

void CDeviceOptionUI::OnFrameTimer() {
  // Stopped before the tick and started again after it: a GLib timeout left to repeat came
  // round every 6.6 ms on average in the preview bench, where this keeps 5.3-5.4 ms.
  StopTimer(kFrameTimer);
  if (device_ == nullptr) return;
  // While the frame thread streams, the timer only paints the picture, at its own pace.
  const uint32_t next =
      device_->IsFrameThreadStreaming()
          ? device_->RunPictureTick()
          : device_->RunFrameTick(DeviceWireless() ? kFrameWirelessMs : kFrameWiredMs);
  // The preview is redrawn only while the entry is selected and the host reports the device
  // hovered.
  if (linkedView_ != nullptr && IsEntrySelected() && host_ != nullptr &&
      host_->IsDeviceHovered(*device_)) {
    linkedView_->Invalidate();
  }
  // Once the channel closes the frame timer stays off until the poll timer or OnPageShown starts
  // it again.
  if (DeviceConnected()) StartTimer(kFrameTimer, next);
}

void CDeviceOptionUI::OnPollTimer() {
  StopTimer(kPollTimer);
  if (device_ == nullptr) return;
  const bool connected = DeviceConnected();
  const bool wireless = DeviceWireless();
  // A wired device, or one whose channel is closed, skips the link check.
  if (wireless && connected) {
    if (!device_->IsReceiverLinked()) {
      if (IsEntryVisible()) {
        // The main window is told first, while the entry still shows: hiding a selected
        // entry closes what belongs to its device and moves the selection. Without a main
        // window that hid it, the entry hides itself.
        SendWirelessState(false);
        if (IsEntryVisible()) SetVisible(false);
      }
      // While the receiver has no linked device the poll retries every 3000 ms and the device is
      // not initialised.
      StartTimer(kPollTimer, kPollRetryMs);
      return;
    }
    // Sent on every successful link check, so the host can show the entry again.
    SendWirelessState(true);
  }
  // With the channel closed the poll is not rearmed; StartDevicePolling has to be called again on
  // reconnect.
  if (!connected) return;
  device_->Initialise();
  if (host_ != nullptr) host_->DeviceInitialised(*device_);
  // On its cable a device streamed every few milliseconds gets its frames from a thread of
  // its own (where it has one); through the receiver a frame goes every 500 ms at most and the
  // timer sends it.
  if (wireless || !device_->StartFrameThread(kFrameWiredMs)) device_->StopFrameThread();
  // The frame timer starts at 5 ms either way, and OnFrameTimer then picks its path by whether the
  // thread streams.
  StartTimer(kFrameTimer, kFrameWiredMs);
  // The first power read comes 50 ms later, and only once settings were read; otherwise this path
  // never starts it.
  if (SettingsRead()) StartTimer(kPowerStatusTimer, kPowerStatusFirstMs);
  if (wireless) StartTimer(kWirelessWatchTimer, kWirelessWatchFirstMs);
}

void CDeviceOptionUI::OnPowerStatusTimer() {
  StopTimer(kPowerStatusTimer);
  if (device_ == nullptr) return;
  device_->ReadPowerStatus();
  if (host_ != nullptr) host_->PowerStatusRead(*device_);
  // Repeats every 5000 ms for as long as the settings stay read.
  if (SettingsRead()) StartTimer(kPowerStatusTimer, kPowerStatusRepeatMs);
}

void CDeviceOptionUI::OnWirelessWatchTimer() {
  StopTimer(kWirelessWatchTimer);
  if (device_ == nullptr) return;
  // If the connection is no longer through the receiver the watch ends without rearming, and it
  // logs only when the channel is open.
  if (!DeviceWireless()) {
    if (DeviceConnected()) platform::DebugOutput(kWatchWiredLog);
    return;
  }
  const bool linked = DeviceConnected() && device_->IsReceiverLinked();
  // Only a change is acted on: linked but hidden shows the entry and refreshes its power status,
  // unlinked but visible hides it, and any other combination just rearms.
  if (linked && !IsEntryVisible()) {
    SendWirelessState(true);
    if (SettingsRead()) {
      device_->ReadPowerStatus();
      if (host_ != nullptr) host_->PowerStatusRead(*device_);
    }
    platform::DebugOutput(kWatchRelinkedLog);
  } else if (!linked && IsEntryVisible()) {
    // As for the link check: the main window hides the entry, else the entry itself.
    SendWirelessState(false);
    if (IsEntryVisible()) SetVisible(false);
    platform::DebugOutput(kWatchDroppedLog);
  }
  // The watch repeats every 3000 ms while the device stays on the receiver.
  StartTimer(kWirelessWatchTimer, kWirelessWatchRepeatMs);
}

// Hands the control factory a new heap entry, which starts with the unknown-kind icons.
toolkit::CControlUI* CreateDeviceOptionControl() { return new CDeviceOptionUI(); }

}  // namespace velmora::app
