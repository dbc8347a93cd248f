#include "app/mouse/mouse_settings.h"

#include <tuple>

#include "devices/mouse/mouse_device.h"

namespace velmora::app {
namespace {

devices::COrvaneMouseDevice* AsMouse(devices::COrvaneUSBDevice& device) {
  return dynamic_cast<devices::COrvaneMouseDevice*>(&device);
}

}  // namespace

void MouseSettings::StageEnabledChanged(devices::COrvaneUSBDevice& device, int stage,
                                        bool selected) {
  // A refused change (the active or the last enabled stage) puts its check back itself.
  if (auto* mouse = AsMouse(device)) std::ignore = mouse->OnStageEnabledChanged(stage, selected);
}

void MouseSettings::StageSelectChanged(devices::COrvaneUSBDevice& device, int stage,
                                       bool selected) {
  // The option group clears the stage that was active with a notification of its own; only
  // the newly selected stage counts.
  auto* mouse = AsMouse(device);
  if (mouse == nullptr || !selected) return;
  if (!mouse->OnStageSelected(stage)) {
    // A stage that is switched off cannot become active: the active stage's check comes back.
    mouse->SelectStage(mouse->GetActiveStage());
  }
}

void MouseSettings::PollingRateChanged(devices::COrvaneUSBDevice& device, int rate, bool selected) {
  auto* mouse = AsMouse(device);
  if (mouse == nullptr || !selected) return;
  if (!mouse->OnReportRateChosen(rate)) mouse->ShowReportRate(mouse->GetReportRate());
}

void MouseSettings::SettingsOptionChanged(devices::COrvaneUSBDevice& device, int option,
                                          bool selected) {
  auto* mouse = AsMouse(device);
  if (mouse != nullptr && selected) mouse->ShowMouseTab(option);
}

void MouseSettings::StageValueChanged(devices::COrvaneUSBDevice& device, int stage, int value) {
  if (auto* mouse = AsMouse(device)) std::ignore = mouse->OnStagePositionChanged(stage, value);
}

void MouseSettings::StageValueDragged(devices::COrvaneUSBDevice& device, int stage, int value) {
  if (auto* mouse = AsMouse(device)) mouse->OnStagePositionDragged(stage, value);
}

void MouseSettings::StageValueEdited(devices::COrvaneUSBDevice& device, int stage,
                                     toolkit::CControlUI& edit) {
  // The mouse reads the committed text from its own "DPI_edit_" N, which is this control.
  (void)edit;
  if (auto* mouse = AsMouse(device)) std::ignore = mouse->OnStageEditCommitted(stage);
}

}  // namespace velmora::app
