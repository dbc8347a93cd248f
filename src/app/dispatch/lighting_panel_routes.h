// What the main window's dispatch hands to the lighting panel's handlers.
#pragma once

#include <cstdint>

#include "toolkit/core/ui_notify.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::toolkit {
class CControlUI;
}

namespace velmora::app {

enum class ColourComponent { Red, Green, Blue };
enum class LightDirection { Left, Right };
// Which audio lighting colour the panel edits.
enum class AudioColourTarget { Background, Foreground };

// The lighting and audio lighting handlers of the current device's lighting panel. device is
// the current device; item is the chosen combo item; selected is the option's new state.
class LightingPanelRoutes {
 public:
  virtual ~LightingPanelRoutes() = default;

  // "color_option_" N and "audiocolor_option_" N clicked.
  virtual void PaletteOptionClicked(devices::COrvaneUSBDevice& device, int index) = 0;
  virtual void AudioPaletteOptionClicked(devices::COrvaneUSBDevice& device, int index) = 0;
  // Keyboards: custom lighting colour mode 1 ("bright") or 0 ("off").
  virtual void CustomColourModeChosen(devices::COrvaneUSBDevice& device, int mode) = 0;
  // "Close_bkColor_btn": the audio lighting background colour is cleared.
  virtual void AudioBackgroundCleared(devices::COrvaneUSBDevice& device) = 0;

  virtual void ModeChosen(devices::COrvaneUSBDevice& device, int item) = 0;
  // Keyboards only.
  virtual void CustomModeChosen(devices::COrvaneUSBDevice& device, int item) = 0;
  virtual void SecondaryModeChosen(devices::COrvaneUSBDevice& device, int item) = 0;
  virtual void AudioStyleChosen(devices::COrvaneUSBDevice& device, int item) = 0;

  virtual void DirectionChanged(devices::COrvaneUSBDevice& device, LightDirection direction,
                                bool selected) = 0;
  virtual void MultiColourChanged(devices::COrvaneUSBDevice& device, bool selected) = 0;
  virtual void AudioMultiColourChanged(devices::COrvaneUSBDevice& device, bool selected) = 0;
  virtual void AudioColourTargetChanged(devices::COrvaneUSBDevice& device, AudioColourTarget target,
                                        bool selected) = 0;

  virtual void BrightnessChanged(devices::COrvaneUSBDevice& device, int value) = 0;
  virtual void SpeedChanged(devices::COrvaneUSBDevice& device, int value) = 0;

  // A colour edit lost focus; the handler reads it and may correct its text.
  virtual void ColourEdited(devices::COrvaneUSBDevice& device, ColourComponent component,
                            toolkit::CControlUI& edit) = 0;
  virtual void AudioColourEdited(devices::COrvaneUSBDevice& device, ColourComponent component,
                                 toolkit::CControlUI& edit) = 0;

  // "deng_colordp_btn" clicked: the user picks the lighting colour in the colour picker.
  virtual void ColourDisplayClicked(devices::COrvaneUSBDevice& device) = 0;
  // A palette's colour changed (ARGB).
  virtual void PaletteColourChanged(devices::COrvaneUSBDevice& device, uint32_t argb) = 0;
  virtual void AudioPaletteColourChanged(devices::COrvaneUSBDevice& device, uint32_t argb) = 0;

  // A rubber-band selection over the keyboard picture or the mouse picture ended.
  virtual void KeySelectionFinished(devices::COrvaneUSBDevice& device, toolkit::TNotifyUI& msg) = 0;
  virtual void MouseZoneSelectionFinished(devices::COrvaneUSBDevice& device,
                                          toolkit::TNotifyUI& msg) = 0;
};

}  // namespace velmora::app
