/*
 * The switch, the preset layout and the notice are found by name once and kept; presets are looked
 * up on each call. ShowAudioAvailability stores the availability and SetOptionsEnabled stores the
 * on/off state, and each applies both, so the preset layout ends the same whichever is called
 * last.
 */
#include "panels/headset/magic_control_ui.h"

#include "panels/headset/panel_child_links.h"
#include "toolkit/controls/option.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

constexpr const char* kNoticeName = "magic_audio_notice";

}  // namespace

std::string CMagicControlUI::GetClass() const { return kMagicControlClass; }

void* CMagicControlUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kMagicControlClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

toolkit::COptionUI* CMagicControlUI::PresetOption(int n) {
  // Overwritten on every call and null when the preset is not found.
  lastOption_ = FindChildAs<toolkit::COptionUI>(
      *this, kVoiceChangerOptionPrefix + std::to_string(n), "Option");
  return lastOption_;
}

toolkit::COptionUI* CMagicControlUI::EnableOption() {
  return KeptChild<toolkit::COptionUI>(*this, enableOption_, "magic_enable_option", "Option");
}

toolkit::CControlUI* CMagicControlUI::OptionLayout() {
  return KeptChild<toolkit::CControlUI>(*this, optionLayout_, "magic_option_layout", nullptr);
}

void CMagicControlUI::ShowAudioAvailability(const HeadsetAudioAvailability& availability) {
  availability_ = availability;
  const AudioControlState state = EffectControlState(availability);
  if (toolkit::COptionUI* option = EnableOption()) {
    option->SetEnabled(state.enabled);
    option->SetToolTip(ReasonText(state.reason));
  }
  // Re-applies the remembered on/off state under the new availability.
  SetOptionsEnabled(optionsEnabled_);
  if (toolkit::CControlUI* notice =
          KeptChild<toolkit::CControlUI>(*this, notice_, kNoticeName, nullptr)) {
    notice->SetText(ReasonText(state.reason));
    // With everything available the reason is empty and the notice hidden.
    notice->SetVisible(!state.reason.empty());
  }
}

void CMagicControlUI::ShowVoiceChangerOn(bool on) {
  if (toolkit::COptionUI* option = EnableOption()) option->Selected(on, false);
  // Switching on also enables the presets, as far as the availability allows.
  SetOptionsEnabled(on);
}

void CMagicControlUI::ShowVoiceChangerType(int preset) {
  // Clearing all four first leaves at most one preset selected.
  for (int n = 1; n <= kVoiceChangerPresetCount; ++n) {
    if (toolkit::COptionUI* option = PresetOption(n)) option->Selected(false, false);
  }
  // For example preset 5 leaves all four cleared and preset_ at 0.
  preset_ = preset >= 1 && preset <= kVoiceChangerPresetCount ? preset : 0;
  if (preset_ == 0) return;
  if (toolkit::COptionUI* option = PresetOption(preset_)) option->Selected(true, false);
}

bool CMagicControlUI::IsVoiceChangerChecked() {
  toolkit::COptionUI* option = EnableOption();
  return option != nullptr && option->IsSelected();
}

void CMagicControlUI::SetOptionsEnabled(bool enabled) {
  optionsEnabled_ = enabled;
  const AudioControlState state = EffectControlState(availability_);
  if (toolkit::CControlUI* layout = OptionLayout()) {
    // The presets are enabled only while the switch is on and the effects can work; the tool tip
    // carries the availability reason, empty when there is none.
    SetGroupState(*layout, enabled && state.enabled, ReasonText(state.reason));
  }
}

}  // namespace velmora::panels
