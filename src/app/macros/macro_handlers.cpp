/*
 * Turns the macro editor's menu commands, buttons and captured input into edits of a keyboard's or
 * mouse's macro panel, saving after each edit. MacroPanelOf finds the panel for a device, and each
 * handler returns quietly when there is none. Deleting a macro first removes the panel entry, then
 * takes other profile documents' keys and the running assignments off it, then reloads the macro
 * configuration. A recording is one shared state (recording_, placement_ and an optional stop
 * timer): BeginRecording installs capture, starts the panel and locks the window, OnHookMessage
 * feeds matching input to that device only, and EndRecording undoes these steps and saves. The
 * overloads without a device use the current device, or during a recording the recorded one.
 */
#include "app/macros/macro_handlers.h"

#include <array>
#include <tuple>
#include <vector>

#include "app/dispatch/key_assign_routes.h"
#include "app/dispatch/route_call.h"
#include "app/input_hook/input_hook_routes.h"
#include "app/input_hook/key_capture_notice.h"
#include "app/key_assign/key_assign_handlers.h"
#include "app/language_keys.h"
#include "app/main_window.h"
#include "app/selector/device_selection.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/keys/key_map_assignments.h"
#include "devices/mouse/mouse_device.h"
#include "hook/hook_modes.h"
#include "panels/macro/mouse_action_table.h"
#include "platform/debug_output.h"
#include "profiles/basic_profiledata.h"
#include "profiles/profile_list.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/menu_window.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

using panels::CMacroControlUI;
using panels::RecordPlacement;
using panels::RecordTimeMode;

// How a recording times its actions: the panel's choice ("macro_check_time"), or fixed.
enum class TimeRule { Checked, Fixed, None };

// A menu command that starts a recording: how its actions are timed and where they go relative to
// the selected action.
struct RecordingCommand {
  std::string_view command;
  TimeRule time;
  RecordPlacement placement;
};

// The "previous" rows insert before the selection and the "later" rows after it;
// "macro_action_edit" replaces it and records no time.
constexpr RecordingCommand kRecordingCommands[] = {
    {"redio_previous_record_time", TimeRule::Checked, RecordPlacement::InsertBefore},
    {"redio_previous_constant_time", TimeRule::Fixed, RecordPlacement::InsertBefore},
    {"redio_previous_ignore_time", TimeRule::None, RecordPlacement::InsertBefore},
    {"redio_later_record_time", TimeRule::Checked, RecordPlacement::InsertAfter},
    {"redio_later_constant_time", TimeRule::Fixed, RecordPlacement::InsertAfter},
    {"redio_later_ignore_time", TimeRule::None, RecordPlacement::InsertAfter},
    {"macro_action_edit", TimeRule::None, RecordPlacement::ReplaceKey},
};

// A button command of the menu: its down insert, and the up insert that follows for a click.
struct ButtonCommand {
  std::string_view command;
  uint32_t message;
  // Tells the two extra buttons apart (kForward or kBack) on the shared extra-button messages; 0
  // for the other buttons.
  int variant;
  uint32_t thenMessage;  // 0: none
};

// Each button's up message is one above its down message, for example kLeftDown and kLeftUp.
constexpr uint32_t kLeftDown = 0x201, kLeftUp = 0x202, kRightDown = 0x204, kRightUp = 0x205,
                   kMiddleDown = 0x207, kMiddleUp = 0x208, kExtraDown = 0x20B, kExtraUp = 0x20C;
constexpr int kForward = 0, kBack = 1;

// A click row inserts its down message and then its up message with the same variant: "back_click"
// inserts kExtraDown with kBack, then kExtraUp with kBack.
constexpr ButtonCommand kButtonCommands[] = {
    {"left_down", kLeftDown, 0, 0},
    {"left_up", kLeftUp, 0, 0},
    {"right_down", kRightDown, 0, 0},
    {"right_up", kRightUp, 0, 0},
    {"middle_down", kMiddleDown, 0, 0},
    {"middle_up", kMiddleUp, 0, 0},
    {"forward_down", kExtraDown, kForward, 0},
    {"forward_up", kExtraUp, kForward, 0},
    {"back_down", kExtraDown, kBack, 0},
    {"back_up", kExtraUp, kBack, 0},
    {"left_click", kLeftDown, 0, kLeftUp},
    {"right_click", kRightDown, 0, kRightUp},
    {"middle_click", kMiddleDown, 0, kMiddleUp},
    {"forward_click", kExtraDown, kForward, kExtraUp},
    {"back_click", kExtraDown, kBack, kExtraUp},
};

