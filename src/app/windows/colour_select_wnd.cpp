/*
 * Runs the colour picker as a modal window. OpenColourPicker creates it, sets its DPI, start
 * colour and multi-colour switch, and runs it. It reads the chosen colour only when the window
 * closes with kPickerChosen. InitWindow finds the controls, loads the remembered slots with the
 * skin's own colours as fallback, and paints them. The palette, the three R/G/B edits and the
 * slots all feed TakeColour, which keeps chosen_, the preview, the palette and the edits in step.
 * A new colour also fills the selected collected slot. remembered_ is written to the user file at
 * once on a slot choice, or through a short timer for palette and edit changes.
 */
#include "app/windows/colour_select_wnd.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "app/windows/language_changed_message.h"
#include "app/windows/window_dpi.h"
#include "platform/debug_output.h"
#include "toolkit/controls/color_palette.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/option.h"

namespace velmora::app {
namespace {

constexpr int kMaxComponent = 255;
// A palette or edit change only marks a save pending and sets this timer; the timer's handler then
// writes once.
constexpr toolkit::UiWParam kSaveTimer = 1;
constexpr uint32_t kSaveDelayMs = 400;
// Edit i shows the component at shift i: red in bits 16-23, green in 8-15, blue in 0-7 of the ARGB
// colour.
constexpr std::array<const char*, 3> kEditNames = {"color_edit_r", "color_edit_g", "color_edit_b"};
constexpr std::array<int, 3> kComponentShifts = {16, 8, 0};

toolkit::COptionUI* FindOption(toolkit::CPaintManagerUI& manager, const std::string& name) {
  toolkit::CControlUI* control = manager.FindControl(name);
  return control != nullptr ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                            : nullptr;
}

// The slot's index when control is one of slots, else -1.
template <size_t N>
int SlotOf(const std::array<toolkit::COptionUI*, N>& slots, const toolkit::CControlUI* control) {
  const auto it = std::find(slots.begin(), slots.end(), control);
  return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
}

// An edit's text as a colour component: its decimal value cut to 255; 0 for an empty text or
// one that is not a number.
int ComponentOf(const std::string& text) {
  // Any sign, space or other character makes the whole text 0, e.g. "-5" or " 7".
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  // Leading zeros are skipped; an all-zero text such as "000" gives 0.
  const size_t digits = text.find_first_not_of('0');
  if (digits == std::string::npos) return 0;
  // More than three significant digits is over 255 in any case and is cut before stoi, so a long
  // text cannot overflow it. "0300" has three digits: stoi("300") = 300, which is cut to 255.
  if (text.size() - digits > 3) return kMaxComponent;
  return std::min(std::stoi(text.substr(digits)), kMaxComponent);
}

}  // namespace

// The same paths are read in InitWindow and written by every save.
CColorSelectWnd::CColorSelectWnd(ColourOptionFiles files) : files_(std::move(files)) {}

void CColorSelectWnd::InitWindow() {
  // The slots must be found first, because SkinColours reads the skin's colours from them as the
  // fallback for the load.
  FindControls();
  // The load may create or repair the user file; how it found the file is kept in fileState_.
  const LoadedColourOptions loaded = LoadColourOptions(files_, SkinColours());
  remembered_ = loaded.info;
  fileState_ = loaded.state;
  ShowRememberedColours();
}

void CColorSelectWnd::FindControls() {
  closeButton_ = m_pm_.FindControl("closebtn");
  laterButton_ = m_pm_.FindControl("laterbtn");
  okButton_ = m_pm_.FindControl("okbtn");
  menuButton_ = m_pm_.FindControl("menubtn");
  minButton_ = m_pm_.FindControl("minbtn");
  maxButton_ = m_pm_.FindControl("maxbtn");
  restoreButton_ = m_pm_.FindControl("restorebtn");
  if (toolkit::CControlUI* palette = m_pm_.FindControl("Pallet"))
    palette_ = static_cast<toolkit::CColorPaletteUI*>(palette->GetInterface("ColorPalette"));
  preview_ = m_pm_.FindControl("color_show_btn");
  for (size_t i = 0; i < edits_.size(); ++i) {
    if (toolkit::CControlUI* edit = m_pm_.FindControl(kEditNames[i]))
      edits_[i] = static_cast<toolkit::CEditUI*>(edit->GetInterface("Edit"));
  }
  multiColourSwitch_ = FindOption(m_pm_, "7color");
  multiColourLayout_ = m_pm_.FindControl("7color_layout");
  for (int i = 0; i < kColourSlotCount; ++i) {
    presets_[static_cast<size_t>(i)] = FindOption(m_pm_, "color_option_" + std::to_string(i));
    collected_[static_cast<size_t>(i)] =
        FindOption(m_pm_, "collect_color_option_" + std::to_string(i));
  }
}

// Collects what the layout itself shows: each preset's background, each collected slot's
// background and user data, and the slots the skin selects. Missing controls keep
// ColourOptionInfo's defaults. stored stays false, so a collected slot is repainted only when a
// file held an entry for it.
ColourOptionInfo CColorSelectWnd::SkinColours() const {
  ColourOptionInfo info;
  for (size_t i = 0; i < presets_.size(); ++i) {
    if (presets_[i] != nullptr && presets_[i]->IsSelected())
      info.selectedPreset = static_cast<int>(i);
    // A skin colour without alpha, such as 0x00FF0000, is read as 0xFFFF0000, the opaque form
    // every stored colour has.
    if (presets_[i] != nullptr) info.presets[i] = presets_[i]->GetBkColor() | kOpaque;
    if (collected_[i] == nullptr) continue;
    if (collected_[i]->IsSelected()) info.selectedCollected = static_cast<int>(i);
    info.collected[i] = {.colour = collected_[i]->GetBkColor() | kOpaque,
                         .filled = collected_[i]->GetUserData() == kFilledUserData};
  }
  return info;
}

void CColorSelectWnd::ShowRememberedColours() {
  for (size_t i = 0; i < presets_.size(); ++i) {
    // Every preset is repainted from remembered_, which holds the skin's colour where no file gave
    // one.
    if (presets_[i] != nullptr) presets_[i]->SetBkColor(remembered_.presets[i]);
    toolkit::COptionUI* slot = collected_[i];
    const CollectedColour& stored = remembered_.collected[i];
    // A slot the files hold no entry for stays as the skin draws it.
    if (slot == nullptr || !stored.stored) continue;
    // Both backgrounds are set so the slot shows its colour whether it is selected or not.
    slot->SetBkColor(stored.colour);
    slot->SetSelectedBkColor(stored.colour);
    slot->SetUserData(stored.filled ? kFilledUserData : "");
    slot->SetBorderSize(0);
  }
  // The selected indexes are in 0..19 here: SlotIndexOf limits the file's values, and SkinColours
  // gives only real slot indexes.
  if (toolkit::COptionUI* preset = presets_[static_cast<size_t>(remembered_.selectedPreset)])
    preset->Selected(true, false);
  if (toolkit::COptionUI* slot = collected_[static_cast<size_t>(remembered_.selectedCollected)])
    slot->Selected(true, false);
}

void CColorSelectWnd::Notify(toolkit::TNotifyUI& msg) {
  toolkit::CControlUI* sender = msg.pSender;
  if (sender == nullptr) {
    WindowImplBase::Notify(msg);
    return;
  }
  // Only a sender with the "Option" interface is taken as a slot below.
  const auto* option = static_cast<toolkit::COptionUI*>(sender->GetInterface("Option"));
  if (msg.sType == toolkit::kNotifyClick) {
    if (sender == closeButton_ || sender == laterButton_) {
      Close(kPickerClosed);
    } else if (sender == okButton_) {
      // ShowModal returns this code to OpenColourPicker. OK without a palette gives
      // kPickerNoPalette, so no colour is read.
      Close(palette_ != nullptr ? kPickerChosen : kPickerNoPalette);
    } else if (sender == minButton_) {
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MINIMIZE, 0);
    } else if (sender == maxButton_) {
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_MAXIMIZE, 0);
    } else if (sender == restoreButton_) {
      SendMessage(toolkit::WM_SYSCOMMAND, toolkit::SC_RESTORE, 0);
    } else if (option != nullptr && option->IsSelected()) {
      // A click on the slot that is selected already: the group sends no change, yet the
      // user asks for its colour again (after moving the palette away from it).
      if (const int preset = SlotOf(presets_, sender); preset >= 0) PresetChosen(preset);
      if (const int slot = SlotOf(collected_, sender); slot >= 0) CollectedChosen(slot);
    }
    return;  // "menubtn" has no action
  }
  if (msg.sType == toolkit::kNotifySelectChanged) {
    // The multi-colour switch sets the flag and the preview image together.
    if (sender == multiColourSwitch_) {
      SetMultiColourFlag(multiColourSwitch_->IsSelected());
    } else if (option != nullptr && option->IsSelected()) {
      if (const int preset = SlotOf(presets_, sender); preset >= 0) PresetChosen(preset);
      if (const int slot = SlotOf(collected_, sender); slot >= 0) CollectedChosen(slot);
    }
    return;
  }
  // A palette change: the palette is not written back, and the selected collected slot then takes
  // the colour.
  if (msg.sType == toolkit::kNotifyColorChanged && palette_ != nullptr && sender == palette_) {
    TakeColour(palette_->GetSelectColor(), From::kPalette);
    UpdateSelectedCollected();
    return;
  }
  // A change in any edit recomposes the colour from all three. The edits keep their text, except
  // where ColourOfEdits cuts a value above 255.
  if (msg.sType == toolkit::kNotifyTextChanged &&
      std::find(edits_.begin(), edits_.end(), sender) != edits_.end()) {
    TakeColour(ColourOfEdits(), From::kEdits);
    UpdateSelectedCollected();
    return;
  }
  WindowImplBase::Notify(msg);
}

