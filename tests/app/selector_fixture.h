// A main window stand-in for the selector tests: a headless window tree holding the selector
// list, the no-device notice and the device tabs, entries built from the skin's entry layout,
// devices that record what their entry's timers ask of them, and recording stand-ins for the
// main window's parts the entries and the selection reach through interfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/selector/device_entry_host.h"
#include "app/selector/device_option_ui.h"
#include "app/selector/device_selection.h"
#include "app/selector/device_selection_links.h"
#include "devices/usb_device.h"
#include "platform/source_tree.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app::testing {

// The skin folder of the source tree.
inline std::string SkinFolder() { return velmora::platform::SourceTreeDir() + "/skin/"; }

// A device whose periodic operations are recorded with the loop time they ran at.
class RecordingDevice : public devices::COrvaneUSBDevice {
 public:
  struct Call {
    std::string op;
    uint64_t at;
    friend bool operator==(const Call&, const Call&) = default;
  };

  explicit RecordingDevice(const toolkit::MessageLoop& loop) : loop_(loop) {}
  ~RecordingDevice() override {
    StopFrameThread();
    Channel().SetOpen(false);
  }

  void Initialise() override { Record("Initialise"); }
  // Streams a new frame each time, as a device running a software effect does.
  void SendLightFrame() override {
    Record("SendLightFrame");
    NoteFrameStreamed(true);
  }
  void Resynchronise() override { Record("Resynchronise"); }
  void ReadPowerStatus() override { Record("ReadPowerStatus"); }
  [[nodiscard]] bool IsReceiverLinked() override {
    Record("IsReceiverLinked");
    return linked;
  }

  // Opens or closes the device's channel (no interface behind it) on its cable or receiver.
  void Connect(bool wireless) {
    SetReceiverFlag(wireless);
    Channel().SetOpen(true);
  }
  void Disconnect() { Channel().SetOpen(false); }
  // What a notification thread does: asks the device's selector entry for a timer.
  void RequestEntryTimer(int timerId, uint32_t intervalMs) {
    if (selectorEntry_ != nullptr) selectorEntry_->StartDeviceTimer(timerId, intervalMs);
  }

  // The times op ran at.
  std::vector<uint64_t> TimesOf(const std::string& op) const {
    std::vector<uint64_t> times;
    for (const Call& call : calls) {
      if (call.op == op) times.push_back(call.at);
    }
    return times;
  }

  bool linked = true;
  std::vector<Call> calls;

 private:
  void Record(const std::string& op) { calls.push_back({op, loop_.NowMs()}); }
  const toolkit::MessageLoop& loop_;
};

struct SentMessage {
  uint32_t message;
  uint64_t wParam;
  int64_t lParam;
  friend bool operator==(const SentMessage&, const SentMessage&) = default;
};

// The main window as the entries see it: records what they send and routes message 3331 to
// the selection, as the main window does.
class RecordingEntryHost : public DeviceEntryHost {
 public:
  void SendMessage(uint32_t message, uint64_t wParam, int64_t lParam) override {
    sent.push_back({message, wParam, lParam});
    if (message == kWirelessStateMessage && selection != nullptr) {
      selection->OnWirelessStateChanged(static_cast<int>(wParam), lParam != 0);
    }
  }
  bool IsDeviceHovered(const devices::COrvaneUSBDevice&) const override { return hovered; }
  bool HasReadSettings(const devices::COrvaneUSBDevice&) const override { return settingsRead; }

  DeviceSelection* selection = nullptr;
  bool hovered = false;
  bool settingsRead = true;
  std::vector<SentMessage> sent;
};

// The device lists and lighting panels: records what multi-device mode tells each device.
class RecordingDevices : public SelectorDevices {
 public:
  std::vector<devices::COrvaneUSBDevice*> Devices() const override { return devices; }
  void SetSeveralDevices(devices::COrvaneUSBDevice& device, bool several) override {
    severalShown.emplace_back(&device, several);
  }
  void LeaveSynchronisation(devices::COrvaneUSBDevice& device) override {
    leftSynchronisation.push_back(&device);
  }

  std::vector<devices::COrvaneUSBDevice*> devices;
  std::vector<std::pair<devices::COrvaneUSBDevice*, bool>> severalShown;
  std::vector<devices::COrvaneUSBDevice*> leftSynchronisation;
};

// The steps of hiding the selected entry, recorded in order.
class RecordingHidingSteps : public DeviceHidingSteps {
 public:
  void CloseChildWindows() override { steps.push_back("CloseChildWindows"); }
  void RemoveInputHook() override { steps.push_back("RemoveInputHook"); }
  void StopMacroRecording() override { steps.push_back("StopMacroRecording"); }

  std::vector<std::string> steps;
};

// The part of the main window the selection works on: the selector row (previous, the list,
// next), the no-device notice, the power tab and the device tab, whose pages SelectorPageXml
// makes.
inline constexpr const char* kSelectorWindowXml = R"(
<VerticalLayout>
  <HorizontalLayout height="80">
    <Button name="device_select_prev"/>
    <HorizontalLayout name="device_select_layout"/>
    <Button name="device_select_next"/>
  </HorizontalLayout>
  <Label name="No_device_Link" visible="false"/>
  <TabLayout name="device_power_switch" height="28">
    <Control/><Control/><Control/><Control/>
  </TabLayout>
  <TabLayout name="device_switch">
    <Control name="device_page_none"/>
  </TabLayout>