// The list control inside the macro panel that SelectMacro looks up.
constexpr const char* kMacroNameListName = "macro_name_list";

// The move message of the move buttons and the variant of each direction.
constexpr uint32_t kMoveMessage = 0x200;

// The hook mode that delivers each placement's messages, in RecordPlacement order.
constexpr std::array<uint32_t, panels::kRecordPlacementCount> kPlacementHookModes = {
    hook::kHookModeMacroAppend, hook::kHookModeMacroInsertBefore, hook::kHookModeMacroInsertAfter,
    hook::kHookModeMacroReplace};

// Indexes by the enum's value, so RecordPlacement's order must match kPlacementHookModes and its
// value must stay below kRecordPlacementCount.
uint32_t HookModeOf(RecordPlacement placement) {
  return kPlacementHookModes[static_cast<size_t>(placement)];
}

// Checked follows the panel's box: checked gives FixedTime, unchecked RealTime; Fixed is always
// FixedTime; None, and any value outside the switch, gives NoTime.
RecordTimeMode ModeOf(TimeRule rule, const CMacroControlUI& panel) {
  switch (rule) {
    case TimeRule::Checked:
      return panel.IsRecordTimeChecked() ? RecordTimeMode::FixedTime : RecordTimeMode::RealTime;
    case TimeRule::Fixed:
      return RecordTimeMode::FixedTime;
    case TimeRule::None:
      break;
  }
  return RecordTimeMode::NoTime;
}

// The controls of the window and the device's page a recording locks besides the editor.
void EnableNamed(toolkit::CPaintManagerUI& manager, const char* name, bool enabled) {
  // A name the manager cannot find is skipped without a message.
  if (toolkit::CControlUI* control = manager.FindControl(name)) control->SetEnabled(enabled);
}

}  // namespace

// The mouse cast is tried after the keyboard one, so its link wins if both match; null when the
// device is neither, has no panel, or its link is not a CMacroControlUI.
CMacroControlUI* MacroPanelOf(devices::COrvaneUSBDevice& device) {
  devices::MacroPanelLink* link = nullptr;
  if (auto* keyboard = dynamic_cast<devices::COrvaneKeyboardDevice*>(&device))
    link = keyboard->GetMacroPanel();
  if (auto* mouse = dynamic_cast<devices::COrvaneMouseDevice*>(&device))
    link = mouse->GetMacroPanel();
  return dynamic_cast<CMacroControlUI*>(link);
}

// False for a missing list or an index outside 0 to count-1; otherwise selects and loads the
// macro, and is true only if the panel then reports that same index as selected.
bool SelectMacro(CMacroControlUI& panel, int index) {
  auto* list = dynamic_cast<toolkit::CListUI*>(panel.FindSubControl(kMacroNameListName));
  if (list == nullptr || index < 0 || index >= list->GetCount()) return false;
  std::ignore = list->SelectItem(index, false, false);
  panel.LoadSelectedMacro();
  return panel.GetSelectedMacroIndex() == index;
}

// Returns the deleted index, or -1 when nothing is selected or the panel removes a different entry
// than the selected one; keysChanged is true only when the running assignments referred to the
// macro.
int DeleteSelectedMacroAndKeys(devices::COrvaneUSBDevice& device, CMacroControlUI& panel,
                               bool& keysChanged) {
  keysChanged = false;
  const int index = panel.GetSelectedMacroIndex();
  // The macro goes first: when its entry cannot be removed the keys must keep their numbers.
  if (index < 0 || panel.DeleteSelectedMacro() != index) return -1;
  // Other profile documents are changed before the running assignments, while index still names
  // the deleted macro.
  ForgetMacroInOtherProfiles(device, index);
  std::vector<profiles::KeyAssignEntry> keys = device.AssignedKeys();
  keysChanged = devices::ForgetMacro(keys, index);
  if (keysChanged) {
    device.ReplaceAssignedKeys(keys);  // relabels the page's keys
    device.SaveProfile();
  }
  // Runs whether or not any key changed, so the device's macro configuration reflects the
  // shortened list.
  device.LoadMacroConfig();
  return index;
}

