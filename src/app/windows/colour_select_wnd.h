// CColorSelectWnd, the modal colour picker: a palette, red, green and blue edits, 20 preset
// and 20 collected colours, a multi-colour switch and a preview; and OpenColourPicker, which
// the main window calls to let the user choose a colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/windows/colour_option_config.h"
#include "app/windows/modal_sys_command.h"
#include "toolkit/core/window_impl_base.h"

namespace velmora::toolkit {
class CColorPaletteUI;
class CEditUI;
class COptionUI;
}  // namespace velmora::toolkit

namespace velmora::app {

inline constexpr const char* kColourPickerLayout = "XML/PalletDialog.xml";
inline constexpr const char* kColourPickerTitle = "PalletDialog";
inline constexpr const char* kColourPickerDpiError = "SET_WND DPI SET ERROR";
// The preview's image while the multi-colour switch is on.
inline constexpr const char* kMultiColourImage = "common/base1.png";
// The window's size as it is opened, at 96 DPI.
inline constexpr int kColourPickerWidth = 800;
inline constexpr int kColourPickerHeight = 572;

// Close codes of the picker's modal run.
inline constexpr int kPickerClosed = 0;     // closed, "laterbtn" or the desktop's close
inline constexpr int kPickerChosen = 1;     // "okbtn" with a palette
inline constexpr int kPickerNoPalette = 2;  // "okbtn" in a layout without a palette

class CColorSelectWnd : public toolkit::WindowImplBase {
 public:
  // files: where the remembered colours are read and written.
  explicit CColorSelectWnd(ColourOptionFiles files = ProgramColourOptionFiles());

  std::string GetSkinFile() override { return kColourPickerLayout; }
  std::string GetWindowClassName() const override { return "ColorSelectWnd"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::UiLResult OnSysCommand(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                                  bool& handled) override;
  toolkit::UiLResult OnDestroy(toolkit::UiWParam wParam, toolkit::UiLParam lParam,
                               bool& handled) override;
  toolkit::UiLResult HandleCustomMessage(uint32_t msg, toolkit::UiWParam wParam,
                                         toolkit::UiLParam lParam, bool& handled) override;

  // Creates the window over owner: a pop-up tool window titled "PalletDialog", 800 x 572 at
  // 96 DPI. False when the window cannot be built.
  [[nodiscard]] bool Open(toolkit::Host& host, toolkit::CWindowWnd* owner);
  // A supported DPI, or 96 with the log kColourPickerDpiError, becomes the window's; the
  // window takes its layout's size at that DPI and centres itself.
  void SetPickerDpi(int dpi);
  // The preview (without image), the palette and the edits show colour (made opaque), which
  // becomes the chosen colour.
  void SetStartColour(toolkit::UiColor colour);
  // Enables "7color" and shows "7color_layout" by offered; when not offered, clears the
  // multi-colour switch.
  void OfferMultiColour(bool offered);
  // Sets the multi-colour switch; the preview shows the multi-colour image while it is on.
  void SetMultiColourFlag(bool on);

  // The preview's colour: the colour the user chose.
  toolkit::UiColor GetChosenColour() const;
  bool IsMultiColour() const { return multiColour_; }
  int GetDpi() const { return dpi_; }
  ColourFileState FileStateAtOpening() const { return fileState_; }

 private:
  void FindControls();
  ColourOptionInfo SkinColours() const;
  void ShowRememberedColours();
  // The chosen colour, shown by the preview, the palette (unless it came from the palette)
  // and the edits (unless it came from them).
  enum class From { kSlot, kPalette, kEdits };
  void TakeColour(toolkit::UiColor colour, From from);
  void ShowComponents(toolkit::UiColor colour);
  // Reads the three edits, cutting a value above 255 to 255 in its edit; empty reads 0.
  toolkit::UiColor ColourOfEdits();
  void PresetChosen(int index);
  void CollectedChosen(int index);
  // The selected collected slot, when it is selected, takes the chosen colour; the preview
  // shows it and the multi-colour switch goes off.
  void UpdateSelectedCollected();
  void FillCollected(int index, toolkit::UiColor colour);
  void Save();
  // Saves after a pause: palette drags change the colour many times a second.
  void SaveSoon();

  ColourOptionFiles files_;
  ColourOptionInfo remembered_;
  ColourFileState fileState_ = ColourFileState::kSound;
  toolkit::UiColor chosen_ = 0xFFFFFFFF;
  bool multiColour_ = false;
  bool savePending_ = false;
  int dpi_ = 96;
  ModalSysCommand sysCommand_;

  toolkit::CControlUI* closeButton_ = nullptr;
  toolkit::CControlUI* laterButton_ = nullptr;
  toolkit::CControlUI* okButton_ = nullptr;
  toolkit::CControlUI* menuButton_ = nullptr;
  toolkit::CControlUI* minButton_ = nullptr;
  toolkit::CControlUI* maxButton_ = nullptr;
  toolkit::CControlUI* restoreButton_ = nullptr;
  toolkit::CColorPaletteUI* palette_ = nullptr;
  toolkit::CControlUI* preview_ = nullptr;
  std::array<toolkit::CEditUI*, 3> edits_{};  // red, green, blue
  toolkit::COptionUI* multiColourSwitch_ = nullptr;
  toolkit::CControlUI* multiColourLayout_ = nullptr;
  std::array<toolkit::COptionUI*, kColourSlotCount> presets_{};
  std::array<toolkit::COptionUI*, kColourSlotCount> collected_{};
};

// What the caller of OpenColourPicker gives besides the colour.
struct ColourPickerOptions {
  bool offerMultiColour = false;
  bool multiColour = false;
  // Holds the open picker while its modal run lasts, and null again afterwards (the main
  // window's child-window slot). A slot that already holds a window means a picker is open:
  // nothing is opened then.
  toolkit::CWindowWnd** openSlot = nullptr;
  ColourOptionFiles files = ProgramColourOptionFiles();
};

struct ColourPickerResult {
  int code = kPickerClosed;     // kPickerClosed, kPickerChosen or kPickerNoPalette
  toolkit::UiColor colour = 0;  // with kPickerChosen: the chosen opaque colour
  bool multiColour = false;     // with kPickerChosen: the multi-colour switch was on
};

// Opens the picker over owner at dpi with startColour and runs it modally.
[[nodiscard]] ColourPickerResult OpenColourPicker(toolkit::Host& host, toolkit::CWindowWnd* owner,
                                                  int dpi, toolkit::UiColor startColour,
                                                  const ColourPickerOptions& options = {});

}  // namespace velmora::app
