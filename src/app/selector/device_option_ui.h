// The device selector entry: one per device, showing its icon, synchronisation toggle and
// name, and running its device's periodic work on control timers.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/device_links.h"
#include "devices/usb_device.h"
#include "platform/liveness_token.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::toolkit {
class COptionUI;
class MessageLoop;
}  // namespace velmora::toolkit

namespace velmora::app {

class DeviceEntryHost;

// The class name layouts use for an entry, and the control factory name of its creator.
inline constexpr const char* kDeviceOptionClass = "DeviceOption";
inline constexpr const char* kDeviceOptionFactoryName = "CDeviceOptionUI";

// The entry's layout and its three sub-controls.
inline constexpr const char* kDeviceOptionLayout = "XML\\CustomControlXML\\DeviceOption.xml";
inline constexpr const char* kSelectOptionName = "device_select";
inline constexpr const char* kSynchroOptionName = "synchro_device_select";
inline constexpr const char* kEntryNameLabel = "device_select_name";

// The entry's timers.
inline constexpr int kFrameTimer = devices::kFrameTimerId;  // sends a light frame
inline constexpr int kPollTimer = 1001;                     // link check and initialisation
inline constexpr int kResynchroniseTimer = 1002;            // started by the device
inline constexpr int kReservedTimer1 = 1003;                // started by the device; does nothing
inline constexpr int kReservedTimer2 = 1004;                // started by the device; does nothing
inline constexpr int kPowerStatusTimer = 1005;              // reads the power status
inline constexpr int kWirelessWatchTimer = 1007;            // watches the receiver link

// Periods of the timers, in milliseconds.
inline constexpr uint32_t kPollFirstMs = 500;
inline constexpr uint32_t kPollRetryMs = 3000;
inline constexpr uint32_t kFrameWiredMs = 5;
inline constexpr uint32_t kFrameWirelessMs = 500;
inline constexpr uint32_t kPowerStatusFirstMs = 50;
inline constexpr uint32_t kPowerStatusRepeatMs = 5000;
inline constexpr uint32_t kWirelessWatchFirstMs = 2000;
inline constexpr uint32_t kWirelessWatchRepeatMs = 3000;

// One device selector entry. Its sub-controls ("device_select", "synchro_device_select",
// "device_select_name") are looked up on first use and then held; every operation that needs
// one does nothing while it is missing. The entry does not own its device: the device must
// stay alive while it is set (or be replaced with SetDevice(nullptr) first), and the device's
// threads must be stopped before the entry goes. UI thread only, except StartDeviceTimer.
class CDeviceOptionUI : public toolkit::CHorizontalLayoutUI, public devices::SelectorEntryLink {
 public:
  CDeviceOptionUI();
  ~CDeviceOptionUI() override;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;
  void SetManager(toolkit::CPaintManagerUI* manager, toolkit::CControlUI* parent,
                  bool init = true) override;
  void DoEvent(toolkit::TEventUI& event) override;
  // Activating the entry itself sends "selectchanged" for it.
  bool Activate() override;
  // Stores the visible flag and shows or hides the entry.
  void SetVisible(bool visible = true) override;
  // Enables or disables the entry with its icon and synchronisation toggle: a disabled entry
  // cannot be selected or toggled.
  void SetEnabled(bool enabled = true) override;

  // The main window the timers report to; without one nothing is sent and the hover and
  // settings-read questions answer no.
  void SetEntryHost(DeviceEntryHost* host) { host_ = host; }

  // Stores kind and sub-kind and shows the kind's icons and tooltip key (a mouse pad of an
  // unlisted sub-kind keeps the icons it has).
  void SetDeviceKind(int kind, int subKind);
  int GetDeviceKind() const { return deviceKind_; }
  int GetSubKind() const { return subKind_; }
  const std::string& GetNormalImage() const { return normalImage_; }
  const std::string& GetSelectedImage() const { return selectedImage_; }
  const std::string& GetSynchroNormalImage() const { return synchroNormalImage_; }
  const std::string& GetSynchroSelectedImage() const { return synchroSelectedImage_; }