toolkit::UiLResult CColorSelectWnd::OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                                 bool& handled) {
  return sysCommand_.Handle(*this, wParam, lParam, handled);
}

toolkit::UiLResult CColorSelectWnd::OnDestroy(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                              bool& handled) {
  if (savePending_) Save();  // a colour collected just before closing is kept
  return WindowImplBase::OnDestroy(wParam, lParam, handled);
}

toolkit::UiLResult CColorSelectWnd::HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                                        toolkit::UiLParam lParam, bool& handled) {
  // handled is set only for the save timer, so DPI and language messages also reach the default
  // handling.
  handled = false;
  if (msg == toolkit::WM_TIMER && wParam == kSaveTimer) {
    // Killing the timer first makes it fire once for each SaveSoon.
    std::ignore = KillTimer(kSaveTimer);  // a timer that is gone already needs nothing
    if (savePending_) Save();
    handled = true;
  } else if (msg == toolkit::WM_DPICHANGED) {
    // As Windows defines WM_DPICHANGED, the new DPI is the low word of wParam and lParam points to
    // the suggested window rectangle.
    m_pm_.SetDPI(toolkit::LowWord(static_cast<toolkit::UiLParam>(wParam)));
    dpi_ = m_pm_.GetDPI();
    if (const auto* suggested = reinterpret_cast<const toolkit::UiRect*>(lParam))
      MoveWindow(*suggested);
    m_pm_.UpdateLayout();
  } else if (msg == kLanguageChangedMessage) {
    m_pm_.Invalidate();
    if (toolkit::CControlUI* root = m_pm_.GetRoot()) root->NeedUpdate();
    m_pm_.UpdateLayout();
  }
  return 0;
}