// A document that cannot be read, or whose keys do not use the deleted macro, is left untouched; a
// failed write is only logged and the loop goes on to the next path.
void ForgetMacroInOtherProfiles(devices::COrvaneUSBDevice& device, int deleted) {
  // The running profile's keys are the current assignments, which the delete flow changes
  // itself; every other profile document of the device is rewritten here when its keys change.
  for (const std::string& path :
       profiles::OtherProfileDocumentPaths(device.UserDataFolder(), device.DefaultProfilePath())) {
    profiles::CBasicProfiledata document;
    if (document.ReadOtherEntry(path).isNull()) continue;
    std::vector<profiles::KeyAssignEntry> keys = document.GetOtherKeyList();
    if (!devices::ForgetMacro(keys, deleted)) continue;
    document.SetOtherKeyList(keys);
    if (document.SaveOtherEntry(path) != profiles::WriteResult::Ok)
      platform::DebugOutput("a profile's keys could not be moved off the deleted macro: " + path);
  }
}

// A menu open on another window is dismissed; menu_ is cleared in every case, so a menu on the
// same window is no longer tracked.
void MacroHandlers::SetWindow(CMainWnd* window) {
  if (window != window_ && toolkit::CMenuWnd::IsOpen(menu_)) menu_->Dismiss();
  menu_ = nullptr;
  window_ = window;
}

// Empty when no chooser is set, which the callers treat the same as a cancelled dialog.
std::string MacroHandlers::ChooseFile(bool save, std::string_view titleKey,
                                      const std::string& name) const {
  if (!chooseFile_) return {};
  toolkit::FileDialogOptions options;
  options.title = toolkit::CResourceManager::GetInstance().GetText(std::string(titleKey));
  options.filter = kMacroDialogFilter;
  options.initialName = name;
  return chooseFile_(save, options);
}

// False without a window; true only when the question box returns the confirmed value.
bool MacroHandlers::Ask(const std::string& textKey) const {
  return window_ != nullptr &&
         window_->ShowMessageBox(textKey, MessageBoxButtons::Question) == kMessageBoxConfirmed;
}

// An empty text key shows nothing.
void MacroHandlers::Tell(const std::string& textKey) const {
  // A notice has nothing to confirm.
  if (window_ != nullptr && !textKey.empty())
    std::ignore = window_->ShowMessageBox(textKey, MessageBoxButtons::Notice);
}

// Does nothing until key assignment handlers are set.
void MacroHandlers::WriteKeys(devices::COrvaneUSBDevice& device) {
  // The key assignment panel's "key_butt_prosave": macros first, then the key map, with its
  // messages and the profile saved.
  if (keyAssign_ != nullptr) keyAssign_->SaveAssignmentsToProfile(device);
}

// ----- The macro list -----

void MacroHandlers::AddMacro(devices::COrvaneUSBDevice& device) {
  // An empty name from AddNewMacro means nothing was added, so there is nothing to reload.
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr || panel->AddNewMacro().empty()) return;
  device.LoadMacroConfig();  // the key assignment panel offers the new macro
}

// The first question is always asked; the second only when an assigned key plays the selected
// macro, and declining either leaves everything as it was.
void MacroHandlers::DeleteMacro(devices::COrvaneUSBDevice& device) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr || !Ask(std::string(kMessageDeleteMacro))) return;
  const int index = panel->GetSelectedMacroIndex();
  if (index < 0) return;
  if (devices::UsesMacro(device.AssignedKeys(), index) && !Ask(std::string(kMessageMacroInUse)))
    return;
  bool keysChanged = false;
  if (DeleteSelectedMacroAndKeys(device, *panel, keysChanged) < 0) {
    Tell(std::string(kMacroNotSaved));
    return;
  }
  // Only needed when keys moved: the delete flow already saved the profile, and WriteKeys also
  // sends macros and key map to the device.
  if (keysChanged) WriteKeys(device);
}

