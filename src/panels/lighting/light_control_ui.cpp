/*
 * Drives a lighting panel: shows a device's light settings, reads them back, and enables or hides
 * control groups to suit the selected mode. ShowLightInfo unpacks three 32-bit words into mode,
 * brightness, speed, colour, multicolour, secondary mode and direction, and passes each to a
 * setter. SetMode then calls ApplyModeLayout, which applies a per-kind first step and the mode's
 * rule from KindLayoutOf and RuleFor. The getters read the same controls back. Controls are found
 * by name and cached in found_. The audio section maps an AudioLightRecord to the audio combo,
 * background/foreground checks, colour edits and palette, and back again.
 */
#include "panels/lighting/light_control_ui.h"

#include <algorithm>
#include <tuple>

#include "panels/lighting/light_mode_rules.h"
#include "platform/debug_output.h"
#include "toolkit/controls/color_palette.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

// kMaxComponent clamps each colour edit value. kNoColour is returned when a palette is missing.
constexpr int kModeItemHeight = 30;
constexpr int kMaxComponent = 255;
constexpr uint32_t kNoColour = 0xFF000000u;

// Sub-control names resolved through Find. Names built from a prefix add a number.
constexpr const char* kModeCombo = "light_combo_modeSelect";
constexpr const char* kCustomCombo = "light_combo_custommodeSelect";
constexpr const char* kSecondaryCombo = "light_combo_ZZCCmodeSelect";
constexpr const char* kAudioCombo = "light_combo_audiomodeSelect";
constexpr const char* kBrightnessSlider = "deng_light_slider";
constexpr const char* kSpeedSlider = "deng_speed_slider";
constexpr const char* kColourEdits[] = {"deng_edit_R", "deng_edit_G", "deng_edit_B"};
constexpr const char* kAudioColourEdits[] = {"deng_audioedit_R", "deng_audioedit_G",
                                             "deng_audioedit_B"};
constexpr const char* kPalette = "deng_Color_Pallet";
constexpr const char* kColourDisplay = "deng_colordp_btn";
constexpr const char* kOptionPrefix = "color_option_";
constexpr const char* kMultiColourCheck = "deng_7color_check";
constexpr const char* kLeftCheck = "deng_FXL_check";
constexpr const char* kRightCheck = "deng_FXR_check";
constexpr const char* kSameMode = "deng_same_mode";
constexpr const char* kCustomBrightOption = "custom_bright_color_btn";
constexpr const char* kCustomOffOption = "custom_off_color_btn";
constexpr const char* kAudioMultiColourCheck = "deng_7audiocolor_check";
constexpr const char* kAudioBackgroundCheck = "audio_BkColor_check";
constexpr const char* kAudioForegroundCheck = "audio_FgColor_check";
constexpr const char* kAudioPalette = "deng_audioColor_Pallet";
constexpr const char* kAudioColourDisplay = "deng_audiocolordp_btn";
constexpr const char* kAudioOptionPrefix = "audiocolor_option_";
constexpr const char* kAudioColourLayout = "light_audiocolor_layout";
constexpr const char* kAudioPaletteLayout = "audiocolorpallet_layout";
// The audio style that takes no colour.
constexpr int kColourlessAudioStyle = 3;

}  // namespace

// Byte index 0 is the least significant byte. word0 0x01FF0A03 gives mode 3, brightness 10, speed
// 255 and direction 1. From word2 only the top byte is used.
LightWords UnpackLightWords(uint32_t word0, uint32_t word1, uint32_t word2) {
  const auto byte = [](uint32_t word, int index) {
    return static_cast<uint8_t>(word >> (8 * index));
  };
  return LightWords{.mode = byte(word0, 0),
                    .brightness = byte(word0, 1),
                    .speed = byte(word0, 2),
                    .direction = byte(word0, 3),
                    .multiColour = byte(word1, 0),
                    .red = byte(word1, 1),
                    .green = byte(word1, 2),
                    .blue = byte(word1, 3),
                    .secondaryMode = byte(word2, 3)};
}

// Component value 0 takes bits 16-23, 1 takes bits 8-15 and 2 takes bits 0-7. For 0xFF102030 with
// value 0: 0xFF102030 >> 16 gives 0xFF10, and the cast keeps 0x10.
uint8_t ComponentOf(uint32_t argb, Component component) {
  const int shift = 16 - 8 * static_cast<int>(component);
  return static_cast<uint8_t>(argb >> shift);
}

