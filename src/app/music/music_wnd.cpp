/*
 * Runs the audio style window, which has four style options with name edits and three sliders with
 * value labels for the red, green and blue levels of the selected style, all editing record_.
 * InitWindow looks up the controls and sets layoutError_ when an option or a slider is missing.
 * Every step that touches those controls without a null check returns early on that error. Notify
 * routes the toolkit notifications: window init fills the controls from record_, a style selection
 * shows its levels, a slider move writes a level of the selected style, and leaving a name edit
 * stores the name. Names equal to the built-in default are shown translated and stored back
 * untranslated.
 */
#include "app/music/music_wnd.h"

#include "app/windows/window_dpi.h"
#include "platform/debug_output.h"
#include "platform/text_case.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

constexpr const char* kOptionPrefix = "audio_select_tab";
constexpr const char* kNamePrefix = "audio_edit_name";
constexpr std::array<const char*, 3> kSliderNames = {"audio_r_slider", "audio_g_slider",
                                                     "audio_b_slider"};
constexpr std::array<const char*, 3> kValueLabelNames = {"audio_r_value", "audio_g_value",
                                                         "audio_b_value"};

// Maps a component index to its level: 0 is red, 1 is green and any other value is blue. Returning
// a reference lets callers both read and write the level.
uint8_t& LevelOf(profiles::AudioStyleLevels& levels, int component) {
  return component == 0 ? levels.red : component == 1 ? levels.green : levels.blue;
}

// The k (1-4) of a control named prefix + k, compared without regard to case; 0 otherwise.
int NumberAfter(const std::string& name, const char* prefix) {
  const std::string_view start(prefix);
  // The name must be exactly one character longer than the prefix. For example, "audio_edit_name3"
  // gives 3, while "audio_edit_name12" gives 0.
  if (name.size() != start.size() + 1) return 0;
  if (!platform::EqualsIgnoringCase(std::string_view(name).substr(0, start.size()), start))
    return 0;
  const char digit = name.back();
  return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

// Gives the built-in default name of a style in the current language, looked up by its key in
// kMusicStyleNameKeys. The style must be 0 to 3, since it indexes both arrays.
std::string TranslatedDefault(int style) {
  const std::string text =
      toolkit::CResourceManager::GetInstance().GetText(kMusicStyleNameKeys[style]);
  // A language without the text answers the key itself.
  if (text.empty() || text == kMusicStyleNameKeys[style]) return kDefaultStyleNames[style];
  return text;
}

}  // namespace

// A stored name equal to the built-in default is shown translated; any other stored name is shown
// as it is.
std::string ShownStyleName(const std::string& stored, int style) {
  return stored == kDefaultStyleNames[style] ? TranslatedDefault(style) : stored;
}

// Reverses ShownStyleName: an empty text or the translated default is stored as the untranslated
// default, so a default name follows later language changes. Text typed to match the translated
// default exactly is also stored as the default.
std::string StoredStyleName(const std::string& shown, int style) {
  if (shown.empty() || shown == TranslatedDefault(style)) return kDefaultStyleNames[style];
  return shown;
}

// Only a missing option or slider counts as a layout error. Name edits, value labels and the close
// button may be missing and are null-checked where they are used.
void MusicWnd::InitWindow() {
  closeButton_ = m_pm_.FindControl("closebtn");
  for (int k = 0; k < profiles::kAudioStyleCount; ++k) {
    const std::string suffix = std::to_string(k + 1);
    toolkit::CControlUI* option = m_pm_.FindControl(kOptionPrefix + suffix);
    options_[k] = option != nullptr
                      ? static_cast<toolkit::COptionUI*>(option->GetInterface("Option"))
                      : nullptr;
    nameEdits_[k] = m_pm_.FindControl(kNamePrefix + suffix);
    if (options_[k] == nullptr) layoutError_ = kMusicControlMissing;
  }
  for (size_t c = 0; c < kSliderNames.size(); ++c) {
    toolkit::CControlUI* slider = m_pm_.FindControl(kSliderNames[c]);
    sliders_[c] = slider != nullptr
                      ? static_cast<toolkit::CProgressUI*>(slider->GetInterface("Progress"))
                      : nullptr;
    valueLabels_[c] = m_pm_.FindControl(kValueLabelNames[c]);
    if (sliders_[c] == nullptr) layoutError_ = kMusicControlMissing;
  }
  // The log call comes after both loops, so a layout missing several controls still logs a single
  // message.
  if (!layoutError_.empty()) platform::DebugOutput(layoutError_);
}

void MusicWnd::OnWindowInit() {
  // The loops below dereference every slider and option without a check, and only an empty
  // layoutError_ guarantees that they are non-null.
  if (!layoutError_.empty()) return;
  for (toolkit::CProgressUI* slider : sliders_) {
    slider->SetMinValue(0);
    slider->SetMaxValue(profiles::kMaxAudioStyleLevel);
  }
  // A style of 4 or more selects no option and shows no levels; the slider handler then falls back
  // to style 0.
  if (record_.style < profiles::kAudioStyleCount) {
    // Selecting raises "selectchanged", which shows the style's levels.
    options_[record_.style]->Selected(true);
    ShowStyleLevels(record_.style);
  }
  ShowNames();
}

void MusicWnd::ShowNames() {
  for (int k = 0; k < profiles::kAudioStyleCount; ++k) {
    if (nameEdits_[k] != nullptr) nameEdits_[k]->SetText(ShownStyleName(record_.names[k], k));
  }
}