// A negative index means nothing was renamed; an empty name with a valid index means the chosen
// name was taken.
void MacroHandlers::RenameMacro(devices::COrvaneUSBDevice& device) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr) return;
  const panels::MacroRenameResult renamed = panel->RenameSelectedMacro();
  if (renamed.index < 0) return;
  if (renamed.name.empty()) {
    Tell(std::string(kMessageNameTaken));
    return;
  }
  device.LoadMacroConfig();
  // Keys that play the macro show its new name.
  device.ReplaceAssignedKeys(device.AssignedKeys());
}

// The list's index is not used: the panel loads whatever it has selected.
void MacroHandlers::MacroChosen(devices::COrvaneUSBDevice& device, int) {
  if (CMacroControlUI* panel = MacroPanelOf(device)) panel->LoadSelectedMacro();
}

// ----- Editing -----

void MacroHandlers::SaveMacroEdit(devices::COrvaneUSBDevice& device) { SaveMacro(device); }

// Without a selected macro nothing is saved and no notice appears.
void MacroHandlers::SaveMacro(devices::COrvaneUSBDevice& device) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel != nullptr && panel->GetSelectedMacroIndex() >= 0 && !panel->SaveSelectedMacro())
    Tell(std::string(kMacroNotSaved));
}

void MacroHandlers::DiscardMacroEdit(devices::COrvaneUSBDevice& device) {
  if (CMacroControlUI* panel = MacroPanelOf(device)) panel->LoadSelectedMacro();
}

// Every edit of the action list is saved at once, as are DeleteAction, DeleteAllActions and the
// insert commands.
void MacroHandlers::MoveAction(devices::COrvaneUSBDevice& device, MacroActionMove move) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr) return;
  switch (move) {
    case MacroActionMove::Up:
      panel->MoveActionUp();
      break;
    case MacroActionMove::Down:
      panel->MoveActionDown();
      break;
    case MacroActionMove::ToTop:
      panel->MoveActionToTop();
      break;
    case MacroActionMove::ToBottom:
      panel->MoveActionToBottom();
      break;
  }
  SaveMacro(device);
}

void MacroHandlers::DeleteAction(devices::COrvaneUSBDevice& device) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr) return;
  panel->DeleteAction();
  SaveMacro(device);
}

void MacroHandlers::DeleteAllActions(devices::COrvaneUSBDevice& device) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr) return;
  panel->DeleteAllActions();
  SaveMacro(device);
}

void MacroHandlers::InsertMouseMove(devices::COrvaneUSBDevice& device,
                                    MouseMoveDirection direction) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr) return;
  // The direction's enum value is the variant sent with the move message.
  panel->InsertMouseAction(kMoveMessage, static_cast<int>(direction));
  SaveMacro(device);
}

// ----- Files -----

void MacroHandlers::ExportMacro(devices::COrvaneUSBDevice& device) {
  // A missing panel is folded into index -1, so the later panel uses only run with a panel.
  CMacroControlUI* panel = MacroPanelOf(device);
  const int index = panel != nullptr ? panel->GetSelectedMacroIndex() : -1;
  if (index < 0) return;
  const std::vector<std::string> names = panel->GetMacroNames();
  // The dialog suggests the macro's name with the macro file extension; an index past the name
  // list leaves the name empty.
  const std::string name = static_cast<size_t>(index) < names.size()
                               ? names[static_cast<size_t>(index)] + profiles::kMacroFileExtension
                               : std::string();
  const std::string path = ChooseFile(true, kMacroExportTitle, name);
  if (!path.empty() && !panel->ExportMacro(path)) Tell(std::string(kMacroExportFailed));
}

void MacroHandlers::ImportMacro(devices::COrvaneUSBDevice& device) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr) return;
  const std::string path = ChooseFile(false, kMacroImportTitle, "");
  if (path.empty()) return;
  // An empty imported name means failure, and the result's problem chooses the notice text.
  const panels::MacroImportResult imported = panel->ImportMacro(path);
  if (imported.name.empty()) {
    Tell(std::string(profiles::MacroProblemTextKey(imported.problem)));
    return;
  }
  device.LoadMacroConfig();
}

