/*
 * Lights the current device with a game event's mode and then restores its earlier mode.
 * OnGameMessage checks the event and applies the mode through the access object, then restarts the
 * end timer. OnTimer reapplies the mode saved in oldLedMode. Both read the device's record first,
 * so any other field edited meanwhile is kept.
 */
#include "app/lighting/game_lighting.h"

namespace velmora::app {
namespace {

// The highest light mode a saved mode may hold; anything else returns to mode 1.
constexpr uint8_t kHighestSavedMode = 20;

}  // namespace

bool GameLighting::OnGameMessage(int64_t kind, int64_t mode) {
  // Kinds run 0 to 2; the mode has to fit the record's byte.
  if (kind < kGameEventStart || kind > kGameEventLast || mode < 0 || mode > 0xFF) return false;
  devices::COrvaneUSBDevice* device = hooks_.currentDevice ? hooks_.currentDevice() : nullptr;
  if (device != nullptr && access_ != nullptr) {
    access_->LeaveSynchronisation(*device);
    access_->ShowModeInPanel(*device, static_cast<int>(mode));
    profiles::LightInfoRecord record = access_->ReadLightRecord(*device);
    // Only the start event saves the mode to return to, so a later event cannot overwrite it. For
    // example, 7 is saved as 7, while 0 or 25 is saved as 1.
    if (kind == kGameEventStart) {
      const uint8_t current = record.selectItem;
      record.oldLedMode = current == 0 || current > kHighestSavedMode ? 1 : current;
    }
    record.selectItem = static_cast<uint8_t>(mode & 0xFF);
    Apply(*device, record);
  }
  // The timer restarts even when there is no device or access object, and every accepted event
  // pushes the end five seconds further out.
  if (hooks_.restartTimer) hooks_.restartTimer(kGameLightingMs);
  return true;
}

void GameLighting::OnTimer() {
  devices::COrvaneUSBDevice* device = hooks_.currentDevice ? hooks_.currentDevice() : nullptr;
  if (device == nullptr || access_ == nullptr) return;
  access_->LeaveSynchronisation(*device);
  profiles::LightInfoRecord record = access_->ReadLightRecord(*device);
  access_->ShowModeInPanel(*device, record.oldLedMode);
  record.selectItem = record.oldLedMode;
  Apply(*device, record);
}

void GameLighting::Apply(devices::COrvaneUSBDevice& device,
                         const profiles::LightInfoRecord& record) {
  // Without a screenSize hook, the record is applied with a size of 0 by 0.
  int width = 0, height = 0;
  if (hooks_.screenSize) hooks_.screenSize(width, height);
  access_->ApplyLightRecord(device, record, width, height);
}

}  // namespace velmora::app
