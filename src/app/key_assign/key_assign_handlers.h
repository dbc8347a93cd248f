// KeyAssignHandlers: the key assignment panel's rows of the main window's dispatch, and the
// operations the device API shares with them. Each reads the current keyboard's or mouse's
// panel, gives the assignment to the device, saves its profile and writes its key map.
#pragma once

#include <cstdint>
#include <string>

#include "app/dispatch/key_assign_routes.h"
#include "profiles/key_assign_entry.h"

namespace velmora::panels {
class CKeySetControlUI;
}

namespace velmora::app {

class MainWindowActions;

// The key assignment panel of a device's page; null for a device without one.
panels::CKeySetControlUI* KeyAssignPanelOf(devices::COrvaneUSBDevice& device);

// What giving a key an assignment came to.
enum class KeyStoreResult {
  Stored,   // in the profile, and on the device when it is reachable
  Refused,  // the device refused its key map: the key keeps its previous assignment
  NoKey,    // the device has no key with that index
};

// Gives key index the assignment record: stores it in the device's key list and profile,
// saves the profile and writes the key map when the device can be reached. A device that
// refuses the key map gets the previous assignment back, in the list and in the profile.
KeyStoreResult StoreKeyAssignment(devices::COrvaneUSBDevice& device, int index,
                                  const profiles::KeyAssignment& record);

// The save-keys flow: uploads the macros the keys use, then writes the whole key map. 0 done,
// -1 the macro image could not be made (the key map is still written), N > 0 the number of
// macro actions too many (nothing is written); keyMapWritten tells whether the device took the
// key map.
int WriteKeysToDevice(devices::COrvaneUSBDevice& device, bool& keyMapWritten);

class KeyAssignHandlers : public KeyAssignRoutes {
 public:
  // The window whose messages and edit lock the handlers use; null: none (nothing is shown).
  void SetWindow(MainWindowActions* window) { window_ = window; }

  void ApplyAssignment(devices::COrvaneUSBDevice& device) override;
  void RestoreKeyDefault(devices::COrvaneUSBDevice& device) override;
  void CancelKeyEdit(devices::COrvaneUSBDevice& device) override;
  void SaveAssignmentsToProfile(devices::COrvaneUSBDevice& device) override;
  void FunctionTypeChosen(devices::COrvaneUSBDevice& device, int item) override;
  void MacroRepeatModeChosen(devices::COrvaneUSBDevice& device, int item) override;
  void ModifierChanged(devices::COrvaneUSBDevice& device, int modifier, bool selected) override;
  void KeyCaptured(devices::COrvaneUSBDevice& device, uint32_t keyMessage,
                   const platform::LowLevelKeyRecord& record) override;

 private:
  void Unlock(bool locked);
  void Tell(const std::string& textKey);

  MainWindowActions* window_ = nullptr;
};

}  // namespace velmora::app