// ----- The action menu -----

void MacroHandlers::OpenActionMenu(devices::COrvaneUSBDevice& device, toolkit::TNotifyUI& msg) {
  // Only one menu is kept: an open one is dismissed before the new one is made.
  if (window_ == nullptr || MacroPanelOf(device) == nullptr) return;
  if (toolkit::CMenuWnd::IsOpen(menu_)) menu_->Dismiss();
  menu_ = nullptr;
  // The notification's mouse point is added to the window rectangle's top-left corner to place the
  // menu.
  const toolkit::UiRect frame = window_->GetWindowRect();
  menu_ = toolkit::CMenuWnd::CreateMenu(kMacroActionMenu,
                                        {frame.left + msg.ptMouse.x, frame.top + msg.ptMouse.y},
                                        &window_->GetPaintManager());
}

// True for every command in either table, even when no panel was found and nothing happened; false
// lets other handlers try the command.
bool MacroHandlers::OnMenuCommand(devices::COrvaneUSBDevice& device, std::string_view command) {
  for (const RecordingCommand& row : kRecordingCommands) {
    if (row.command != command) continue;
    if (CMacroControlUI* panel = MacroPanelOf(device))
      StartFromUser(device, ModeOf(row.time, *panel), row.placement);
    return true;
  }
  for (const ButtonCommand& row : kButtonCommands) {
    if (row.command != command) continue;
    CMacroControlUI* panel = MacroPanelOf(device);
    if (panel == nullptr) return true;
    panel->InsertMouseAction(row.message, row.variant);
    if (row.thenMessage != 0) panel->InsertMouseAction(row.thenMessage, row.variant);
    SaveMacro(device);
    return true;
  }
  return false;
}

// ----- Recording -----

void MacroHandlers::LockForRecording(devices::COrvaneUSBDevice& device, bool locked) {
  // Locking disables the selector list and the key assignment panel; unlocking enables them again.
  if (window_ != nullptr) {
    // The selector, its entries and the profile panel, and the key edit buttons.
    window_->SetEditLock(true, locked);
    EnableNamed(window_->GetPaintManager(), kSelectorListName, !locked);
  }
  if (devices::KeyAssignPanelLink* keys = device.GetKeyAssignPanel()) {
    if (auto* control = dynamic_cast<toolkit::CControlUI*>(keys)) control->SetEnabled(!locked);
  }
}

// The checks run in order: no editor, a recording already running on any device, then input
// capture; without a hook object the recording starts without installing capture.
MacroHandlers::RecordingStart MacroHandlers::BeginRecording(devices::COrvaneUSBDevice& device,
                                                            RecordTimeMode mode,
                                                            RecordPlacement placement) {
  CMacroControlUI* panel = MacroPanelOf(device);
  if (panel == nullptr) return RecordingStart::NoEditor;
  if (recording_ != nullptr) return RecordingStart::Busy;
  // Without a working input capture nothing would arrive: the editor is not locked for a
  // recording that records nothing.
  if (hook_ != nullptr && !hook_->InstallMacroRecording(HookModeOf(placement)))
    return RecordingStart::NoCapture;
  panel->StartRecording(mode);
  recording_ = &device;
  placement_ = placement;
  LockForRecording(device, true);
  return RecordingStart::Started;
}

// Only a capture failure is reported to the user; a missing editor or a running recording is
// ignored silently.
void MacroHandlers::StartFromUser(devices::COrvaneUSBDevice& device, RecordTimeMode mode,
                                  RecordPlacement placement) {
  if (BeginRecording(device, mode, placement) == RecordingStart::NoCapture)
    Tell(kCaptureUnavailableKey);
}

void MacroHandlers::StartRecording(devices::COrvaneUSBDevice& device) {
  if (CMacroControlUI* panel = MacroPanelOf(device))
    StartFromUser(device, ModeOf(TimeRule::Checked, *panel), RecordPlacement::Append);
}

