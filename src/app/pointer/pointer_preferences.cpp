/*
 * Maps pointer preferences to halves of a mouse's system-stage words and to controls on its page,
 * and applies changes. A change is read from store_, merged into the words by WithPreference and
 * written back; only then does the desktop get the same value, and only if it holds that
 * preference. ShowOnPage works in the other direction and prefers the desktop's live value over
 * the profile's.
 */
#include "app/pointer/pointer_preferences.h"

#include "devices/device_page.h"
#include "devices/usb_device.h"

namespace velmora::app {

using platform::PointerPreference;
using profiles::HighHalf;
using profiles::JoinHalves;
using profiles::LowHalf;

// An enum value outside the five cases gives two empty names.
PointerControlNames ControlNamesOf(PointerPreference which) {
  switch (which) {
    case PointerPreference::Speed:
      return {"pointer_speed_slider", "pointer_speed_note"};
    case PointerPreference::DoubleClick:
      return {"double_click_slider", "double_click_note"};
    case PointerPreference::Acceleration:
      return {"pointer_precision_check", "pointer_precision_note"};
    case PointerPreference::WheelLines:
      return {"scroll_speed_slider", "scroll_speed_note"};
    case PointerPreference::ScrollByPage:
      return {"scrolls_page_check", "scrolls_page_note"};
  }
  return {"", ""};
}

// Word 0 holds double-click time in its low half and speed in its high half. Word 1 holds
// precision low and scroll by page high. Word 2 holds wheel lines low. An enum value outside these
// cases reads as 0.
int PreferenceFromWords(const profiles::StageWords& words, PointerPreference which) {
  switch (which) {
    case PointerPreference::Speed:
      return HighHalf(words[0]);
    case PointerPreference::DoubleClick:
      return LowHalf(words[0]);
    case PointerPreference::Acceleration:
      return LowHalf(words[1]);
    case PointerPreference::ScrollByPage:
      return HighHalf(words[1]);
    case PointerPreference::WheelLines:
      return LowHalf(words[2]);
  }
  return 0;
}

profiles::StageWords WithPreference(profiles::StageWords words, PointerPreference which,
                                    int value) {
  // The value is clamped to the preference's range before it is stored, so a half is never written
  // from an out-of-range value.
  const auto half = static_cast<uint32_t>(platform::ClampPointerValue(which, value));
  switch (which) {
    case PointerPreference::Speed:
      // JoinHalves takes the low half first. Here the low half is kept and the new speed becomes
      // the high half; for example, a low half of 500 with speed 10 gives JoinHalves(500, 10).
      words[0] = JoinHalves(LowHalf(words[0]), half);
      break;
    case PointerPreference::DoubleClick:
      words[0] = JoinHalves(half, HighHalf(words[0]));
      break;
    case PointerPreference::Acceleration:
      words[1] = JoinHalves(half, HighHalf(words[1]));
      break;
    case PointerPreference::ScrollByPage:
      words[1] = JoinHalves(LowHalf(words[1]), half);
      break;
    case PointerPreference::WheelLines:
      // Setting wheel lines zeroes the scroll-by-page half of word 1 and keeps the other half of
      // word 2.
      words[1] = JoinHalves(LowHalf(words[1]), 0);
      words[2] = JoinHalves(half, HighHalf(words[2]));
      break;
  }
  return words;
}

void PointerPreferences::Change(devices::COrvaneUSBDevice& device, PointerPreference which,
                                int value) {
  // Without both store functions, or for a device with no words, nothing is stored and the desktop
  // is left untouched as well.
  if (!store_.read || !store_.write) return;
  const std::optional<profiles::StageWords> words = store_.read(device);
  if (!words) return;
  store_.write(device, WithPreference(*words, which, value));
  // The desktop is touched only after the write, and only for a preference it holds.
  if (desktop_ != nullptr && desktop_->Holds(which))
    std::ignore = desktop_->Apply(which, value);  // the profile keeps it either way
}

void PointerPreferences::PointerPrecisionChanged(devices::COrvaneUSBDevice& device, bool selected) {
  // A checkbox maps to 1 when checked and 0 when not.
  Change(device, PointerPreference::Acceleration, selected ? 1 : 0);
}

void PointerPreferences::ScrollsPageChanged(devices::COrvaneUSBDevice& device, bool selected) {
  Change(device, PointerPreference::ScrollByPage, selected ? 1 : 0);
}

void PointerPreferences::PointerSpeedChanged(devices::COrvaneUSBDevice& device, int value) {
  Change(device, PointerPreference::Speed, value);
}

void PointerPreferences::ScrollLinesChanged(devices::COrvaneUSBDevice& device, int value) {
  Change(device, PointerPreference::WheelLines, value);
  // Scrolling by lines again: the page check follows the cleared flag.
  if (devices::PageControl* page = device.GetPage()) {
    if (devices::PageControl* check = devices::FindChildByName(
            *page, ControlNamesOf(PointerPreference::ScrollByPage).control))
      check->SetCheck(false);
  }
}

void PointerPreferences::DoubleClickTimeChanged(devices::COrvaneUSBDevice& device, int value) {
  Change(device, PointerPreference::DoubleClick, value);
}

void PointerPreferences::ShowOnPage(devices::COrvaneUSBDevice& device) {
  devices::PageControl* page = device.GetPage();
  if (page == nullptr || !store_.read) return;
  const std::optional<profiles::StageWords> words = store_.read(device);
  if (!words) return;
  for (const PointerPreference which : platform::kPointerPreferences) {
    const bool held = desktop_ != nullptr && desktop_->Holds(which);
    // A held preference whose Read fails falls back to the profile's value. Its note still stays
    // hidden, because the note follows held rather than the result of the read.
    std::optional<int> value = held ? desktop_->Read(which) : std::nullopt;
    if (!value) value = platform::ClampPointerValue(which, PreferenceFromWords(*words, which));
    const PointerControlNames names = ControlNamesOf(which);
    if (devices::PageControl* control = devices::FindChildByName(*page, names.control)) {
      // A preference whose range tops out at 1 is shown as a checkbox; any other is shown as a
      // slider value.
      if (platform::RangeOf(which).highest == 1) {
        control->SetCheck(*value != 0);
      } else {
        control->SetValue(*value);
      }
    }
    if (devices::PageControl* note = devices::FindChildByName(*page, names.note))
      note->SetVisible(!held);
  }
}

}  // namespace velmora::app