// Keeps the digits before the first non-digit and clamps to 255 at every step. "12a" gives 12,
// "300" gives 255, and "" gives 0.
int ColourEditValue(const std::string& text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), kMaxComponent);
  }
  return value;
}

std::string CLightControlUI::GetClass() const { return kLightControlClass; }

void* CLightControlUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kLightControlClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

// ----- Sub-controls -----

toolkit::CControlUI* CLightControlUI::Find(const std::string& name) const {
  // Only hits are cached, so a missing control is searched for again on each call.
  const auto held = found_.find(name);
  if (held != found_.end()) return held->second;
  toolkit::CControlUI* control = const_cast<CLightControlUI*>(this)->FindSubControl(name);
  if (control != nullptr) found_.emplace(name, control);
  return control;
}

template <typename T>
static T* As(toolkit::CControlUI* control, const char* interfaceName) {
  // Null for a missing control and for one without the asked interface.
  return control != nullptr ? static_cast<T*>(control->GetInterface(interfaceName)) : nullptr;
}

toolkit::CComboUI* CLightControlUI::Combo(const char* name) const {
  return As<toolkit::CComboUI>(Find(name), "Combo");
}

toolkit::CProgressUI* CLightControlUI::Slider(const char* name) const {
  return As<toolkit::CProgressUI>(Find(name), "Progress");
}

toolkit::COptionUI* CLightControlUI::Option(const char* name) const {
  return As<toolkit::COptionUI>(Find(name), "Option");
}

toolkit::CColorPaletteUI* CLightControlUI::Palette(const char* name) const {
  return As<toolkit::CColorPaletteUI>(Find(name), "ColorPalette");
}

void CLightControlUI::Enable(const char* name, bool on) {
  if (toolkit::CControlUI* control = Find(name)) control->SetEnabled(on);
}

void CLightControlUI::Show(const char* name, bool on) {
  if (toolkit::CControlUI* control = Find(name)) control->SetVisible(on);
}

void CLightControlUI::SelectTab(const char* name, int index) {
  if (auto* tab = As<toolkit::CTabLayoutUI>(Find(name), "TabLayout")) {
    std::ignore = tab->SelectItem(index, false);  // a missing page leaves the shown one
  }
}

void CLightControlUI::SetDirectionTexts(const char* left, const char* right) {
  // Both texts are wrapped as "%[key]", the same form the key panel uses for combo text keys.
  if (toolkit::CControlUI* check = Find(kLeftCheck)) check->SetText(std::string("%[") + left + "]");
  if (toolkit::CControlUI* check = Find(kRightCheck)) {
    check->SetText(std::string("%[") + right + "]");
  }
}

// ----- Device hand-over -----

void CLightControlUI::InitLightModes(const std::vector<std::string>& names,
                                     const std::vector<bool>& visible, int maxBrightness,
                                     int maxSpeed) {
  // Each item takes the name as text with resource text on, and as its user data. An item is
  // visible only when visible holds true at its index, so a shorter list hides the rest.
  if (toolkit::CComboUI* combo = Combo(kModeCombo)) {
    combo->RemoveAll();
    for (size_t i = 0; i < names.size(); ++i) {
      auto* item = new toolkit::CListLabelElementUI();
      item->SetFixedHeight(kModeItemHeight);
      item->SetResourceText(true);
      item->SetText(names[i]);
      item->SetUserData(names[i]);
      item->SetVisible(i < visible.size() && visible[i]);
      combo->Add(item);
    }
  }
  if (toolkit::CProgressUI* slider = Slider(kBrightnessSlider)) slider->SetMaxValue(maxBrightness);
  if (toolkit::CProgressUI* slider = Slider(kSpeedSlider)) slider->SetMaxValue(maxSpeed);
}

// SetMode runs first and applies the layout for that mode. A nonzero direction selects the left
// check.
void CLightControlUI::ShowLightInfo(uint32_t word0, uint32_t word1, uint32_t word2) {
  const LightWords light = UnpackLightWords(word0, word1, word2);
  SetMode(light.mode);
  SetBrightness(light.brightness);
  SetSpeed(light.speed);
  SetColour(light.red, light.green, light.blue);
  SetMultiColour(light.multiColour != 0);
  SetSecondaryMode(light.secondaryMode);
  SetDirection(light.direction != 0);
}

void CLightControlUI::SetColour(uint8_t red, uint8_t green, uint8_t blue) {
  SetColourText(Component::Red, std::to_string(red));
  SetColourText(Component::Green, std::to_string(green));
  SetColourText(Component::Blue, std::to_string(blue));
  SetPaletteColour(ArgbOf(red, green, blue));
}

