/*
 * The microphone, monitoring, equaliser and custom-name controls are found by name. Single
 * controls are kept after the first successful lookup, and a missing one is sought again on each
 * call; the thirteen options and ten band sliders are looked up every time. ShowAudioAvailability
 * stores the availability, which SetCustomMode combines with the remembered mode, so the custom
 * controls end the same whichever is called last. Getters fall back to -1, 0 or empty when their
 * control is absent.
 */
#include "panels/headset/voice7720_control_ui.h"

#include "panels/headset/panel_child_links.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

constexpr const char* kNoticeName = "voice_audio_notice";

}  // namespace

std::string CVoice7720ControlUI::GetClass() const { return kVoice7720ControlClass; }

void* CVoice7720ControlUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kVoice7720ControlClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

toolkit::COptionUI* CVoice7720ControlUI::EqualiserOption(int n) {
  // Overwritten on every call and null when the option is not found.
  lastOption_ =
      FindChildAs<toolkit::COptionUI>(*this, kEqualiserOptionPrefix + std::to_string(n), "Option");
  return lastOption_;
}

// band is 0-9, matching the slider names.
toolkit::CSliderUI* CVoice7720ControlUI::BandSlider(int band) {
  lastSlider_ = FindChildAs<toolkit::CSliderUI>(
      *this, kEqualiserSliderPrefix + std::to_string(band), "Slider");
  return lastSlider_;
}

toolkit::CControlUI* CVoice7720ControlUI::CustomLayout() {
  return KeptChild<toolkit::CControlUI>(*this, customLayout_, "custom_eq_option_layout", nullptr);
}

toolkit::CComboUI* CVoice7720ControlUI::NameList() {
  return KeptChild<toolkit::CComboUI>(*this, nameList_, "custom_eq_name_combo", "Combo");
}

toolkit::CControlUI* CVoice7720ControlUI::NameEdit() {
  return KeptChild<toolkit::CControlUI>(*this, nameEdit_, "custom_eq_name_edit", nullptr);
}

toolkit::COptionUI* CVoice7720ControlUI::MicrophoneOption() {
  return KeptChild<toolkit::COptionUI>(*this, micOption_, "7720_MicIn_option", "Option");
}

toolkit::CSliderUI* CVoice7720ControlUI::MicrophoneSlider() {
  return KeptChild<toolkit::CSliderUI>(*this, micSlider_, "7720_MicIn_slider", "Slider");
}

toolkit::COptionUI* CVoice7720ControlUI::MonitorOption() {
  return KeptChild<toolkit::COptionUI>(*this, monitorOption_, "7720_MicMoniter_option", "Option");
}

toolkit::CSliderUI* CVoice7720ControlUI::MonitorSlider() {
  return KeptChild<toolkit::CSliderUI>(*this, monitorSlider_, "7720_MicMoniter_slider", "Slider");
}

void CVoice7720ControlUI::ShowControlState(toolkit::CControlUI* control,
                                           const AudioControlState& state) {
  // A missing control is skipped; an empty reason clears the tool tip.
  if (control == nullptr) return;
  control->SetEnabled(state.enabled);
  control->SetToolTip(ReasonText(state.reason));
}

void CVoice7720ControlUI::ShowAudioAvailability(const HeadsetAudioAvailability& availability) {
  availability_ = availability;
  const AudioControlState levels = LevelControlState(availability);
  const AudioControlState effects = EffectControlState(availability);
  // The switches and levels need only the library and the card.
  ShowControlState(MicrophoneOption(), levels);
  ShowControlState(MicrophoneSlider(), levels);
  ShowControlState(MonitorOption(), levels);
  ShowControlState(MonitorSlider(), levels);
  // Options count from 1, sliders from 0.
  for (int n = 1; n <= kEqualiserOptionCount; ++n) ShowControlState(EqualiserOption(n), effects);
  for (int i = 0; i < kEqualiserSliderCount; ++i) ShowControlState(BandSlider(i), effects);
  // Re-applies the remembered custom mode under the new availability.
  SetCustomMode(customMode_);
  if (toolkit::CControlUI* notice =
          KeptChild<toolkit::CControlUI>(*this, notice_, kNoticeName, nullptr)) {
    // The first reason: a missing library or card says more than a missing PipeWire.
    const std::string_view reason = !levels.reason.empty() ? levels.reason : effects.reason;
    // For example, without PipeWire the levels have no reason, so the effects' PipeWire reason is
    // shown; without the card both carry the card reason.
    notice->SetText(ReasonText(reason));
    notice->SetVisible(!reason.empty());
  }
}

