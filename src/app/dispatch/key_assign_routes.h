// What the main window's dispatch hands to the key assignment panel's handlers.
#pragma once

#include "platform/input_records.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

// Handlers of the current keyboard's or mouse's key assignment panel. A key clicked on the
// device picture is picked by the device itself (it loads the key into the panel).
class KeyAssignRoutes {
 public:
  virtual ~KeyAssignRoutes() = default;

  // Apply the panel's assignment to the selected key ("key_butt_keysave", and at once after a
  // parameter combo or edit changed).
  virtual void ApplyAssignment(devices::COrvaneUSBDevice& device) = 0;
  virtual void RestoreKeyDefault(devices::COrvaneUSBDevice& device) = 0;
  virtual void CancelKeyEdit(devices::COrvaneUSBDevice& device) = 0;
  // "key_butt_prosave": the assignments go to the profile.
  virtual void SaveAssignmentsToProfile(devices::COrvaneUSBDevice& device) = 0;

  virtual void FunctionTypeChosen(devices::COrvaneUSBDevice& device, int item) = 0;
  virtual void MacroRepeatModeChosen(devices::COrvaneUSBDevice& device, int item) = 0;
  // "key_ComBox_check_" N: modifier N of a key combination.
  virtual void ModifierChanged(devices::COrvaneUSBDevice& device, int modifier, bool selected) = 0;
  // A key pressed anywhere on the desktop while "keyset_keyboard_text_edit" has the focus (the
  // input hook's key capture, "WM_HOOK_KEY_SINGLEKEY_MSG"); keyMessage is its keyboard message.
  virtual void KeyCaptured(devices::COrvaneUSBDevice& device, uint32_t keyMessage,
                           const platform::LowLevelKeyRecord& record) = 0;
};

}  // namespace velmora::app