bool CLightControlUI::GetColour(uint8_t& red, uint8_t& green, uint8_t& blue) const {
  // All three edits are required; on false the outputs are left unchanged.
  toolkit::CControlUI* edits[3] = {Find(kColourEdits[0]), Find(kColourEdits[1]),
                                   Find(kColourEdits[2])};
  if (edits[0] == nullptr || edits[1] == nullptr || edits[2] == nullptr) return false;
  red = static_cast<uint8_t>(ColourEditValue(edits[0]->GetText()));
  green = static_cast<uint8_t>(ColourEditValue(edits[1]->GetText()));
  blue = static_cast<uint8_t>(ColourEditValue(edits[2]->GetText()));
  return true;
}

// ----- Fields -----

void CLightControlUI::SetMode(int index) {
  // The layout is applied with the stored kind_ even when the combo is missing.
  if (toolkit::CComboUI* combo = Combo(kModeCombo))
    std::ignore = combo->SelectItem(index, false, false);
  ApplyModeLayout(kind_, index);
}

int CLightControlUI::GetMode() {
  toolkit::CComboUI* combo = Combo(kModeCombo);
  return combo != nullptr ? combo->GetCurSel() : -1;
}

void CLightControlUI::SetCustomMode(int index) {
  if (toolkit::CComboUI* combo = Combo(kCustomCombo))
    std::ignore = combo->SelectItem(index, false, false);
}

int CLightControlUI::GetCustomMode() {
  toolkit::CComboUI* combo = Combo(kCustomCombo);
  return combo != nullptr ? combo->GetCurSel() : -1;
}

void CLightControlUI::ShowCustomKeyBrush(bool bright) {
  if (toolkit::COptionUI* option = Option(kCustomBrightOption)) option->Selected(bright, false);
  if (toolkit::COptionUI* option = Option(kCustomOffOption)) option->Selected(!bright, false);
}

void CLightControlUI::SetSecondaryMode(int index) {
  if (toolkit::CComboUI* combo = Combo(kSecondaryCombo))
    std::ignore = combo->SelectItem(index, false, false);
}

int CLightControlUI::GetSecondaryMode() {
  toolkit::CComboUI* combo = Combo(kSecondaryCombo);
  return combo != nullptr ? combo->GetCurSel() : -1;
}

void CLightControlUI::SetBrightness(int value) {
  if (toolkit::CProgressUI* slider = Slider(kBrightnessSlider)) slider->SetValue(value);
}

int CLightControlUI::GetBrightness() {
  toolkit::CProgressUI* slider = Slider(kBrightnessSlider);
  return slider != nullptr ? slider->GetValue() : 0;
}

void CLightControlUI::SetSpeed(int value) {
  if (toolkit::CProgressUI* slider = Slider(kSpeedSlider)) slider->SetValue(value);
}

int CLightControlUI::GetSpeed() {
  toolkit::CProgressUI* slider = Slider(kSpeedSlider);
  return slider != nullptr ? slider->GetValue() : 0;
}

void CLightControlUI::SetColourText(Component component, const std::string& text) {
  if (toolkit::CControlUI* edit = Find(kColourEdits[static_cast<int>(component)]))
    edit->SetText(text);
}

std::string CLightControlUI::GetColourText(Component component) {
  toolkit::CControlUI* edit = Find(kColourEdits[static_cast<int>(component)]);
  return edit != nullptr ? edit->GetText() : std::string();
}

void CLightControlUI::SetPaletteColour(uint32_t argb) {
  if (toolkit::CColorPaletteUI* palette = Palette(kPalette)) palette->SetSelectColor(argb);
  SetColourDisplay(argb);
}

uint32_t CLightControlUI::GetPaletteColour() {
  toolkit::CColorPaletteUI* palette = Palette(kPalette);
  // kNoColour when the palette is not found.
  return palette != nullptr ? palette->GetSelectColor() : kNoColour;
}

void CLightControlUI::SetColourDisplay(uint32_t argb) {
  if (toolkit::CControlUI* display = Find(kColourDisplay)) display->SetBkColor(argb);
}

uint32_t CLightControlUI::GetOptionColour(int index) {
  toolkit::CControlUI* option = Find(kOptionPrefix + std::to_string(index));
  // 0 when no option with that index exists.
  return option != nullptr ? option->GetBkColor() : 0;
}

void CLightControlUI::SetMultiColour(bool on) {
  if (toolkit::COptionUI* check = Option(kMultiColourCheck)) check->Selected(on, false);
}

