#include "app/lighting/lighting_handlers.h"

#include <functional>
#include <tuple>

#include "app/key_button_binding.h"
#include "app/lighting/device_lighting.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "devices/usb_device.h"
#include "panels/controls/select_panel_ui.h"
#include "panels/lighting/light_control_ui.h"
#include "toolkit/core/control.h"

namespace velmora::app {
namespace {

using panels::CLightControlUI;
using panels::Component;

Component PanelComponent(ColourComponent component) {
  switch (component) {
    case ColourComponent::Red:
      return Component::Red;
    case ColourComponent::Green:
      return Component::Green;
    case ColourComponent::Blue:
      return Component::Blue;
  }
  return Component::Red;
}

uint8_t& ComponentByte(profiles::LightInfoRecord& record, Component component) {
  switch (component) {
    case Component::Green:
      return record.green;
    case Component::Blue:
      return record.blue;
    case Component::Red:
      break;
  }
  return record.red;
}

}  // namespace

transport::CommandResult StoreAndSendLightRecord(devices::COrvaneUSBDevice& device,
                                                 const profiles::LightInfoRecord& record) {
  device.StoreLightRecord(record);
  device.SaveProfile();
  device.RefreshLightOutput();
  return device.SendLightSettings();
}

void LightingHandlers::Apply(devices::COrvaneUSBDevice& device,
                             const profiles::LightInfoRecord& record) {
  // A device that refuses the record keeps its own; the document and the host's frames hold
  // the change, and the next change sends the whole record again.
  std::ignore = StoreAndSendLightRecord(device, record);
}

void LightingHandlers::TakeColour(CLightControlUI& panel, profiles::LightInfoRecord& record,
                                  uint32_t argb) {
  record.red = panels::ComponentOf(argb, Component::Red);
  record.green = panels::ComponentOf(argb, Component::Green);
  record.blue = panels::ComponentOf(argb, Component::Blue);
  record.multiColor = 0;
  panel.SetColourText(Component::Red, std::to_string(record.red));
  panel.SetColourText(Component::Green, std::to_string(record.green));
  panel.SetColourText(Component::Blue, std::to_string(record.blue));
  panel.SetMultiColour(false);
}

// ----- Effect -----

void LightingHandlers::ModeChosen(devices::COrvaneUSBDevice& device, int) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr || panel->GetMode() < 0) return;
  device.SetSynchronised(false);
  profiles::LightInfoRecord record = device.ReadLightRecord();
  record.selectItem = static_cast<uint8_t>(panel->GetMode());
  panel->SetMode(record.selectItem);
  Apply(device, record);
}

void LightingHandlers::BrightnessChanged(devices::COrvaneUSBDevice& device, int) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  device.SetSynchronised(false);
  profiles::LightInfoRecord record = device.ReadLightRecord();
  record.light = static_cast<uint8_t>(panel->GetBrightness());
  panel->SetBrightness(record.light);
  Apply(device, record);
}

void LightingHandlers::SpeedChanged(devices::COrvaneUSBDevice& device, int) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  device.SetSynchronised(false);
  profiles::LightInfoRecord record = device.ReadLightRecord();
  record.speed = static_cast<uint8_t>(panel->GetSpeed());
  panel->SetSpeed(record.speed);
  Apply(device, record);
}

// The options report both the one selected and the one their group clears: only the
// selection counts.
void LightingHandlers::DirectionChanged(devices::COrvaneUSBDevice& device, LightDirection direction,
                                        bool selected) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr || !selected) return;
  device.SetSynchronised(false);
  const bool left = direction == LightDirection::Left;
  panel->SetDirection(left);
  profiles::LightInfoRecord record = device.ReadLightRecord();
  record.fx = left ? 1 : 0;
  Apply(device, record);
}

void LightingHandlers::MultiColourChanged(devices::COrvaneUSBDevice& device, bool) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  device.SetSynchronised(false);
  profiles::LightInfoRecord record = device.ReadLightRecord();
  record.multiColor = panel->GetMultiColour() ? 1 : 0;
  panel->SetMultiColour(record.multiColor != 0);
  Apply(device, record);
}

void LightingHandlers::SecondaryModeChosen(devices::COrvaneUSBDevice& device, int) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr || panel->GetSecondaryMode() < 0) return;
  profiles::LightInfoRecord record = device.ReadLightRecord();
  record.zzccLedMode = static_cast<uint8_t>(panel->GetSecondaryMode());
  panel->SetSecondaryMode(record.zzccLedMode);
  Apply(device, record);
}