  // Shows or hides the synchronisation toggle; the icon shows its synchronised form while the
  // toggle is selected.
  void ShowSynchroOption(bool show);
  // Selects or clears the toggle (with its change notification) and updates the icon.
  void ResetSynchro(bool selected);
  [[nodiscard]] bool IsSynchroSelected();
  // Selects or clears the device icon with its change notification.
  void SelectEntry(bool selected);
  [[nodiscard]] bool IsEntrySelected();

  // The tab layout and page index the icon opens (the device's page).
  void BindPage(const std::string& tabLayoutName, int index);
  std::string GetBoundPageName();
  // -1 when the icon is missing.
  int GetBoundPageIndex();
  // The tab layout inside the device page this entry opens; the index is kept only when it is
  // 0 or more (-1 until then: the sub-page is hidden on selection).
  void SetSubPage(const std::string& name, int index);
  const std::string& GetSubPageName() const { return subPageName_; }
  int GetSubPageIndex() const { return subPageIndex_; }
  // The page of "device_power_switch" that holds this entry's power indicator (-1: none, the
  // empty page 0 is shown while the entry is selected).
  void SetPowerPage(int index) { powerPageIndex_ = index; }
  int GetPowerPageIndex() const { return powerPageIndex_; }
  // The option group of the icon, so that one entry is selected at a time.
  void SetEntryGroup(const std::string& group);
  void SetEntryName(const std::string& text);

  // Stores the device and gives it this entry as its selector entry.
  void SetDevice(devices::COrvaneUSBDevice* device);
  devices::COrvaneUSBDevice* GetDevice() const { return device_; }
  // The device's light preview, redrawn by the frame timer.
  void SetLinkedView(toolkit::CControlUI* view) { linkedView_ = view; }
  toolkit::CControlUI* GetLinkedView() const { return linkedView_; }
  // Starts the link check and initialisation timer (a device was attached or reconnected).
  void StartDevicePolling();
  // The device's page was just shown: while a frame thread streams its frames, the picture
  // ticks wait for a page that is not shown, so the picture is painted again at once.
  void OnPageShown();
  [[nodiscard]] bool IsEntryVisible() const { return visibleFlag_ != 0; }
  // This entry's place in its parent container; -1 outside one.
  int EntryIndex() const;

  // Starts (or restarts) one of the entry's timers. Safe from any thread: off the UI thread the
  // start is handed to the UI thread and dropped when the entry is gone by then.
  void StartDeviceTimer(int timerId, uint32_t intervalMs) override;

 private:
  toolkit::COptionUI* SelectOption();
  toolkit::COptionUI* SynchroOption();
  toolkit::CControlUI* NameLabel();
  // The icon in its synchronised or plain form, as the toggle says.
  void ShowIconImages();
  void StartTimer(int timerId, uint32_t intervalMs);
  void StopTimer(int timerId);
  // True when the id is one of the entry's timers (and it was handled).
  bool HandleTimer(int timerId);
  void OnFrameTimer();
  void OnPollTimer();
  void OnPowerStatusTimer();
  void OnWirelessWatchTimer();
  void SendWirelessState(bool online);
  bool DeviceConnected() const;
  bool DeviceWireless() const;
  bool SettingsRead() const;

  toolkit::CControlUI* linkedView_ = nullptr;
  devices::COrvaneUSBDevice* device_ = nullptr;
  toolkit::COptionUI* synchroOption_ = nullptr;
  toolkit::COptionUI* selectOption_ = nullptr;
  toolkit::CControlUI* nameLabel_ = nullptr;
  int deviceKind_ = 0;
  int subKind_ = 0;
  std::string synchroSelectedImage_, synchroNormalImage_, selectedImage_, normalImage_;
  std::string subPageName_;
  int visibleFlag_ = 1;
  int subPageIndex_ = -1;
  int powerPageIndex_ = -1;

  DeviceEntryHost* host_ = nullptr;
  std::string boundPageName_;
  int boundPageIndex_ = -1;
  // The loop of the window the entry sits in, for timer starts from other threads.
  std::atomic<toolkit::MessageLoop*> loop_{nullptr};
  // Drops the timer starts handed to the UI thread once the entry is gone.
  platform::LivenessToken alive_;
};

// The creator the program registers with the control factory under
// kDeviceOptionFactoryName (a layout tag "DeviceOption" then makes an entry).
toolkit::CControlUI* CreateDeviceOptionControl();

}  // namespace velmora::app
