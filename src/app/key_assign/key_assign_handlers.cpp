/*
 * Turns key assignment panel events into device key assignments. Most handlers find the device's
 * key assignment panel, change what it shows, and then call ApplyAssignment. ApplyAssignment reads
 * the panel's record and hands it to StoreKeyAssignment, which rewrites the key list, saves the
 * profile, writes the key map to a reachable device and rolls back if the device refuses.
 * SaveAssignmentsToProfile instead uploads the macros and the whole key map through
 * WriteKeysToDevice. Messages and the edit lock go through the window set with SetWindow; with
 * none set, nothing is shown.
 */
#include "app/key_assign/key_assign_handlers.h"

#include <tuple>
#include <vector>

#include "app/dispatch/main_window_actions.h"
#include "app/formatted_text.h"
#include "app/language_keys.h"
#include "devices/keys/key_code_table.h"
#include "devices/keys/key_function_rows.h"
#include "devices/usb_device.h"
#include "panels/keyset/key_set_control_ui.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

using panels::CKeySetControlUI;
using panels::KeyFunctionPage;

// The device answers commands now: on its cable, or linked through its receiver.
bool Reachable(devices::COrvaneUSBDevice& device) {
  // QueryLink runs only when the channel is already open, because of the short-circuit.
  return device.Channel().IsOpen() && device.Channel().QueryLink();
}

// Both the plain and the system key-down messages count; key-up messages are ignored, so each
// press applies once.
bool IsKeyDown(uint32_t keyMessage) {
  return keyMessage == platform::kKeyMessageDown || keyMessage == platform::kKeyMessageSystemDown;
}

}  // namespace

CKeySetControlUI* KeyAssignPanelOf(devices::COrvaneUSBDevice& device) {
  return dynamic_cast<CKeySetControlUI*>(device.GetKeyAssignPanel());
}

KeyStoreResult StoreKeyAssignment(devices::COrvaneUSBDevice& device, int index,
                                  const profiles::KeyAssignment& record) {
  std::vector<profiles::KeyAssignEntry> keys = device.AssignedKeys();
  // An index outside the key list returns before anything is changed or saved.
  if (index < 0 || static_cast<size_t>(index) >= keys.size()) return KeyStoreResult::NoKey;
  // A copy of the whole list is kept so a refused write can be undone exactly.
  const std::vector<profiles::KeyAssignEntry> previous = keys;
  profiles::KeyAssignment& current = keys[static_cast<size_t>(index)].current;
  // The position is read before the record overwrites the entry, so the incoming record cannot
  // move the assignment to another key.
  const uint16_t position = current.position;
  current = record;
  current.position = position;  // the key's identity stays the key's
  device.ReplaceAssignedKeys(keys);
  device.SaveProfile();
  // An unreachable device still counts as Stored, since the profile already holds the record; only
  // a reachable device that rejects the write leads to the rollback below.
  if (!Reachable(device) || device.WriteProfileKeyAssignments(0)) return KeyStoreResult::Stored;
  // The rollback restores both the list and the saved profile, so the two agree on the previous
  // assignment.
  device.ReplaceAssignedKeys(previous);
  device.SaveProfile();
  return KeyStoreResult::Refused;
}

int WriteKeysToDevice(devices::COrvaneUSBDevice& device, bool& keyMapWritten) {
  keyMapWritten = false;
  // Macros go first: a positive count returns before the key map is touched, while -1 falls
  // through and the key map is still written.
  const int result = device.UploadMacros(device.ListMacroKeys());
  if (result > 0) return result;
  keyMapWritten = device.WriteProfileKeyAssignments(0);
  return result;
}

void KeyAssignHandlers::Unlock(bool locked) {
  // Only CancelKeyEdit passes true; every other handler unlocks with false.
  if (window_ != nullptr) window_->SetEditLock(false, locked);
}

void KeyAssignHandlers::Tell(const std::string& textKey) {
  // A notice has nothing to confirm.
  if (window_ != nullptr) std::ignore = window_->ShowMessageBox(textKey, MessageBoxButtons::Notice);
}

void KeyAssignHandlers::ApplyAssignment(devices::COrvaneUSBDevice& device) {
  CKeySetControlUI* panel = KeyAssignPanelOf(device);
  if (panel == nullptr) return;
  // Taken before the panel is read, so a refused store can put the page back to what the key still
  // does.
  const profiles::KeyAssignment before = panel->Current();
  const profiles::KeyAssignment record = panel->ReadAssignment();
  // NoKey leaves the panel as read and shows no message.
  if (StoreKeyAssignment(device, device.GetSelectedKey(), record) == KeyStoreResult::Refused) {
    // The page shows what the key still does.
    panel->SetCapturedRecord(before);
    panel->ShowCurrent();
    Tell(std::string(kMessageKeyMapRefused));
  }
  Unlock(false);
}