bool CColorSelectWnd::Open(toolkit::Host& host, toolkit::CWindowWnd* owner) {
  // Only creates the window at its fixed size; DPI, size and centring come from SetPickerDpi
  // afterwards.
  return Create(host, owner, kColourPickerTitle, toolkit::kWindowToolWindow, 0, 0,
                kColourPickerWidth, kColourPickerHeight);
}

void CColorSelectWnd::SetPickerDpi(int dpi) {
  dpi_ = SupportedDpiOr96(dpi, kColourPickerDpiError);
  m_pm_.SetDPI(dpi_);
  const toolkit::UiSize size = m_pm_.GetInitSize();
  // The client area takes the layout's initial size at the new DPI. A size that is not positive
  // leaves the window as Open created it.
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
  CenterWindow();
}

// Clears the multi-colour image, then takes the colour as if from a slot, so both the palette and
// the edits show it.
void CColorSelectWnd::SetStartColour(toolkit::UiColor colour) {
  if (preview_ != nullptr) preview_->SetBkImage("");
  TakeColour(colour, From::kSlot);
}

// Without the offer, the switch is disabled, its layout is hidden and the flag is cleared.
void CColorSelectWnd::OfferMultiColour(bool offered) {
  if (multiColourSwitch_ != nullptr) multiColourSwitch_->SetEnabled(offered);
  if (multiColourLayout_ != nullptr) multiColourLayout_->SetVisible(offered);
  if (!offered) SetMultiColourFlag(false);
}