void MusicWnd::ShowStyleLevels(int style) {
  // The style indexes record_.levels without a check, so callers pass only 0 to 3: OnWindowInit
  // after its range check, and OnStyleSelected with a value from NumberAfter.
  if (!layoutError_.empty()) return;
  profiles::AudioStyleLevels& levels = record_.levels[style];
  for (int c = 0; c < 3; ++c) {
    sliders_[c]->SetValue(LevelOf(levels, c));
    if (valueLabels_[c] != nullptr) valueLabels_[c]->SetText(std::to_string(LevelOf(levels, c)));
  }
}

void MusicWnd::OnStyleSelected(int style) {
  record_.style = static_cast<uint8_t>(style);
  ShowStyleLevels(style);
}

void MusicWnd::OnSliderMoved(int component, int value) {
  if (!layoutError_.empty()) return;
  // When no option is found selected, style stays 0, so a slider move edits the first style's
  // levels.
  int style = 0;
  for (int k = 0; k < profiles::kAudioStyleCount; ++k) {
    if (options_[k]->IsSelected()) {
      style = k;
      break;
    }
  }
  // The value is narrowed to 8 bits for both the record and the label, so the label shows exactly
  // what was stored.
  LevelOf(record_.levels[style], component) = static_cast<uint8_t>(value);
  if (valueLabels_[component] != nullptr)
    valueLabels_[component]->SetText(std::to_string(static_cast<uint8_t>(value)));
}

void MusicWnd::OnNameLeft(int style, toolkit::CControlUI& edit) {
  std::string text = edit.GetText();
  // An emptied edit is refilled with the translated default so the field never stays blank.
  // StoredStyleName then stores that text as the untranslated default.
  if (text.empty()) {
    text = TranslatedDefault(style);
    edit.SetText(text);
  }
  record_.names[style] = StoredStyleName(text, style);
}

void MusicWnd::Notify(toolkit::TNotifyUI& msg) {
  toolkit::CControlUI* sender = msg.pSender;
  // A notification without a sender gets an empty name, which matches no prefix and no button
  // name.
  const std::string name = sender != nullptr ? sender->GetName() : std::string();
  if (msg.sType == toolkit::kNotifyKillFocus) {
    // Only edits named audio_edit_name1 to audio_edit_name4 store a name; k is 1-based and the
    // style index is k - 1.
    if (const int k = NumberAfter(name, kNamePrefix); k != 0) OnNameLeft(k - 1, *sender);
  } else if (msg.sType == toolkit::kNotifyWindowInit) {
    OnWindowInit();
  } else if (msg.sType == toolkit::kNotifySelectChanged) {
    const int k = NumberAfter(name, kOptionPrefix);
    // Acts only when the sending option is now selected, so a notification from an option that is
    // not selected changes nothing.
    if (k != 0 && options_[k - 1] != nullptr && options_[k - 1]->IsSelected())
      OnStyleSelected(k - 1);
  } else if (msg.sType == toolkit::kNotifyValueChanged) {
    for (int c = 0; c < 3; ++c) {
      // The slider's current value is read back from the control rather than taken from the
      // message.
      if (sender != nullptr && sender == sliders_[c]) OnSliderMoved(c, sliders_[c]->GetValue());
    }
  } else if (msg.sType == toolkit::kNotifyClick) {
    // The close button closes with code 0 and okbtn with code 1; only after 1 does the caller take
    // record_ back.
    if (sender != nullptr && sender == closeButton_) {
      Close(0);
      return;
    }
    if (name == "okbtn") {
      Close(1);
      return;
    }
    // maxbtn maps to SC_MAXIMIZE and restorebtn to SC_RESTORE.
    if (name == "maxbtn" || name == "restorebtn") {
      SendMessage(toolkit::WM_SYSCOMMAND,
                  name == "maxbtn" ? toolkit::SC_MAXIMIZE : toolkit::SC_RESTORE, 0);
      return;
    }
  }
  // Every notification that did not close or resize the window above still reaches the base class,
  // including the kinds handled here.
  WindowImplBase::Notify(msg);
}

toolkit::UiLResult MusicWnd::OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                          bool& handled) {
  return sysCommand_.Handle(*this, wParam, lParam, handled);
}

toolkit::UiLResult MusicWnd::HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                                 toolkit::UiLParam lParam, bool& handled) {
  // handled stays false even for WM_DPICHANGED, so the base class still processes the message
  // after dpi_ is updated.
  handled = false;
  if (msg == toolkit::WM_DPICHANGED) dpi_ = ApplyDpiChange(*this, wParam, lParam);
  return 0;
}

bool MusicWnd::Open(toolkit::Host& host, toolkit::CWindowWnd* owner) {
  return Create(host, owner, "  ", toolkit::kWindowToolWindow, 0, 0, kMusicWndWidth,
                kMusicWndHeight);
}

void MusicWnd::SetAudioStyleDpi(int dpi) {
  // Nothing is rescaled or resized when the requested DPI equals the current one.
  if (dpi == dpi_) return;
  dpi_ = SupportedDpiOr96(dpi, kMusicWndDpiError);
  m_pm_.SetDPI(dpi_);
  const toolkit::UiSize size = m_pm_.GetInitSize();
  // Uses the layout's initial size at the new DPI; a size with a zero or negative side leaves the
  // window as it is.
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
}

}  // namespace velmora::app
