// The mouse's page: its picture and tabs, the DPI stage and report-rate controls, the pointer
// controls and the key information list.
#include <algorithm>
#include <string>

#include "devices/keys/key_vocabulary.h"
#include "devices/mouse/mouse_device.h"

namespace velmora::devices {
namespace {

// The settings layout holds the key picture (searched for kKeyPicture and kLogo) and the tab
// pages; the option controls under kOptionLayout are named kOptionPrefix plus a tab number.
constexpr const char* kSettingsLayout = "mouse_device_seting_layout";
constexpr const char* kOptionLayout = "mouse_option_layout";
constexpr const char* kOptionPrefix = "mouse_device_seting_option_";
constexpr const char* kKeyPicture = "mouse_device_key_light";
constexpr const char* kLogo = "mouse_logo";
constexpr const char* kKeyInfoList = "device_setkeyinfo_list";
// The active stage's slider gets kActiveThumb and every other slider gets kThumb; SelectStage and
// ShowStageValue both keep this rule.
constexpr const char* kActiveThumb = "common/slider_thumb_active.png";
constexpr const char* kThumb = "common/slider_thumb.png";

// Stage indices run from 0 to kMouseStageCount - 1, and the stage controls carry the same index as
// a name suffix.
bool InStageRange(int n) { return n >= 0 && n < kMouseStageCount; }

// The text key of the function a key assignment carries; nullptr for none of the eleven.
const char* FunctionTextKey(const profiles::KeyAssignment& code) {
  // The type, first and second parts must all match; entries are tried in table order and the
  // first full match wins.
  for (const MouseButtonFunction& function : kMouseButtonFunctions) {
    if (function.code[0] == code.type && function.code[1] == code.first &&
        function.code[2] == code.second) {
      return function.textKey;
    }
  }
  return nullptr;
}

}  // namespace

// Every named-child lookup goes through here, so while no page is attached each lookup yields
// nullptr and the callers skip their controls.
PageControl* COrvaneMouseDevice::PageChild(const std::string& name) const {
  return page_ != nullptr ? FindChildByName(*page_, name) : nullptr;
}

// Builds names such as "DPI_slider_" + "2" = "DPI_slider_2". n is not range-checked here, so an
// index with no control just finds nothing.
PageControl* COrvaneMouseDevice::IndexedChild(const char* prefix, int n) const {
  return PageChild(std::string(prefix) + std::to_string(n));
}

// Without a language table the key itself comes back, so the page shows keys such as "close_text"
// instead of empty text.
std::string COrvaneMouseDevice::LanguageText(const std::string& key) const {
  return languageTexts_ != nullptr ? languageTexts_->Text(key) : key;
}

// ----- Building the page -----

void COrvaneMouseDevice::BindPageControls() { BuildPage(); }

void COrvaneMouseDevice::BuildPage() {
  if (page_ == nullptr) {
    // Without a page the base empties the buttons and the counts.
    COrvaneUSBDevice::BindPageControls();
    return;
  }
  // If the layout or the picture is missing, the key buttons stay unbound and logo_ keeps whatever
  // it held before; the first tab is opened either way.
  PageControl* layout = PageChild(kSettingsLayout);
  PageControl* picture = layout != nullptr ? FindChildByName(*layout, kKeyPicture) : nullptr;
  if (picture != nullptr) {
    BindKeyButtons(*picture);
    logo_ = FindChildByName(*picture, kLogo);
  }
  ShowMouseTab(0);
}

void COrvaneMouseDevice::ShowMouseTab(int n) {
  PageControl* layout = PageChild(kSettingsLayout);
  if (layout == nullptr) return;
  // A tab the layout cannot select falls back to the first tab, and n is reset so the option
  // checks match what is shown. For example, a rejected n = 7 checks
  // "mouse_device_seting_option_0".
  if (!layout->SelectTabPage(n)) {
    n = 0;
    std::ignore = layout->SelectTabPage(0);
  }
  PageControl* options = PageChild(kOptionLayout);
  if (options == nullptr) return;
  for (PageControl* option : options->GetChildren()) {
    // Children whose names lack the prefix and an index give a negative index and keep their check
    // state.
    const int index = ParseIndexedName(option->GetName(), kOptionPrefix);
    if (index >= 0) option->SetCheck(index == n);
  }
}

void COrvaneMouseDevice::SetFunctionSwitch(int state) {
  COrvaneUSBDevice::SetFunctionSwitch(state);
  // The tip control is hidden after the base has applied the switch, whatever the state.
  if (PageControl* tip = PageChild("device_tishi_info")) tip->SetVisible(false);
}

// ----- Filling the page -----

void COrvaneMouseDevice::RefreshPage() {
  // This is read before TakeLightFromDocument applies the document's settings, so it compares the
  // document's mode with the mode in effect until now.
  const bool modeChanged = profile_.GetLightInfo().selectItem != GetLightState().mode;
  TakeLightFromDocument();
  if (modeChanged) ClearKeyEffects();
  SetLightList(profile_.GetLightList());
  profile_.LoadLightConfig(profile_.GetConfigPath());
  SetLightEffects(profile_.GetLightEffects());
  // The zone colours are read from the document before the frame lock is taken.
  const std::vector<profiles::CustomLightColor> zones = profile_.GetZoneColors(GetLedCount());
  // Restarting the player, composing the per-LED layer, replacing zoneColors_ and painting all
  // happen under frameLock_ as one step.
  platform::CriticalSectionLock lock(frameLock_);
  player_.Restart();
  // The per-LED entries are drawn once over the frame the list was loaded onto; the zone
  // colours go over everything.
  ComposePerLedLayer();
  zoneColors_ = zones;
  OverlayZoneColors();
  PaintLightButtons();
}

void COrvaneMouseDevice::ShowProfile() {
  LoadMacroConfig();
  RefreshKeyInfo();
  // The lighting panel is optional. Without it, only the stages, key info and report rate are
  // shown.
  if (lightingPanel_ != nullptr) {
    const profiles::LightInfoRecord record = profile_.GetLightInfo();
    lightingPanel_->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
    lightingPanel_->SetColour(record.red, record.green, record.blue);
  }
  // The loop stops at the shorter of kMouseStageCount and stages_. With fewer stored stages, the
  // remaining rows keep what they showed. A stage's slider position is held in dpiX.
  for (int n = 0; n < kMouseStageCount && static_cast<size_t>(n) < stages_.size(); ++n) {
    const profiles::DPIStageRecord& stage = stages_[n];
    SetStageEnabled(n, stage.enabled != 0);
    ShowStageValue(n, stage.dpiX);
    // Alpha 0xFF makes the stage colour opaque.
    SetStageColor(n, MakeArgb(0xFF, stage.red, stage.green, stage.blue));
  }
  // Selection runs after every stage is drawn, and the locks come after it because they depend on
  // activeStage_.
  SelectStage(activeStage_.load());
  UpdateEnableLocks();
  ShowReportRate(GetReportRate());
}

std::string COrvaneMouseDevice::KeyDisplayName(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= keys_.size()) return {};
  const profiles::KeyAssignEntry& entry = keys_[static_cast<size_t>(index)];
  // A nonzero factory type names the key by its factory function, otherwise by its current one. A
  // key that matches nothing is shown as "key_3" for index 3.
  const char* nameKey = FunctionTextKey(entry.factory.type != 0 ? entry.factory : entry.current);
  return nameKey != nullptr ? LanguageText(nameKey) : "key_" + std::to_string(index);
}

