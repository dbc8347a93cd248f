#include "app/dispatch/device_operations.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

#include "devices/device_page.h"
#include "devices/function_switch.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/usb_device.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/control.h"
#include "toolkit/core/paint_manager.h"

namespace velmora::app {
namespace {

// Choices of the keyboard's settings have four options.
constexpr int kKeyboardChoiceCount = 4;

// The settings are sent as profile slot 0 with value 0, as every change made on the page is.
constexpr int kParameterSlot = 0;
constexpr int kParameterValue = 0;

// Changes the current keyboard's system settings with change, then stores, saves and sends
// them. Nothing when the current device is no keyboard.
template <typename Change>
void ChangeKeyboardSettings(const RouteCall& call, Change change) {
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(call.device);
  if (keyboard == nullptr) return;
  devices::KeyboardSystemSettings settings = keyboard->GetSystemSettings();
  change(settings);
  keyboard->SetSystemSettings(settings);
  keyboard->SaveProfile();
  // A keyboard out of reach keeps the change in its document and gets it with the next write.
  std::ignore = keyboard->WriteParameterRecord(kParameterSlot, kParameterValue);
}

// The control name + index in the sender's window; null when it has none.
toolkit::CControlUI* FindIndexed(const RouteCall& call, std::string_view prefix) {
  toolkit::CPaintManagerUI* manager = call.sender.GetManager();
  if (manager == nullptr) return nullptr;
  return manager->FindControl(std::string(prefix) + std::to_string(call.index));
}

}  // namespace

int ReadLeadingNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = std::min(value * 10 + (text[at] - '0'), kLimit);
  }
  if (negative) value = -value;
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void RestoreDeviceDefaults(const RouteCall& call) {
  if (call.window.ShowMessageBox("message_text_22", MessageBoxButtons::Question) !=
      kMessageBoxConfirmed) {
    return;
  }
  call.device->LoadProfile();
  // A device out of reach keeps its defaults in its document and gets them with the next write.
  std::ignore = call.device->WriteParameterRecord(kParameterSlot, kParameterValue);
  if (AudioLightingRoutes* audio = call.routes.audioLighting) audio->ResetAudioStyleDocument();
}

void ClearRepeatTestBox(const RouteCall& call) {
  devices::PageControl* page = call.device->GetPage();
  if (page == nullptr) return;
  if (devices::PageControl* box = devices::FindChildByName(*page, "repeat_input_richedit")) {
    box->SetText(std::string());
  }
}

void SetKeyboardRepeatRate(const RouteCall& call) {
  const int value = std::clamp(SliderValue(call), 0, int{UINT16_MAX});
  ChangeKeyboardSettings(call, [value](devices::KeyboardSystemSettings& settings) {
    settings.repeatRate = static_cast<uint16_t>(value);
  });
}

void SetKeyboardRepeatDelay(const RouteCall& call) {
  if (!IsSelected(call) || call.index >= kKeyboardChoiceCount) return;
  ChangeKeyboardSettings(call, [&call](devices::KeyboardSystemSettings& settings) {
    settings.repeatDelay = static_cast<uint16_t>(call.index);
  });
}

void SetKeyboardWinLock(const RouteCall& call) {
  const uint16_t on = IsSelected(call) ? 1 : 0;
  ChangeKeyboardSettings(call, [on](devices::KeyboardSystemSettings& s) { s.winLock = on; });
}

void SetKeyboardWFlag(const RouteCall& call) {
  const uint16_t on = IsSelected(call) ? 1 : 0;
  ChangeKeyboardSettings(call, [on](devices::KeyboardSystemSettings& s) { s.wFlag = on; });
}

void SetKeyboardSixKey(const RouteCall& call) {
  const uint16_t on = IsSelected(call) ? 1 : 0;
  ChangeKeyboardSettings(call, [on](devices::KeyboardSystemSettings& s) { s.sixKey = on; });
}

void ChoosePollingRate(const RouteCall& call) {
  const devices::DeviceKind kind = call.device->GetDeviceKind();
  if (kind == devices::DeviceKind::Mouse) {
    if (MouseSettingsRoutes* mouse = call.routes.mouseSettings) {
      mouse->PollingRateChanged(*call.device, call.index, IsSelected(call));
    }
    return;
  }
  if (kind != devices::DeviceKind::Keyboard || !IsSelected(call) ||
      call.index >= kKeyboardChoiceCount)
    return;
  ChangeKeyboardSettings(call, [&call](devices::KeyboardSystemSettings& settings) {
    settings.pollingRate = static_cast<uint16_t>(call.index);
  });
}

void PickPictureKey(const RouteCall& call) {
  if (call.device->GetFunctionSwitch() != devices::kKeyPageSwitch) return;
  if (call.device->PickKey(call.index) == devices::KeyPick::KeepsLeftClick) {
    // A notice has nothing to confirm.
    std::ignore = call.window.ShowMessageBox("message_text_6", MessageBoxButtons::Notice);
  }
}

void ShowDevicePage(const RouteCall& call, int page) {
  // The tab that lost its selection reports too; only the newly selected one counts.
  if (!IsSelected(call)) return;
  call.device->SetFunctionSwitch(page);
  if (ProfileRoutes* profiles = call.routes.profiles) profiles->ShowPageNumber(*call.device, page);
  constexpr int kPointerTab = 5;  // "cursor_Op_tab"
  if (page == kPointerTab && call.device->GetDeviceKind() == devices::DeviceKind::Mouse) {
    if (PointerPreferenceRoutes* pointer = call.routes.pointerPreferences)
      pointer->PointerPageShown(*call.device);
  }
}

void TakeDpiEdit(const RouteCall& call) {
  const int value =
      std::clamp(ReadLeadingNumber(call.sender.GetText()), kMinDpiValue, kMaxDpiValue);
  call.sender.SetText(std::to_string(value));
  toolkit::CControlUI* control = FindIndexed(call, kDpiSliderPrefix);
  auto* slider = control != nullptr
                     ? static_cast<toolkit::CProgressUI*>(control->GetInterface("Progress"))
                     : nullptr;
  if (slider != nullptr) slider->SetValue(value);
}

void CopyDpiSliderToEdit(const RouteCall& call) {
  if (toolkit::CControlUI* edit = FindIndexed(call, kDpiEditPrefix)) {
    edit->SetText(std::to_string(SliderValue(call)));
  }
}

void SendColourTestValue(const RouteCall& call, char component, int wParam) {
  const int value = SliderValue(call);
  if (call.window.IsAudioDaemonKnown()) {
    // The capture program may have ended since it was found; the next slider move tries again.
    std::ignore = call.window.SendAudioDaemonMessage(static_cast<toolkit::UiWParam>(wParam),
                                                     static_cast<toolkit::UiLParam>(value));
  }
  toolkit::CPaintManagerUI* manager = call.sender.GetManager();
  if (manager == nullptr) return;
  const std::string letter(1, component);
  if (toolkit::CControlUI* label = manager->FindControl(letter + "_light_label")) {
    label->SetText(letter + " " + std::to_string(value));
  }
}

}  // namespace velmora::app
