// LightingHandlers: the lighting panel's rows of the main window's dispatch. Each reads the
// current device's lighting panel, changes the device's lighting record and hands it to the
// device's lighting operations; an edit that synchronised lighting cannot reproduce takes the
// device out of it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "app/dispatch/lighting_panel_routes.h"
#include "app/windows/colour_select_wnd.h"
#include "profiles/light_records.h"
#include "transport/result_codes.h"

namespace velmora::panels {
class CLightControlUI;
}

namespace velmora::app {

// A lighting edit of one device, the panel's and the device API's: stores the record in the
// device, saves its profile document, refreshes the running light and sends the light
// settings; the device's answer to the sending.
transport::CommandResult StoreAndSendLightRecord(devices::COrvaneUSBDevice& device,
                                                 const profiles::LightInfoRecord& record);

class LightingHandlers : public LightingPanelRoutes {
 public:
  // Runs the colour picker from start with options (the multi-colour switch) and returns what
  // the user chose; the main window opens it over itself.
  using ColourChooser =
      std::function<ColourPickerResult(uint32_t start, const ColourPickerOptions& options)>;
  // Without a chooser the colour display opens nothing.
  void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

  void PaletteOptionClicked(devices::COrvaneUSBDevice& device, int index) override;
  void AudioPaletteOptionClicked(devices::COrvaneUSBDevice& device, int index) override;
  void CustomColourModeChosen(devices::COrvaneUSBDevice& device, int mode) override;
  void AudioBackgroundCleared(devices::COrvaneUSBDevice& device) override;
  void ModeChosen(devices::COrvaneUSBDevice& device, int item) override;
  void CustomModeChosen(devices::COrvaneUSBDevice& device, int item) override;
  void SecondaryModeChosen(devices::COrvaneUSBDevice& device, int item) override;
  void AudioStyleChosen(devices::COrvaneUSBDevice& device, int item) override;
  void DirectionChanged(devices::COrvaneUSBDevice& device, LightDirection direction,
                        bool selected) override;
  void MultiColourChanged(devices::COrvaneUSBDevice& device, bool selected) override;
  void AudioMultiColourChanged(devices::COrvaneUSBDevice& device, bool selected) override;
  void AudioColourTargetChanged(devices::COrvaneUSBDevice& device, AudioColourTarget target,
                                bool selected) override;
  void BrightnessChanged(devices::COrvaneUSBDevice& device, int value) override;
  void SpeedChanged(devices::COrvaneUSBDevice& device, int value) override;
  void ColourEdited(devices::COrvaneUSBDevice& device, ColourComponent component,
                    toolkit::CControlUI& edit) override;
  void AudioColourEdited(devices::COrvaneUSBDevice& device, ColourComponent component,
                         toolkit::CControlUI& edit) override;
  void ColourDisplayClicked(devices::COrvaneUSBDevice& device) override;
  void PaletteColourChanged(devices::COrvaneUSBDevice& device, uint32_t argb) override;
  void AudioPaletteColourChanged(devices::COrvaneUSBDevice& device, uint32_t argb) override;
  void KeySelectionFinished(devices::COrvaneUSBDevice& device, toolkit::TNotifyUI& msg) override;
  void MouseZoneSelectionFinished(devices::COrvaneUSBDevice& device,
                                  toolkit::TNotifyUI& msg) override;

 private:
  // StoreAndSendLightRecord, whose result the panel does not show.
  static void Apply(devices::COrvaneUSBDevice& device, const profiles::LightInfoRecord& record);
  // Bytes 5-7 become the colour and the multi-colour flag is cleared, in the record and the
  // panel (whose colour edits show the components).
  static void TakeColour(panels::CLightControlUI& panel, profiles::LightInfoRecord& record,
                         uint32_t argb);
  // A new lighting colour from the palette or the picker: bytes 5-7 become argb, the
  // multi-colour flag becomes multiColour, the panel shows both and synchronisation ends.
  static void TakePaletteColour(devices::COrvaneUSBDevice& device, panels::CLightControlUI& panel,
                                uint32_t argb, bool multiColour);
  // Stores the audio record in the device, saves its profile document and refreshes the light.
  static void ApplyAudio(devices::COrvaneUSBDevice& device,
                         const profiles::AudioLightRecord& record);
  // The device's audio record with what the panel shows (with takeColour the colour display
  // becomes the edited colour), altered by change, applied and shown on the panel; nothing
  // without the panel's audio controls.
  static void TakeAudioRecord(
      devices::COrvaneUSBDevice& device, bool takeColour,
      const std::function<void(panels::CLightControlUI&, profiles::AudioLightRecord&)>& change);
  // The edited colour (foreground or background by byte 8) becomes argb; with
  // clearsMultiColour a foreground also loses its multi-colour flag.
  static void SetEditedColour(profiles::AudioLightRecord& record, uint32_t argb,
                              bool clearsMultiColour);

  ColourChooser chooser_;
};

}  // namespace velmora::app