void COrvaneMouseDevice::RefreshKeyInfo() {
  std::vector<std::vector<std::string>> rows;
  // The rows stop at the shorter of keys_ and GetKeyCount(). For example, 8 entries with a key
  // count of 6 give 6 rows.
  for (size_t i = 0; i < keys_.size() && static_cast<int>(i) < GetKeyCount(); ++i) {
    const profiles::KeyAssignEntry& entry = keys_[i];
    std::string name = KeyDisplayName(static_cast<int>(i));
    std::string assignment;
    // keyLabels_ can label any assignment, using macroNames_ as well. Without it, only assignments
    // found in kMouseButtonFunctions get a label.
    if (keyLabels_ != nullptr) {
      assignment = AssignmentLabel(*keyLabels_, languageTexts_, entry.current, macroNames_);
    } else if (const char* key = FunctionTextKey(entry.current)) {
      assignment = LanguageText(key);
    }
    // An assignment that got no label is shown as the "close_text" text.
    if (assignment.empty()) assignment = LanguageText("close_text");
    if (PageControl* button = GetKeyButton(static_cast<int>(i))) {
      button->SetToolTip(name + ": " + assignment);
    }
    // The strings are moved only after the tooltip has been built from them.
    rows.push_back({std::move(name), std::move(assignment)});
  }
  if (PageControl* list = PageChild(kKeyInfoList)) list->SetListRows(rows);
  if (logo_ != nullptr) {
    const uint8_t mode = GetLightState().mode;
    const std::string modeName =
        mode < lightModes_.size() ? LanguageText(lightModes_[mode].name) : std::to_string(mode);
    logo_->SetToolTip(LanguageText("Light_Set") + "\n" + LanguageText("Overall_Light_Set") + ": " +
                      modeName);
  }
}

