// MacroHandlers: what the keyboard's and mouse's macro editor controls do in the main window.
// The panel edits the macro list and the macro files; these handlers tie it to the rest of the
// window: the key assignment panel's macro choices (the device's LoadMacroConfig), the keys
// that use a deleted macro, the file dialogs of import and export, the action menu, and
// recording from live input (the input hook in the placement's mode, the locks while it
// lasts, and the save-keys flow that writes the macros and the key map once it ends).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/dispatch/macro_routes.h"
#include "panels/macro/macro_control_ui.h"
#include "platform/input_records.h"
#include "toolkit/core/host.h"
#include "toolkit/core/message_loop.h"

namespace velmora::toolkit {
class CMenuWnd;
}

namespace velmora::app {

class CMainWnd;
class InputHookRoutes;
class KeyAssignRoutes;

// The macro editor of a keyboard's or mouse's page; null for another device or a page without
// one.
panels::CMacroControlUI* MacroPanelOf(devices::COrvaneUSBDevice& device);

// The filter of the macro file dialogs.
inline constexpr const char* kMacroDialogFilter = "Macro Files(*.mac)|*.mac;";
// The action menu a row's activation opens.
inline constexpr const char* kMacroActionMenu = "XML\\Menus\\macro_action_menu.xml";

// Removes macro `deleted` from the key assignments of the device's profiles other than the
// current one (each keeps its keys on their macros, see devices::ForgetMacro). A device keeps
// one document per profile; those the profile list names besides the running one are rewritten
// when their keys change.
void ForgetMacroInOtherProfiles(devices::COrvaneUSBDevice& device, int deleted);

// Shows macro index of the editor's list, as a click on it does; false when there is none.
bool SelectMacro(panels::CMacroControlUI& panel, int index);

// Deletes the editor's selected macro with its file, then moves every key of the device off it
// (its keys get their defaults, keys on later macros follow them down) and saves the profile;
// the key assignment panel's choices follow. The selected index, or -1 when nothing was
// deleted (nothing selected, or "macro.config" could not be written: no key changes then).
// keysChanged tells whether keys changed, so the key map must be written again.
int DeleteSelectedMacroAndKeys(devices::COrvaneUSBDevice& device, panels::CMacroControlUI& panel,
                               bool& keysChanged);

class MacroHandlers : public MacroRoutes {
 public:
  // Shows an open (save false) or save dialog; the chosen path, empty when cancelled.
  using FileChooser =
      std::function<std::string(bool save, const toolkit::FileDialogOptions& options)>;

  // The window whose message boxes, locks and menus the handlers use; null: none (an action
  // menu still open is closed, as it belongs to the window).
  void SetWindow(CMainWnd* window);
  // The hook that delivers recorded input; null: recording takes only what is handed in.
  void SetInputHook(InputHookRoutes* hook) { hook_ = hook; }
  // The key assignment handlers whose save-keys flow writes macros and key map.
  void SetKeyAssign(KeyAssignRoutes* keyAssign) { keyAssign_ = keyAssign; }
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

  void StartRecording(devices::COrvaneUSBDevice& device) override;
  void StopRecordingAndSave(devices::COrvaneUSBDevice& device) override;
  void AddMacro(devices::COrvaneUSBDevice& device) override;
  void DeleteMacro(devices::COrvaneUSBDevice& device) override;
  void RenameMacro(devices::COrvaneUSBDevice& device) override;
  void SaveMacroEdit(devices::COrvaneUSBDevice& device) override;
  void DiscardMacroEdit(devices::COrvaneUSBDevice& device) override;
  void ExportMacro(devices::COrvaneUSBDevice& device) override;
  void ImportMacro(devices::COrvaneUSBDevice& device) override;
  void MoveAction(devices::COrvaneUSBDevice& device, MacroActionMove move) override;
  void DeleteAction(devices::COrvaneUSBDevice& device) override;
  void DeleteAllActions(devices::COrvaneUSBDevice& device) override;
  void InsertMouseMove(devices::COrvaneUSBDevice& device, MouseMoveDirection direction) override;
  void MacroChosen(devices::COrvaneUSBDevice& device, int item) override;
  void SaveMacro(devices::COrvaneUSBDevice& device) override;
  void OpenActionMenu(devices::COrvaneUSBDevice& device, toolkit::TNotifyUI& msg) override;

  // A command of the action menu for device; false when it is none of the menu's.
  bool OnMenuCommand(devices::COrvaneUSBDevice& device, std::string_view command);
  // A macro message of the input hook (its registered name) for device, with the key or mouse
  // record as lParam; false when the name is not one.
  bool OnHookMessage(devices::COrvaneUSBDevice& device, const std::string& name, int64_t wParam,
                     int64_t lParam);
  // The same for the window's current device, when it is a keyboard or a mouse.
  bool OnMenuCommand(std::string_view command);
  bool OnHookMessage(const std::string& name, int64_t wParam, int64_t lParam);

  // Starts a recording on the device's editor: the panel records in mode, the hook delivers
  // the placement's messages and the selector, the profile panel and the key assignment panel
  // are locked. Nothing starts for a device without an editor, while a recording runs, or
  // when no input capture works here.
  enum class RecordingStart { Started, NoEditor, Busy, NoCapture };
  RecordingStart BeginRecording(devices::COrvaneUSBDevice& device, panels::RecordTimeMode mode,
                                panels::RecordPlacement placement);
  // Ends a recording as "macro_btn_stopredio" does, without the key map write: the editor
  // unlocked, the hook removed, the macro saved. The device recorded for, null when none ran.
  devices::COrvaneUSBDevice* EndRecording();
  // Ends the recording running now once ms have passed (a recording started from the device
  // API); the save-keys flow follows as after the stop button.
  void StopRecordingAfter(toolkit::MessageLoop& loop, uint32_t ms);
  bool IsRecording() const { return recording_ != nullptr; }
  // The device being recorded for; null when none.
  devices::COrvaneUSBDevice* RecordingDevice() const { return recording_; }
  panels::RecordPlacement RecordingPlacement() const { return placement_; }

 private:
  std::string ChooseFile(bool save, std::string_view titleKey, const std::string& name) const;
  [[nodiscard]] bool Ask(const std::string& textKey) const;
  void Tell(const std::string& textKey) const;
  // A recording the user started; one that cannot read the desktop's input is told.
  void StartFromUser(devices::COrvaneUSBDevice& device, panels::RecordTimeMode mode,
                     panels::RecordPlacement placement);
  void LockForRecording(devices::COrvaneUSBDevice& device, bool locked);
  void WriteKeys(devices::COrvaneUSBDevice& device);
  devices::COrvaneUSBDevice* CurrentDevice() const;

  CMainWnd* window_ = nullptr;
  InputHookRoutes* hook_ = nullptr;
  KeyAssignRoutes* keyAssign_ = nullptr;
  FileChooser chooseFile_;
  toolkit::CMenuWnd* menu_ = nullptr;
  devices::COrvaneUSBDevice* recording_ = nullptr;
  toolkit::MessageLoop* stopLoop_ = nullptr;
  toolkit::TimerHandle stopTimer_{};
  panels::RecordPlacement placement_ = panels::RecordPlacement::Append;
};

}  // namespace velmora::app
