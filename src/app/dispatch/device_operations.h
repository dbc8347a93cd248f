// The dispatch rows whose operations are the window's or the device's own rather than a
// panel's: restoring defaults, the keyboard's settings, the page tabs, the DPI edit and slider
// pairs and the audio daemon's colour sliders.
#pragma once

#include <string_view>

#include "app/dispatch/route_call.h"

namespace velmora::app {

// The DPI edits' range.
inline constexpr int kMinDpiValue = 200;
inline constexpr int kMaxDpiValue = 6500;
// The edit and slider pairs of the DPI values: "kivra_DPI_edit_" N and "kivra_DPI_slider_" N.
inline constexpr std::string_view kDpiEditPrefix = "kivra_DPI_edit_";
inline constexpr std::string_view kDpiSliderPrefix = "kivra_DPI_slider_";

// The decimal value at the start of text (after blanks and a sign); 0 when there is none.
// Values beyond the int range are held at its ends.
[[nodiscard]] int ReadLeadingNumber(std::string_view text);

// "default_btn": asks "message_text_22"; when confirmed, the current device takes its factory
// settings and sends them, and the audio style document is reset too.
void RestoreDeviceDefaults(const RouteCall& call);
// "reset_repeat_btn" (keyboards): empties the key-repeat test box.
void ClearRepeatTestBox(const RouteCall& call);

// The keyboard's system settings; each one is stored in the settings document, saved and sent
// to the keyboard. Choices (repeat delay, report rate) take effect when their option is
// selected, and only for indices 0-3.
void SetKeyboardRepeatRate(const RouteCall& call);
void SetKeyboardRepeatDelay(const RouteCall& call);
void SetKeyboardWinLock(const RouteCall& call);
void SetKeyboardWFlag(const RouteCall& call);
void SetKeyboardSixKey(const RouteCall& call);
// "polling_rate_option_" N: the keyboard's report rate, or the mouse's polling rate.
void ChoosePollingRate(const RouteCall& call);

// "key_" N clicked on the current keyboard's or mouse's picture: on its key page the device
// picks key N for assignment; a mouse's only left button is not picked and "message_text_6"
// says why. Nothing on the other pages.
void PickPictureKey(const RouteCall& call);

// A page tab of the current device was selected: the device shows page, and its profile
// panel is told.
void ShowDevicePage(const RouteCall& call, int page);

// "kivra_DPI_edit_" N lost focus: its number, held within the DPI range, is written back and
// given to its slider.
void TakeDpiEdit(const RouteCall& call);
// "kivra_DPI_slider_" N dragged: its value goes into its edit.
void CopyDpiSliderToEdit(const RouteCall& call);

// The colour test sliders: the label "<c>_light_label" shows "<c> <value>", and the audio
// daemon, when known, gets message wParam (6 red, 7 green, 8 blue) with the value.
void SendColourTestValue(const RouteCall& call, char component, int wParam);

}  // namespace velmora::app