// The refresh makes the chosen table the running custom lighting: a keyboard in its custom
// colour mode sends that table.
void LightingHandlers::CustomModeChosen(devices::COrvaneUSBDevice& device, int) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr || panel->GetCustomMode() < 0) return;
  profiles::LightInfoRecord record = device.ReadLightRecord();
  record.customGroup = static_cast<uint8_t>(panel->GetCustomMode());
  device.StoreLightRecord(record);
  device.SaveProfile();
  std::ignore = device.SendLightSettings();  // as in Apply
  device.RefreshLightOutput();
}

// The choice is the brush of the key picture: keys selected there afterwards take the
// current colour (1) or go dark (0).
void LightingHandlers::CustomColourModeChosen(devices::COrvaneUSBDevice& device, int mode) {
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(&device);
  if (keyboard == nullptr) return;
  const bool bright = mode != 0;
  keyboard->SetCustomKeyBrush(bright ? devices::COrvaneKeyboardDevice::CustomKeyBrush::Bright
                                     : devices::COrvaneKeyboardDevice::CustomKeyBrush::Off);
  if (CLightControlUI* panel = LightingPanelOf(device)) panel->ShowCustomKeyBrush(bright);
}

// ----- Colour -----

void LightingHandlers::TakePaletteColour(devices::COrvaneUSBDevice& device, CLightControlUI& panel,
                                         uint32_t argb, bool multiColour) {
  device.SetSynchronised(false);
  profiles::LightInfoRecord record = device.ReadLightRecord();
  TakeColour(panel, record, argb);
  if (multiColour) {
    record.multiColor = 1;
    panel.SetMultiColour(true);
  }
  panel.SetColourDisplay(argb);
  Apply(device, record);
}

void LightingHandlers::PaletteColourChanged(devices::COrvaneUSBDevice& device, uint32_t) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  TakePaletteColour(device, *panel, panel->GetPaletteColour(), false);
}

// The picker starts from the colour the device holds; its choice goes the palette's way, with
// the multi-colour switch where the mode offers one.
void LightingHandlers::ColourDisplayClicked(devices::COrvaneUSBDevice& device) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr || !chooser_) return;
  const profiles::LightInfoRecord held = device.ReadLightRecord();
  ColourPickerOptions options;
  options.offerMultiColour = panel->IsMultiColourOffered();
  options.multiColour = options.offerMultiColour && held.multiColor != 0;
  const ColourPickerResult picked =
      chooser_(panels::ArgbOf(held.red, held.green, held.blue), options);
  if (picked.code != kPickerChosen) return;
  // The picker's run let other messages through: the page may have gone meanwhile.
  panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  panel->SetPaletteColour(picked.colour);
  TakePaletteColour(device, *panel, picked.colour, options.offerMultiColour && picked.multiColour);
}

// A preset colour keeps the device in synchronised lighting: the colour is its own.
void LightingHandlers::PaletteOptionClicked(devices::COrvaneUSBDevice& device, int index) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  profiles::LightInfoRecord record = device.ReadLightRecord();
  const uint32_t colour = panel->GetOptionColour(index);
  TakeColour(*panel, record, colour);
  panel->SetPaletteColour(colour);
  Apply(device, record);
}

void LightingHandlers::ColourEdited(devices::COrvaneUSBDevice& device, ColourComponent component,
                                    toolkit::CControlUI& edit) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  device.SetSynchronised(false);
  const int value = panels::ColourEditValue(edit.GetText());
  // An empty edit shows the 0 it counts, a number above 255 the 255 it is held to.
  edit.SetText(std::to_string(value));
  profiles::LightInfoRecord record = device.ReadLightRecord();
  ComponentByte(record, PanelComponent(component)) = static_cast<uint8_t>(value);
  record.multiColor = 0;
  panel->SetMultiColour(false);
  panel->SetPaletteColour(panels::ArgbOf(record.red, record.green, record.blue));
  Apply(device, record);
}

// ----- Audio lighting -----

void LightingHandlers::ApplyAudio(devices::COrvaneUSBDevice& device,
                                  const profiles::AudioLightRecord& record) {
  device.StoreAudioLightRecord(record);
  device.SaveProfile();
  device.RefreshLightOutput();
}

void LightingHandlers::AudioStyleChosen(devices::COrvaneUSBDevice& device, int) {
  TakeAudioRecord(device, true, [](CLightControlUI&, profiles::AudioLightRecord&) {});
}

void LightingHandlers::AudioMultiColourChanged(devices::COrvaneUSBDevice& device, bool) {
  TakeAudioRecord(device, true, [](CLightControlUI&, profiles::AudioLightRecord&) {});
}

// Only the option that became selected counts.
void LightingHandlers::AudioColourTargetChanged(devices::COrvaneUSBDevice& device,
                                                AudioColourTarget, bool selected) {
  if (!selected) return;
  TakeAudioRecord(device, false, [](CLightControlUI&, profiles::AudioLightRecord&) {});
}