// recording_ is cleared before the panel stops, so hook messages arriving afterwards are refused;
// the undo steps mirror BeginRecording, then the macro is saved. Returns null when nothing was
// recording.
devices::COrvaneUSBDevice* MacroHandlers::EndRecording() {
  if (recording_ == nullptr) return nullptr;
  if (stopLoop_ != nullptr) stopLoop_->StopTimer(stopTimer_);
  stopLoop_ = nullptr;
  devices::COrvaneUSBDevice* recorded = recording_;
  recording_ = nullptr;
  CMacroControlUI* panel = MacroPanelOf(*recorded);
  if (panel != nullptr) panel->StopRecording();
  if (hook_ != nullptr) hook_->RemoveMacroRecording();
  LockForRecording(*recorded, false);
  if (panel != nullptr) SaveMacro(*recorded);
  return recorded;
}

void MacroHandlers::StopRecordingAndSave(devices::COrvaneUSBDevice&) {
  // The recording belongs to the device it started on, even when another one is shown now.
  if (devices::COrvaneUSBDevice* recorded = EndRecording()) WriteKeys(*recorded);
}

// A newer request replaces any pending stop timer; the callback reads recording_ when it fires, so
// a recording already ended by then is not stopped twice.
void MacroHandlers::StopRecordingAfter(toolkit::MessageLoop& loop, uint32_t ms) {
  if (recording_ == nullptr) return;
  if (stopLoop_ != nullptr) stopLoop_->StopTimer(stopTimer_);
  stopLoop_ = &loop;
  stopTimer_ = loop.StartTimer(ms, [this] {
    if (devices::COrvaneUSBDevice* recorded = recording_) StopRecordingAndSave(*recorded);
  });
}

// Returns true once name matches any placement's keyboard or mouse message, even when the event is
// dropped: no panel, no record pointer, another device, or a placement other than the running one.
// lParam holds the address of the captured record.
bool MacroHandlers::OnHookMessage(devices::COrvaneUSBDevice& device, const std::string& name,
                                  int64_t wParam, int64_t lParam) {
  for (size_t p = 0; p < kPlacementHookModes.size(); ++p) {
    const char* keyMessage = hook::KeyboardHookMessage(kPlacementHookModes[p]);
    const char* mouseMessage = hook::MouseHookMessage(kPlacementHookModes[p]);
    const bool key = keyMessage != nullptr && name == keyMessage;
    const bool mouse = mouseMessage != nullptr && name == mouseMessage;
    if (!key && !mouse) continue;
    // The record lives in the hook's call, which sent this message and waits for it.
    // Only the running recording's own placement is taken.
    const auto placement = static_cast<RecordPlacement>(p);
    CMacroControlUI* panel = MacroPanelOf(device);
    if (panel == nullptr || lParam == 0 || recording_ != &device || placement != placement_)
      return true;
    const auto message = static_cast<uint32_t>(wParam);
    if (key)
      panel->RecordKeyEvent(placement, message,
                            *reinterpret_cast<const platform::LowLevelKeyRecord*>(lParam));
    else
      panel->RecordMouseEvent(placement, message,
                              *reinterpret_cast<const platform::LowLevelMouseRecord*>(lParam));
    return true;
  }
  return false;
}

// Null unless the window's current device is a keyboard or a mouse.
devices::COrvaneUSBDevice* MacroHandlers::CurrentDevice() const {
  devices::COrvaneUSBDevice* device = window_ != nullptr ? window_->GetCurrentDevice() : nullptr;
  return DeviceMeets(DeviceNeed::KeyboardOrMouse, device) ? device : nullptr;
}

bool MacroHandlers::OnMenuCommand(std::string_view command) {
  devices::COrvaneUSBDevice* device = CurrentDevice();
  return device != nullptr && OnMenuCommand(*device, command);
}

bool MacroHandlers::OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam) {
  // Recorded input belongs to the device being recorded for.
  devices::COrvaneUSBDevice* device = recording_ != nullptr ? recording_ : CurrentDevice();
  return device != nullptr && OnHookMessage(*device, name, wParam, lParam);
}

}  // namespace velmora::app