void KeyAssignHandlers::RestoreKeyDefault(devices::COrvaneUSBDevice& device) {
  if (CKeySetControlUI* panel = KeyAssignPanelOf(device)) panel->ShowDefault();
  Unlock(false);
}

void KeyAssignHandlers::CancelKeyEdit(devices::COrvaneUSBDevice& device) {
  if (CKeySetControlUI* panel = KeyAssignPanelOf(device)) panel->ShowCurrent();
  Unlock(true);
}

void KeyAssignHandlers::SaveAssignmentsToProfile(devices::COrvaneUSBDevice& device) {
  CKeySetControlUI* panel = KeyAssignPanelOf(device);
  bool keyMapWritten = false;
  const int result = WriteKeysToDevice(device, keyMapWritten);
  // A failed macro image only gets a notice; the save goes on below.
  if (result == -1) Tell(std::string(kMessageMacroWriteFailed));
  // The count fills the format's one integer: a result of 3 shows 3 actions to remove.
  if (result > 0) {
    const std::string format =
        toolkit::CResourceManager::GetInstance().GetText(std::string(kMessageMacroMemoryFull));
    if (window_ != nullptr) {
      std::ignore =
          window_->ShowMessageText(FormatOneInteger(format, result), MessageBoxButtons::Notice);
    }
    // The key being edited goes back to its default: it asked for more than the memory holds.
    if (panel != nullptr) {
      panel->ShowDefault();
      // Applying the default stores it on the key; ApplyAssignment also unlocks, and the Unlock
      // below repeats that.
      ApplyAssignment(device);
    }
  }
  // The profile is saved for every result, including 0 and -1.
  device.SaveProfile();
  Unlock(false);
}

void KeyAssignHandlers::FunctionTypeChosen(devices::COrvaneUSBDevice& device, int) {
  CKeySetControlUI* panel = KeyAssignPanelOf(device);
  if (panel == nullptr) return;
  const int page = panel->ChosenPage();
  panel->ShowPage(page);
  // The keyboard page starts with no key text and a modifier check of -1 before the assignment is
  // applied.
  if (page == static_cast<int>(KeyFunctionPage::Keyboard)) {
    panel->SetKeyText({});
    panel->SetModifierCheck(-1);
  }
  ApplyAssignment(device);
}

void KeyAssignHandlers::MacroRepeatModeChosen(devices::COrvaneUSBDevice& device, int item) {
  if (CKeySetControlUI* panel = KeyAssignPanelOf(device))
    panel->ShowMacroCount(item == devices::kMacroRepeatCountItem);
}

void KeyAssignHandlers::ModifierChanged(devices::COrvaneUSBDevice& device, int modifier,
                                        bool selected) {
  // The check that lost its selection reports too; only the newly selected one counts.
  if (!selected) return;
  CKeySetControlUI* panel = KeyAssignPanelOf(device);
  if (panel == nullptr) return;
  panel->SetModifierCheck(modifier);
  ApplyAssignment(device);
}

void KeyAssignHandlers::KeyCaptured(devices::COrvaneUSBDevice& device, uint32_t keyMessage,
                                    const platform::LowLevelKeyRecord& record) {
  CKeySetControlUI* panel = KeyAssignPanelOf(device);
  // A missing panel or any message other than key-down ends here with no change.
  if (panel == nullptr || !IsKeyDown(keyMessage)) return;
  const bool extended = (record.flags & platform::kKeyRecordExtended) != 0;
  // The extended flag is part of the lookup, so the same scan code with and without it can find
  // different rows.
  const auto found = devices::FindCaptureRow(record.scanCode, extended);
  if (!found) return;
  const devices::KeyCodeRow& row = devices::KeyCodeRows()[*found];
  if (row.type != devices::kTypeKeyboardKey) return;
  profiles::KeyAssignment captured = panel->Current();
  captured.type = devices::kTypeKeyboardKey;
  const size_t r = *found;
  // The formula folds left and right modifier rows onto one check: r 0 to 3 gives 1 to 4, and r 4
  // gives 0 + 1 = 1, r 5 gives 1 + 1 = 2, r 7 gives 3 + 1 = 4.
  if (r < devices::kModifierRowCount) {
    // Ctrl 1, Shift 2, Alt 3, Win 4, whichever side; the key and its name stay (with the
    // name cleared, applying would read the key code as 0).
    panel->SetModifierCheck(static_cast<int>((r + 1) % 5 + (r + 1) / 5));
  } else {
    // A check of -1, as the keyboard page leaves it, becomes 0; a modifier already chosen stays.
    if (panel->GetModifierCheck() < 0) panel->SetModifierCheck(0);
    panel->SetKeyText(row.textKey);
    captured.second = row.code2;
  }
  panel->SetCapturedRecord(captured);
  ApplyAssignment(device);
}

}  // namespace velmora::app