void CColorSelectWnd::SetMultiColourFlag(bool on) {
  multiColour_ = on;
  if (multiColourSwitch_ != nullptr) multiColourSwitch_->Selected(on, false);
  // While the flag is on, the preview shows kMultiColourImage over its colour.
  if (preview_ != nullptr) preview_->SetBkImage(on ? kMultiColourImage : "");
}

toolkit::UiColor CColorSelectWnd::GetChosenColour() const {
  // The preview's background is kept equal to chosen_ by TakeColour and UpdateSelectedCollected.
  return preview_ != nullptr ? preview_->GetBkColor() : chosen_;
}

void CColorSelectWnd::TakeColour(toolkit::UiColor colour, From from) {
  // Every colour is made opaque first, e.g. 0x00123456 becomes 0xFF123456. The source is not
  // written back, so the palette keeps the point the user set and the edits keep the text being
  // typed.
  chosen_ = colour | kOpaque;
  if (preview_ != nullptr) preview_->SetBkColor(chosen_);
  if (palette_ != nullptr && from != From::kPalette) palette_->SetSelectColor(chosen_);
  if (from != From::kEdits) ShowComponents(chosen_);
}

// e.g. 0xFF1E90C8 shows R 30, G 144 and B 200.
void CColorSelectWnd::ShowComponents(toolkit::UiColor colour) {
  for (size_t i = 0; i < edits_.size(); ++i) {
    if (edits_[i] != nullptr)
      edits_[i]->SetText(std::to_string((colour >> kComponentShifts[i]) & 0xFF));
  }
}

toolkit::UiColor CColorSelectWnd::ColourOfEdits() {
  // Starts from kOpaque and ORs in each edit's component at its shift. A missing edit leaves that
  // component 0. E.g. "255", "128" and "0" give 0xFFFF8000.
  toolkit::UiColor colour = kOpaque;
  for (size_t i = 0; i < edits_.size(); ++i) {
    if (edits_[i] == nullptr) continue;
    const int component = ComponentOf(edits_[i]->GetText());
    // A value cut to 255 is written back, so an edit holding "300" then reads "255".
    if (component == kMaxComponent && edits_[i]->GetText() != "255") edits_[i]->SetText("255");
    colour |= static_cast<toolkit::UiColor>(component) << kComponentShifts[i];
  }
  return colour;
}

// A preset always gives its colour. The preview, palette and edits take it, the multi-colour flag
// is cleared, and the choice is saved at once.
void CColorSelectWnd::PresetChosen(int index) {
  remembered_.selectedPreset = index;
  TakeColour(presets_[static_cast<size_t>(index)]->GetBkColor(), From::kSlot);
  SetMultiColourFlag(false);
  Save();
}

