/*
 * Fills a device's power indicator from a status block. ShowPowerStatus copies the block into a
 * zero-filled 64-byte buffer and looks up its five named sub-controls. Only when all five are
 * present does it set the bar, the percentage text, the wireless logo and the charging picture.
 * The family stored by SetIndicatorFamily decides which extra parts are touched, so it should be
 * set before status arrives. Activate turns a click into a "selectchanged" notification.
 */
#include "app/selector/mp_device_power_ui.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "app/language_keys.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_notify.h"
#include "toolkit/core/ui_string.h"

namespace velmora::app {
namespace {

// Family codes compared with family_. Only the mouse shows or hides the wireless logo, and only
// the mouse pad gets the phone picture and tip.
constexpr int kMouseFamily = 2;
constexpr int kMousePadFamily = 3;

struct PhonePicture {
  uint8_t kind;
  const char* name;
  const char* image;
};
// Phone kinds as byte 5 of the status carries them. A kind not in this table, including 0, falls
// back to kNoPhone.
constexpr PhonePicture kPhonePictures[] = {
    {1, kPhoneIphone.data(), "file='power/Phone_type_iphone.png'"},
    {2, kPhoneSamsung.data(), "file='power/Phone_type_samsung.png'"},
    {3, kPhoneOther.data(), "file='power/Phone_type_other.png'"},
};
constexpr PhonePicture kNoPhone = {0, kPhoneNone.data(), "file='power/Phone_type_no_device.png'"};

}  // namespace

void* CMpDevicePowerUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kPowerIndicatorClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

bool CMpDevicePowerUI::Activate() {
  if (!CHorizontalLayoutUI::Activate()) return false;
  if (GetManager() != nullptr) GetManager()->SendNotify(this, toolkit::kNotifySelectChanged);
  return true;
}

void CMpDevicePowerUI::SetIndicatorFamily(int family, int second) {
  family_ = family;
  second_ = second;
}

void CMpDevicePowerUI::ShowPowerLayout(bool shown) {
  if (GetManager() == nullptr) return;
  if (toolkit::CControlUI* layout = GetManager()->FindSubControlByName(this, "device_power_Layout"))
    layout->SetVisible(shown);
}

// The fixed six-byte span goes through the pointer overload, so both paths read from the same
// zero-filled copy.
void CMpDevicePowerUI::ShowPowerStatus(std::span<const uint8_t, 6> status) {
  ShowPowerStatus(status.data(), status.size());
}

void CMpDevicePowerUI::ShowPowerStatus(const uint8_t* block, size_t length) {
  // Bytes past length stay zero, so a null or short block reads as level 0, charging state 0
  // (powered picture), not wireless and no phone. A block longer than 64 bytes is cut there.
  std::array<uint8_t, 64> status{};
  if (block != nullptr) std::memcpy(status.data(), block, std::min(length, status.size()));
  toolkit::CPaintManagerUI* manager = GetManager();
  if (manager == nullptr) return;
  toolkit::CControlUI* value = manager->FindSubControlByName(this, "device_power_value");
  toolkit::CControlUI* logo = manager->FindSubControlByName(this, "device_wuxian_logo");
  toolkit::CControlUI* bar = manager->FindSubControlByName(this, "device_Power_progress");
  toolkit::CControlUI* picture = manager->FindSubControlByName(this, "device_power_status");
  toolkit::CControlUI* phone = manager->FindSubControlByName(this, "device_phone_type");
  auto* progress =
      bar != nullptr ? static_cast<toolkit::CProgressUI*>(bar->GetInterface("Progress")) : nullptr;
  if (value == nullptr || logo == nullptr || progress == nullptr || picture == nullptr ||
      phone == nullptr) {
    return;
  }
  // The bar is set to the complement of the level: a level of 90 sets the progress value to 10.
  progress->SetValue(100 - status[0]);
  value->SetText(std::to_string(status[0]) + "%");
  const bool wireless = status[3] != 0;
  if (family_ == kMouseFamily) logo->SetVisible(wireless);
  // States 0 and 2 show the bar with their own picture. State 1 hides the bar only on a wireless
  // device. Any other value leaves both bar and picture as they were.
  switch (status[1]) {
    case 0:
      progress->SetVisible(true);
      picture->SetBkImage("file='power/powered.png'");
      break;
    case 1:
      progress->SetVisible(!wireless);
      picture->SetBkImage(wireless ? "file='power/wuxian_powering.png'"
                                   : "file='power/powering.png'");
      break;
    case 2:
      progress->SetVisible(true);
      picture->SetBkImage("file='power/power.png'");
      break;
    default:
      break;
  }
  if (family_ != kMousePadFamily) return;
  const PhonePicture* shown = &kNoPhone;
  // Each table entry is checked, and a later match would replace an earlier one. With no match,
  // shown stays on kNoPhone.
  for (const PhonePicture& candidate : kPhonePictures) {
    if (candidate.kind == status[5]) shown = &candidate;
  }
  // The name is a language key: the tip shows the phone in the user's language.
  phone->SetToolTip("%[" + std::string(shown->name) + "]");
  phone->SetBkImage(shown->image);
}

toolkit::CControlUI* CreateMpDevicePowerControl() { return new CMpDevicePowerUI(); }

}  // namespace velmora::app
