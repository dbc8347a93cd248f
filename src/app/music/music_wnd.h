// MusicWnd, the audio style window: the four named styles of the music lighting, the red,
// green and blue level of the chosen one, OK and close. It edits a copy of the record; the
// caller takes it back with GetStyleRecord when the window closed with 1.
#pragma once

#include <array>
#include <string>

#include "app/windows/modal_sys_command.h"
#include "profiles/audio_style_document.h"
#include "toolkit/core/window_impl_base.h"

namespace velmora::toolkit {
class COptionUI;
class CProgressUI;
}  // namespace velmora::toolkit

namespace velmora::app {

inline constexpr const char* kMusicWndLayout = "XML/music.xml";
inline constexpr int kMusicWndWidth = 369;
inline constexpr int kMusicWndHeight = 276;
inline constexpr const char* kMusicWndDpiError = "SET_WND DPI SET ERROR";
// The error of a layout that lacks a style option or a slider.
inline constexpr const char* kMusicControlMissing = "GetAudioLightInfo control is NULL";

// The stored names a style gets back when its edit is left empty ("group one" ... "group
// four"). The edits show them in the user's language (kMusicStyleNameKeys); a name the user
// typed is kept and shown as typed.
inline constexpr std::array<const char*, profiles::kAudioStyleCount> kDefaultStyleNames = {
    "第一组", "第二组", "第三组", "第四组"};
inline constexpr std::array<const char*, profiles::kAudioStyleCount> kMusicStyleNameKeys = {
    "music_style_name_1", "music_style_name_2", "music_style_name_3", "music_style_name_4"};

// What the name edit of style k shows for a stored name, and what it stores for a shown text.
std::string ShownStyleName(const std::string& stored, int style);
std::string StoredStyleName(const std::string& shown, int style);

class MusicWnd : public toolkit::WindowImplBase {
 public:
  std::string GetSkinFile() override { return kMusicWndLayout; }
  std::string GetWindowClassName() const override { return "MusicWnd"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::UiLResult OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                  bool& handled) override;
  toolkit::UiLResult HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                         toolkit::UiLParam lParam, bool& handled) override;

  // Creates the window over owner (a pop-up tool window titled "  ", 369 x 276 at 96 DPI).
  [[nodiscard]] bool Open(toolkit::Host& host, toolkit::CWindowWnd* owner);
  void SetStyleRecord(const profiles::AudioStyleRecord& record) { record_ = record; }
  profiles::AudioStyleRecord GetStyleRecord() const { return record_; }
  // 48, 72, 96, 120, 144, 168 or 192; anything else logs kMusicWndDpiError and takes 96.
  void SetAudioStyleDpi(int dpi);
  int GetDpi() const { return dpi_; }
  // Empty, or kMusicControlMissing when the layout lacks a style option or a slider.
  const std::string& LayoutError() const { return layoutError_; }

 private:
  void OnWindowInit();
  void OnStyleSelected(int style);
  void OnSliderMoved(int component, int value);
  void OnNameLeft(int style, toolkit::CControlUI& edit);
  void ShowStyleLevels(int style);
  void ShowNames();

  profiles::AudioStyleRecord record_;
  int dpi_ = 96;
  toolkit::CControlUI* closeButton_ = nullptr;
  std::array<toolkit::COptionUI*, profiles::kAudioStyleCount> options_{};
  std::array<toolkit::CProgressUI*, 3> sliders_{};
  std::array<toolkit::CControlUI*, profiles::kAudioStyleCount> nameEdits_{};
  std::array<toolkit::CControlUI*, 3> valueLabels_{};
  ModalSysCommand sysCommand_;
  std::string layoutError_;
};

}  // namespace velmora::app
