/*
 * Opens the colour picker on the colour of one mouse DPI stage and, when a colour is chosen, hands
 * its red, green and blue bytes to the mouse.
 */
#include "app/mouse/dpi_stage_colours.h"

#include "devices/mouse/mouse_device.h"

namespace velmora::app {

void DpiStageColours::PickDpiStageColour(devices::COrvaneUSBDevice& device, int stage) {
  auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device);
  if (mouse == nullptr || stage < 0 || stage >= devices::kMouseStageCount || !chooser_) return;
  // Alpha is forced to full before the picker opens; the chosen colour splits into red (bits
  // 16-23), green (8-15) and blue (0-7).
  const ColourPickerResult result = chooser_(mouse->GetStageColor(stage) | 0xFF000000u);
  if (result.code != kPickerChosen) return;
  std::ignore = mouse->OnStageColourChosen(stage, static_cast<uint8_t>(result.colour >> 16),
                                           static_cast<uint8_t>(result.colour >> 8),
                                           static_cast<uint8_t>(result.colour));
}

}  // namespace velmora::app
