// DpiStageColours: "DPI_color_option_" N opens the colour picker on the colour of the mouse's
// DPI stage N; the colour chosen becomes the stage's (page, profile and mouse).
#pragma once

#include <functional>

#include "app/dispatch/colour_picker_routes.h"
#include "app/windows/colour_select_wnd.h"

namespace velmora::app {

class DpiStageColours : public ColourPickerRoutes {
 public:
  // Runs the picker from start (the main window opens it over itself).
  using ColourChooser = std::function<ColourPickerResult(uint32_t start)>;
  void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

  // Nothing for a device that is no mouse, a stage outside 0-4, without a chooser, or when
  // the picker is closed without a choice.
  void PickDpiStageColour(devices::COrvaneUSBDevice& device, int stage) override;

 private:
  ColourChooser chooser_;
};

}  // namespace velmora::app