void CColorSelectWnd::CollectedChosen(int index) {
  remembered_.selectedCollected = index;
  toolkit::COptionUI* slot = collected_[static_cast<size_t>(index)];
  // An empty collected slot gives no colour. It only becomes the slot that the next palette or
  // edit change fills through UpdateSelectedCollected.
  if (slot->GetUserData() == kFilledUserData) {
    TakeColour(slot->GetBkColor(), From::kSlot);
    SetMultiColourFlag(false);
  }
  Save();
}

void CColorSelectWnd::UpdateSelectedCollected() {
  const int index = remembered_.selectedCollected;
  toolkit::COptionUI* slot = collected_[static_cast<size_t>(index)];
  // The remembered slot is filled only while its option is still selected, and the save then waits
  // for the timer.
  if (slot != nullptr && slot->IsSelected()) {
    FillCollected(index, chosen_);
    SaveSoon();
  }
  if (preview_ != nullptr) preview_->SetBkColor(chosen_);
  // Any new colour ends the multi-colour choice, even when no slot is filled.
  SetMultiColourFlag(false);
}

void CColorSelectWnd::FillCollected(int index, toolkit::UiColor colour) {
  toolkit::COptionUI* slot = collected_[static_cast<size_t>(index)];
  slot->SetBkColor(colour);
  slot->SetSelectedBkColor(colour);
  slot->Selected(true, false);
  // User data "1" marks the slot filled, so a later click on it gives this colour back;
  // remembered_ carries it to the next save.
  slot->SetUserData(kFilledUserData);
  slot->SetBorderSize(0);
  remembered_.collected[static_cast<size_t>(index)] = {
      .colour = colour, .filled = true, .stored = true};
}

void CColorSelectWnd::Save() {
  // Pending is cleared first, so neither OnDestroy nor the timer saves again. A failed write is
  // only logged, and remembered_ stays as it is.
  savePending_ = false;
  if (!SaveColourOptions(files_.user, remembered_))
    platform::DebugOutputF("color_option_info not saved: %s", files_.user.c_str());
}

void CColorSelectWnd::SaveSoon() {
  savePending_ = true;
  // Without a window, or when the timer cannot be set, the save happens at once, so no change is
  // left pending.
  if (!IsWindow() || !SetTimer(kSaveTimer, kSaveDelayMs)) Save();
}

ColourPickerResult OpenColourPicker(toolkit::Host& host, toolkit::CWindowWnd* owner, int dpi,
                                    toolkit::UiColor startColour,
                                    const ColourPickerOptions& options) {
  // When openSlot already points at an open picker, a default result comes back and no second
  // picker is shown through that slot.
  if (options.openSlot != nullptr && *options.openSlot != nullptr) return {};
  CColorSelectWnd picker(options.files);
  if (!picker.Open(host, owner)) {
    platform::DebugOutput("PalletDialog could not be opened");
    return {};
  }
  // SetPickerDpi resizes and centres, so it needs the window Open created. The start colour comes
  // before the multi-colour flag because SetStartColour clears the image the flag may show.
  picker.SetPickerDpi(dpi);
  picker.SetStartColour(startColour);
  picker.OfferMultiColour(options.offerMultiColour);
  if (options.offerMultiColour) picker.SetMultiColourFlag(options.multiColour);
  // openSlot points at the picker only during the modal run, and it is cleared before the picker
  // is destroyed.
  if (options.openSlot != nullptr) *options.openSlot = &picker;
  ColourPickerResult result;
  result.code = picker.ShowModal();
  if (options.openSlot != nullptr) *options.openSlot = nullptr;
  // The run also ends when the program quits with the picker open: it goes with it.
  if (picker.IsWindow()) picker.DestroyWindow();
  // The colour and flag are read only for kPickerChosen; any other code leaves the result's
  // defaults.
  if (result.code == kPickerChosen) {
    result.colour = picker.GetChosenColour();
    result.multiColour = picker.IsMultiColour();
  }
  return result;
}

}  // namespace velmora::app