void CVoice7720ControlUI::ShowMicrophoneOn(bool on) {
  if (toolkit::COptionUI* option = MicrophoneOption()) option->Selected(on, false);
}

void CVoice7720ControlUI::SetMicrophoneSlider(int position) {
  if (toolkit::CSliderUI* slider = MicrophoneSlider()) slider->SetValue(position);
}

int CVoice7720ControlUI::GetMicrophoneSlider() {
  toolkit::CSliderUI* slider = MicrophoneSlider();
  // -1 tells a missing slider apart from any slider value.
  return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice7720ControlUI::ShowMonitorOn(bool on) {
  if (toolkit::COptionUI* option = MonitorOption()) option->Selected(on, false);
}

void CVoice7720ControlUI::SetMonitorSlider(int position) {
  if (toolkit::CSliderUI* slider = MonitorSlider()) slider->SetValue(position);
}

int CVoice7720ControlUI::GetMonitorSlider() {
  toolkit::CSliderUI* slider = MonitorSlider();
  return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice7720ControlUI::ShowEqualiserType(int type) {
  for (int n = 1; n <= kEqualiserOptionCount; ++n) {
    if (toolkit::COptionUI* option = EqualiserOption(n)) option->Selected(false, false);
  }
  // 13 is the custom equaliser; for example 14 clears every option and stores 0.
  equaliserType_ = type >= 1 && type <= kEqualiserOptionCount ? type : 0;
  if (equaliserType_ == 0) return;
  if (toolkit::COptionUI* option = EqualiserOption(equaliserType_)) option->Selected(true, false);
}

void CVoice7720ControlUI::SetCustomMode(bool on) {
  customMode_ = on;
  const AudioControlState effects = EffectControlState(availability_);
  if (toolkit::CControlUI* layout = CustomLayout()) {
    // The custom controls are enabled only in custom mode with usable effects; every control in
    // the group gets the effects reason as its tool tip.
    SetGroupState(*layout, on && effects.enabled, ReasonText(effects.reason));
  }
}

void CVoice7720ControlUI::SetBandValue(int band, int value) {
  if (toolkit::CSliderUI* slider = BandSlider(band)) slider->SetValue(value);
}

int CVoice7720ControlUI::GetBandValue(int band) {
  toolkit::CSliderUI* slider = BandSlider(band);
  return slider != nullptr ? slider->GetValue() : -1;
}

void CVoice7720ControlUI::ClearCustomNames() {
  if (toolkit::CComboUI* list = NameList()) list->RemoveAll();
}

void CVoice7720ControlUI::AddCustomName(const std::string& name) {
  toolkit::CComboUI* list = NameList();
  if (list == nullptr) return;
  auto* item = new toolkit::CListLabelElementUI();
  item->SetFixedHeight(kCustomNameItemHeight);
  // The user's own name is shown as typed, never looked up as a language key.
  item->SetResourceText(false);
  item->SetText(name);
  // The name is kept as user data as well as text.
  item->SetUserData(name);
  list->Add(item);
}

void CVoice7720ControlUI::SelectCustom(int slot) {
  // The result of SelectItem is ignored, so an unknown slot is not reported.
  if (toolkit::CComboUI* list = NameList()) std::ignore = list->SelectItem(slot, false, false);
  // The name field is emptied even when the list is absent.
  if (toolkit::CControlUI* edit = NameEdit()) edit->SetText(std::string());
}

int CVoice7720ControlUI::GetSelectedCustom() {
  toolkit::CComboUI* list = NameList();
  return list != nullptr ? list->GetCurSel() : -1;
}

int CVoice7720ControlUI::GetCustomCount() {
  toolkit::CComboUI* list = NameList();
  return list != nullptr ? list->GetCount() : 0;
}

std::string CVoice7720ControlUI::GetCustomNameAt(int slot) {
  toolkit::CComboUI* list = NameList();
  if (list == nullptr) return {};
  toolkit::CControlUI* item = list->GetItemAt(slot);
  // The item's text is returned, not its user data; an item the list does not return gives an
  // empty name.
  return item != nullptr ? item->GetText() : std::string();
}

void CVoice7720ControlUI::RemoveCustom(int slot) {
  // The result of RemoveAt is ignored, so an unknown slot passes silently.
  if (toolkit::CComboUI* list = NameList()) std::ignore = list->RemoveAt(slot);
}

void CVoice7720ControlUI::SetCustomNameText(const std::string& text) {
  if (toolkit::CControlUI* edit = NameEdit()) edit->SetText(text);
}

std::string CVoice7720ControlUI::GetCustomNameText() {
  toolkit::CControlUI* edit = NameEdit();
  return edit != nullptr ? edit->GetText() : std::string();
}

}  // namespace velmora::panels