bool CLightControlUI::GetMultiColour() {
  toolkit::COptionUI* check = Option(kMultiColourCheck);
  return check != nullptr && check->IsSelected();
}

bool CLightControlUI::IsMultiColourOffered() {
  toolkit::COptionUI* check = Option(kMultiColourCheck);
  // Offered means enabled, as set by the multiColour group of the current mode rule.
  return check != nullptr && check->IsEnabled();
}

void CLightControlUI::SetDirection(bool left) {
  if (toolkit::COptionUI* check = Option(kLeftCheck)) check->Selected(left, false);
  if (toolkit::COptionUI* check = Option(kRightCheck)) check->Selected(!left, false);
}

// The same-mode control can only show on a multi-device panel.
void CLightControlUI::ShowSameMode(bool shown) { Show(kSameMode, multiDevice_ && shown); }

void CLightControlUI::SetMultiDevice(bool several) {
  // Reapplies the current mode's layout, since its sameMode rule depends on multiDevice_.
  multiDevice_ = several;
  ApplyModeLayout(kind_, GetMode());
}

// ----- Layout rules -----

void CLightControlUI::ApplyModeLayout(int kind, int mode) {
  // An unknown kind changes nothing. The first step runs before the rule, so the rule's enables
  // and shows override it. The Keyboard step resets the groups the rule may later turn on.
  const std::optional<KindLayout> layout = KindLayoutOf(kind);
  if (!layout) return;
  switch (layout->firstStep) {
    case FirstStep::Keyboard:
      Show("lightcustom_layout", false);
      ShowSameMode(false);
      Enable("deng_fx_layout", true);
      Show("deng_speed_layout", true);
      Show("light_combo_ZZCCmodeSelectLayout", false);
      Enable("light_color_layout", true);
      SetDirectionTexts("light_set_right_to_left_text", "light_set_left_to_right_text");
      Show("light_combo_AudiomodeSelectLayout", false);
      SelectTab("light_color_tablayout", 0);
      break;
    case FirstStep::Other:
      ShowSameMode(false);
      Enable("deng_fx_layout", true);
      break;
    case FirstStep::None:
      break;
  }
  const ModeLayoutRule& rule = RuleFor(*layout, mode);
  Enable("lighteffect_layout", true);
  // Keep leaves a group's enabled state as the first step or an earlier mode left it.
  const auto set = [this](GroupState state, const char* name) {
    if (state != GroupState::Keep) Enable(name, state == GroupState::On);
  };
  set(rule.multiColour, kMultiColourCheck);
  set(rule.colour, "deng_color_layout");
  set(rule.palette, "colorpallet_layout");
  set(rule.fx, "deng_fx_layout");
  set(rule.brightness, "deng_light_layout");
  set(rule.speed, "deng_speed_layout");
  set(rule.lightColour, "light_color_layout");
  // These flags only show or turn things on; hiding comes from the first step. A null leftText
  // keeps the current direction texts.
  if (rule.sameMode) ShowSameMode(true);
  if (rule.hideSpeed) Show("deng_speed_layout", false);
  if (rule.showSecondary) Show("light_combo_ZZCCmodeSelectLayout", true);
  if (rule.showCustom) Show("lightcustom_layout", true);
  if (rule.showAudio) {
    Show("light_combo_AudiomodeSelectLayout", true);
    SelectTab("light_color_tablayout", 1);
  }
  if (rule.leftText != nullptr) SetDirectionTexts(rule.leftText, rule.rightText);
}

// ----- Audio lighting -----

void CLightControlUI::ShowAudioColour(uint32_t argb) {
  // There are no null checks here, so callers must first confirm the audio edits, palette and
  // display exist, as SetAudioLightInfo does.
  for (const Component component : {Component::Red, Component::Green, Component::Blue}) {
    Find(kAudioColourEdits[static_cast<int>(component)])
        ->SetText(std::to_string(ComponentOf(argb, component)));
  }
  Palette(kAudioPalette)->SetSelectColor(argb);
  Find(kAudioColourDisplay)->SetBkColor(argb);
}

void CLightControlUI::ShowAudioLight(const profiles::AudioLightRecord& record) {
  // A panel without its audio controls has logged which one is missing.
  std::ignore = SetAudioLightInfo(record);
}