// ----- DPI stage controls -----

void COrvaneMouseDevice::SelectStage(int n) {
  // An out-of-range n is ignored entirely: neither activeStage_ nor the document changes.
  if (!InStageRange(n)) return;
  activeStage_ = n;
  // The document is updated too, so the next save keeps the selection.
  profile_.SetActiveStage(static_cast<uint32_t>(n));
  for (int k = 0; k < kMouseStageCount; ++k) {
    if (PageControl* check = IndexedChild("DPI_select_check_", k)) check->SetCheck(k == n);
    if (PageControl* slider = IndexedChild("DPI_slider_", k)) {
      slider->SetAttribute("thumbimage", k == n ? kActiveThumb : kThumb);
    }
  }
}

// Returns a copy, so callers cannot change stages_ through it.
std::vector<profiles::DPIStageRecord> COrvaneMouseDevice::GetStageList() const { return stages_; }

void COrvaneMouseDevice::SetStageList(const std::vector<profiles::DPIStageRecord>& list) {
  // Keeps the member and the document's stages the same list. The controls are not redrawn here.
  stages_ = list;
  profile_.SetDPIStages(stages_);
}

uint32_t COrvaneMouseDevice::GetStageColor(int n) const {
  // The colour is read from the control's background, not from stages_. It is 0 when the control
  // is missing.
  if (PageControl* option = IndexedChild("DPI_color_option_", n)) return option->GetBkColor();
  return 0;
}

void COrvaneMouseDevice::SetStageColor(int n, uint32_t argb) {
  if (PageControl* option = IndexedChild("DPI_color_option_", n)) option->SetBkColor(argb);
}

void COrvaneMouseDevice::SetStageEnabled(int n, bool enabled) {
  // Disabling a stage greys its whole row layout as well as clearing its enable check.
  if (PageControl* layout = IndexedChild("DPI_layout_", n)) layout->SetEnabled(enabled);
  if (PageControl* check = IndexedChild("DPI_enable_check_", n)) check->SetCheck(enabled);
}

bool COrvaneMouseDevice::IsStageEnabled(int n) const {
  return InStageRange(n) && static_cast<size_t>(n) < stages_.size() && stages_[n].enabled != 0;
}

void COrvaneMouseDevice::UpdateEnableLocks() {
  // This counts enabled stages over all of stages_.
  const auto enabled = std::count_if(stages_.begin(), stages_.end(),
                                     [](const profiles::DPIStageRecord& s) { return s.enabled; });
  for (int n = 0; n < kMouseStageCount; ++n) {
    PageControl* check = IndexedChild("DPI_enable_check_", n);
    if (check == nullptr) continue;
    // The active stage cannot be switched off, nor can the last enabled one; a lock is
    // released as soon as another stage is enabled again.
    const bool locked = n == activeStage_.load() || (enabled == 1 && IsStageEnabled(n));
    check->SetEnabled(!locked);
  }
}