</VerticalLayout>)";

// Device page n: its profile panel, its key edit buttons and its sub-page tab "device_sub_<n>".
inline std::string SelectorPageXml(int n) {
  return R"(<VerticalLayout><Control name="DeviceProfileItem"/>)"
         R"(<Button name="key_butt_keysave"/><Button name="key_butt_keycancel"/>)"
         R"(<Button name="key_butt_prosave"/><TabLayout name="device_sub_)" +
         std::to_string(n) + R"("><Control/><Control/><Control/></TabLayout></VerticalLayout>)";
}

// A headless window tree with the selection over it; AddEntry builds entries from the skin's
// entry layout, each bound to page i + 1 of "device_switch" and its sub-page "device_sub_<i+1>"
// (page 1 unless told), with a recording device of its own. Notifications "selectchanged" of
// "device_select" reach OnDeviceEntrySelected, as the main window's dispatch does.
class SelectorWindow : public toolkit::INotifyUI {
 public:
  SelectorWindow() : selection(manager, &devices, &steps) {
    toolkit::CPaintManagerUI::SetResourcePath(SkinFolder());
    toolkit::CControlFactory::GetInstance().RegistControl(kDeviceOptionFactoryName,
                                                          &CreateDeviceOptionControl);
    manager.Init(&host, nullptr, "selector");
    manager.AttachDialog(toolkit::CDialogBuilder().Create(kSelectorWindowXml));
    for (int page = 1; page <= 3; ++page) {
      toolkit::CDialogBuilder().Create(SelectorPageXml(page), "", nullptr, &manager,
                                       Find(kDeviceTabName));
    }
    manager.AddNotifier(this);
    entryHost.selection = &selection;
  }
  ~SelectorWindow() override {
    manager.RemoveNotifier(this);
    toolkit::CControlFactory::GetInstance().UnregistControl(kDeviceOptionFactoryName);
    toolkit::CPaintManagerUI::SetResourcePath(std::string());
  }

  void Notify(toolkit::TNotifyUI& msg) override {
    const std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
    notes.push_back(msg.sType + ":" + sender);
    if (msg.sType == toolkit::kNotifySelectChanged && sender == kSelectOptionName) {
      selection.OnDeviceEntrySelected();
    }
  }

  toolkit::CContainerUI* List() {
    return static_cast<toolkit::CContainerUI*>(
        manager.FindControl(kSelectorListName)->GetInterface("Container"));
  }
  toolkit::CControlUI* Find(const std::string& name) { return manager.FindControl(name); }

  // A visible, unselected entry for a new device of the kind, as discovery configures it.
  CDeviceOptionUI* AddEntry(int kind = 1, int subKind = 0, int subPageIndex = 1) {
    const int index = List()->GetCount();
    toolkit::CControlUI* built =
        toolkit::CDialogBuilder().Create(kDeviceOptionLayout, "", nullptr, &manager, List());
    auto* entry = built != nullptr
                      ? static_cast<CDeviceOptionUI*>(built->GetInterface(kDeviceOptionClass))
                      : nullptr;
    if (entry == nullptr) return nullptr;
    recordingDevices.push_back(std::make_unique<RecordingDevice>(host.Loop()));
    devices.devices.push_back(recordingDevices.back().get());
    entry->ShowSynchroOption(false);
    entry->SetEntryGroup("device_select_group");
    entry->BindPage(kDeviceTabName, index + 1);
    entry->SetSubPage("device_sub_" + std::to_string(index + 1), subPageIndex);
    entry->SetDeviceKind(kind, subKind);
    entry->SetEntryName("device " + std::to_string(index));
    entry->SetDevice(recordingDevices.back().get());
    entry->SetEntryHost(&entryHost);
    return entry;
  }
  RecordingDevice& DeviceOf(int index) { return *recordingDevices.at(index); }
  CDeviceOptionUI* Entry(int index) { return selection.EntryAt(index); }
  int TabSelection(const std::string& name) {
    auto* tabs = static_cast<toolkit::CTabLayoutUI*>(Find(name)->GetInterface("TabLayout"));
    return tabs->GetCurSel();
  }
  // Indices of the selected entries.
  std::vector<int> SelectedEntries() {
    std::vector<int> selected;
    for (int i = 0; i < selection.EntryCount(); ++i) {
      if (selection.EntryAt(i)->IsEntrySelected()) selected.push_back(i);
    }
    return selected;
  }

  toolkit::HeadlessHost host;
  RecordingDevices devices;
  RecordingHidingSteps steps;
  RecordingEntryHost entryHost;
  // The devices outlive the window tree, as the main window's device lists do.
  std::vector<std::unique_ptr<RecordingDevice>> recordingDevices;
  toolkit::CPaintManagerUI manager;
  DeviceSelection selection;
  std::vector<std::string> notes;
};

}  // namespace velmora::app::testing