// Every control is checked before any is changed, so a missing one leaves the panel untouched.
bool CLightControlUI::SetAudioLightInfo(const profiles::AudioLightRecord& record) {
  toolkit::CComboUI* style = Combo(kAudioCombo);
  toolkit::COptionUI* background = Option(kAudioBackgroundCheck);
  toolkit::COptionUI* foreground = Option(kAudioForegroundCheck);
  toolkit::COptionUI* multiColour = Option(kAudioMultiColourCheck);
  toolkit::CControlUI* colourLayout = Find(kAudioColourLayout);
  toolkit::CControlUI* paletteLayout = Find(kAudioPaletteLayout);
  if (style == nullptr || background == nullptr || foreground == nullptr ||
      multiColour == nullptr || colourLayout == nullptr || paletteLayout == nullptr ||
      Palette(kAudioPalette) == nullptr || Find(kAudioColourDisplay) == nullptr ||
      Find(kAudioColourEdits[0]) == nullptr || Find(kAudioColourEdits[1]) == nullptr ||
      Find(kAudioColourEdits[2]) == nullptr) {
    platform::DebugOutput(" SetAudioLightInfo control is NULL");
    return false;
  }
  std::ignore = style->SelectItem(record.audioMode, false, false);
  uint32_t shown = 0;
  // colorType 1 shows the foreground colour and enables the multicolour check. Any other value
  // shows the background colour and disables that check without changing its selection.
  if (record.colorType == 1) {
    shown = ArgbOf(record.fgRed, record.fgGreen, record.fgBlue);
    background->Selected(false, false);
    foreground->Selected(true, false);
    multiColour->SetEnabled(true);
    multiColour->Selected(record.sevenColor != 0, false);
  } else {
    shown = ArgbOf(record.bkRed, record.bkGreen, record.bkBlue);
    background->Selected(true, false);
    foreground->Selected(false, false);
    multiColour->SetEnabled(false);
  }
  ShowAudioColour(shown);
  // The colourless style disables both colour groups; any other style enables them.
  const bool takesColour = record.audioMode != kColourlessAudioStyle;
  colourLayout->SetEnabled(takesColour);
  paletteLayout->SetEnabled(takesColour);
  return true;
}

// Reads the colour from the display's background. With takeColour false, every colour field is
// left as it was.
bool CLightControlUI::GetAudioLightInfo(bool takeColour, profiles::AudioLightRecord& record) {
  toolkit::CComboUI* style = Combo(kAudioCombo);
  toolkit::COptionUI* background = Option(kAudioBackgroundCheck);
  toolkit::COptionUI* multiColour = Option(kAudioMultiColourCheck);
  toolkit::CControlUI* display = Find(kAudioColourDisplay);
  if (style == nullptr || background == nullptr || multiColour == nullptr || display == nullptr) {
    platform::DebugOutput("GetAudioLightInfo control is NULL");
    return false;
  }
  record.sevenColor = multiColour->IsSelected() ? 1 : 0;
  // A selected background check gives 0; otherwise 1, the foreground.
  record.colorType = background->IsSelected() ? 0 : 1;
  if (takeColour) {
    const uint32_t colour = display->GetBkColor();
    const uint8_t red = ComponentOf(colour, Component::Red);
    const uint8_t green = ComponentOf(colour, Component::Green);
    const uint8_t blue = ComponentOf(colour, Component::Blue);
    if (record.colorType == 0) {
      record.bkRed = red, record.bkGreen = green, record.bkBlue = blue;
    } else {
      record.fgRed = red, record.fgGreen = green, record.fgBlue = blue;
    }
  }
  // With no selection, mode 0 is stored.
  record.audioMode = static_cast<uint8_t>(std::max(style->GetCurSel(), 0));
  return true;
}

uint32_t CLightControlUI::GetAudioOptionColour(int index) {
  // Logs the option name and a tag before the lookup. Returns 0 when there is no such option.
  const std::string name = kAudioOptionPrefix + std::to_string(index);
  platform::DebugOutput(name);
  platform::DebugOutput("GetLightAudioColor");
  toolkit::CControlUI* option = Find(name);
  return option != nullptr ? option->GetBkColor() : 0;
}

uint32_t CLightControlUI::GetAudioPaletteColour() {
  toolkit::CColorPaletteUI* palette = Palette(kAudioPalette);
  return palette != nullptr ? palette->GetSelectColor() : kNoColour;
}

bool CLightControlUI::GetAudioColourText(Component component, std::string& text) {
  // On false the text is left unchanged.
  toolkit::CControlUI* edit = Find(kAudioColourEdits[static_cast<int>(component)]);
  if (edit == nullptr) {
    platform::DebugOutput("GetLightAudioColor control is NULL");
    return false;
  }
  text = edit->GetText();
  return true;
}

}  // namespace velmora::panels