void COrvaneMouseDevice::ShowStageValue(int n, int position) {
  if (!InStageRange(n)) return;
  // The slider and the edit both use the clamped position, so they agree. The edit shows the DPI
  // figure; for example, step 50 and base 100 show 600 at position 10.
  const int shown = ClampPosition(position);
  if (PageControl* slider = IndexedChild("DPI_slider_", n)) {
    slider->SetValue(shown);
    slider->SetAttribute("thumbimage", n == activeStage_.load() ? kActiveThumb : kThumb);
  }
  if (PageControl* edit = IndexedChild("DPI_edit_", n)) {
    edit->SetText(std::to_string(DpiForPosition(sensor_, shown)));
  }
  const bool active = n == activeStage_.load();
  if (PageControl* check = IndexedChild("DPI_enable_check_", n)) {
    // This only ever disables the active stage's check. The other checks are left as they are for
    // UpdateEnableLocks to decide.
    if (active) check->SetEnabled(false);
  }
  if (PageControl* select = IndexedChild("DPI_select_check_", n)) select->SetCheck(active);
}

int COrvaneMouseDevice::GetStagePosition(int n) const {
  // The slider's value wins over the stored one. Without a slider, the stored dpiX is used, or 0
  // when n has no stage.
  if (PageControl* slider = IndexedChild("DPI_slider_", n)) return slider->GetValue();
  return InStageRange(n) && static_cast<size_t>(n) < stages_.size() ? stages_[n].dpiX : 0;
}

int COrvaneMouseDevice::ReadStageEdit(int n) const {
  PageControl* edit = IndexedChild("DPI_edit_", n);
  // A missing edit reads as empty text, which PositionForText turns into position 0.
  return PositionForText(sensor_, edit != nullptr ? edit->GetText() : std::string());
}

// ----- Report rate -----

void COrvaneMouseDevice::ShowReportRate(int n) {
  // An out-of-range rate, such as -1 or kMouseReportRateCount, checks option 0.
  if (n < 0 || n >= kMouseReportRateCount) n = 0;
  for (int k = 0; k < kMouseReportRateCount; ++k) {
    if (PageControl* option = IndexedChild("polling_rate_option_", k)) option->SetCheck(k == n);
  }
}

// ----- Pointer and wheel controls -----

int COrvaneMouseDevice::GetPointerSpeed() const {
  PageControl* c = PageChild("pointer_speed_slider");
  // Each pointer getter reads 0 when its control is missing. The checks give 1 or 0.
  return c != nullptr ? c->GetValue() : 0;
}

int COrvaneMouseDevice::GetPointerPrecision() const {
  PageControl* c = PageChild("pointer_precision_check");
  return c != nullptr && c->IsChecked() ? 1 : 0;
}

int COrvaneMouseDevice::GetScrollByPage() const {
  PageControl* c = PageChild("scrolls_page_check");
  return c != nullptr && c->IsChecked() ? 1 : 0;
}

int COrvaneMouseDevice::GetScrollLines() const {
  PageControl* c = PageChild("scroll_speed_slider");
  return c != nullptr ? c->GetValue() : 0;
}

int COrvaneMouseDevice::GetDoubleClick() const {
  PageControl* c = PageChild("double_click_slider");
  return c != nullptr ? c->GetValue() : 0;
}

int COrvaneMouseDevice::GetDoubleClickMax() const {
  PageControl* c = PageChild("double_click_slider");
  // Returns the maximum of the same slider GetDoubleClick reads.
  return c != nullptr ? c->GetMaximum() : 0;
}

void COrvaneMouseDevice::ShowScroll(int page, int lines) {
  if (PageControl* c = PageChild("scrolls_page_check")) c->SetCheck(page != 0);
  if (PageControl* c = PageChild("scroll_speed_slider")) c->SetValue(lines);
  // The values are remembered even when the controls are missing.
  lastScrollPage_ = page;
  lastScrollLines_ = lines;
}

}  // namespace velmora::devices