void LightingHandlers::AudioPaletteColourChanged(devices::COrvaneUSBDevice& device, uint32_t) {
  TakeAudioRecord(device, true, [](CLightControlUI& panel, profiles::AudioLightRecord& record) {
    SetEditedColour(record, panel.GetAudioPaletteColour(), false);
  });
}

void LightingHandlers::AudioPaletteOptionClicked(devices::COrvaneUSBDevice& device, int index) {
  TakeAudioRecord(device, true,
                  [index](CLightControlUI& panel, profiles::AudioLightRecord& record) {
                    SetEditedColour(record, panel.GetAudioOptionColour(index), true);
                  });
}

void LightingHandlers::AudioColourEdited(devices::COrvaneUSBDevice& device,
                                         ColourComponent component, toolkit::CControlUI& edit) {
  const int value = panels::ColourEditValue(edit.GetText());
  // As the lighting colour edits: the edit shows the number it counts for.
  edit.SetText(std::to_string(value));
  TakeAudioRecord(device, false, [&](CLightControlUI&, profiles::AudioLightRecord& record) {
    const bool foreground = record.colorType == 1;
    uint8_t* colour[] = {foreground ? &record.fgRed : &record.bkRed,
                         foreground ? &record.fgGreen : &record.bkGreen,
                         foreground ? &record.fgBlue : &record.bkBlue};
    *colour[static_cast<int>(PanelComponent(component))] = static_cast<uint8_t>(value);
    if (foreground) record.sevenColor = 0;
  });
}

void LightingHandlers::AudioBackgroundCleared(devices::COrvaneUSBDevice& device) {
  TakeAudioRecord(device, true, [](CLightControlUI&, profiles::AudioLightRecord& record) {
    record.bkRed = record.bkGreen = record.bkBlue = 0;
  });
}

void LightingHandlers::TakeAudioRecord(
    devices::COrvaneUSBDevice& device, bool takeColour,
    const std::function<void(CLightControlUI&, profiles::AudioLightRecord&)>& change) {
  CLightControlUI* panel = LightingPanelOf(device);
  if (panel == nullptr) return;
  // The device holds the record; the panel adds what it shows and then shows what was stored,
  // so the next edit starts from this one.
  profiles::AudioLightRecord record = device.GetAudioLightRecord();
  // A panel without its audio controls has said so; nothing is stored.
  if (!panel->GetAudioLightInfo(takeColour, record)) return;
  change(*panel, record);
  ApplyAudio(device, record);
  std::ignore = panel->SetAudioLightInfo(record);
}

void LightingHandlers::SetEditedColour(profiles::AudioLightRecord& record, uint32_t argb,
                                       bool clearsMultiColour) {
  const uint8_t red = panels::ComponentOf(argb, Component::Red);
  const uint8_t green = panels::ComponentOf(argb, Component::Green);
  const uint8_t blue = panels::ComponentOf(argb, Component::Blue);
  if (record.colorType == 1) {
    record.fgRed = red, record.fgGreen = green, record.fgBlue = blue;
    if (clearsMultiColour) record.sevenColor = 0;
  } else {
    record.bkRed = red, record.bkGreen = green, record.bkBlue = blue;
  }
}

// ----- Key picture selections -----

// Keys selected on the keyboard's picture while its custom colours (mode 20) run take the
// brush's colour; the lit brush paints the colour the panel shows.
void LightingHandlers::KeySelectionFinished(devices::COrvaneUSBDevice& device,
                                            toolkit::TNotifyUI& msg) {
  auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(&device);
  auto* picture = msg.pSender != nullptr ? static_cast<panels::CSelectPanelUI*>(
                                               msg.pSender->GetInterface(panels::kSelectPanelClass))
                                         : nullptr;
  if (keyboard == nullptr || picture == nullptr) return;
  keyboard->GetLightColor();
  // In another mode nothing is painted and the selection only stays marked.
  std::ignore = keyboard->PaintCustomKeys(picture->SelectedKeyIndices(kKeyButtonPrefix));
}

// LEDs selected on the mouse's picture take the colour the panel shows, over any effect;
// selected again in that colour, they follow the effect again.
void LightingHandlers::MouseZoneSelectionFinished(devices::COrvaneUSBDevice& device,
                                                  toolkit::TNotifyUI& msg) {
  auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device);
  auto* picture = msg.pSender != nullptr ? static_cast<panels::CSelectPanelUI*>(
                                               msg.pSender->GetInterface(panels::kSelectPanelClass))
                                         : nullptr;
  if (mouse == nullptr || picture == nullptr) return;
  std::ignore = mouse->PaintZone(picture->SelectedKeyIndices(mouse->LightButtonPrefix()));
}

}  // namespace velmora::app
