#pragma once

// CMacroControlUI ("MacroControl", the root of the "MacroSetControlUI" layout): the macro editor of
// a keyboard's or mouse's page. It shows the device's macro list ("macro.config" in the user data
// folder) and the actions of the selected macro (its ".mac" file), one MacroActionRow per action;
// it adds, renames, deletes, imports and exports macros, records actions from the key and mouse
// events the input hook delivers, and edits rows. The main window's macro handlers drive it; the
// device reads the files it writes.

#include <cstdint>
#include <string>
#include <vector>

#include "devices/device_links.h"
#include "panels/macro/macro_action_row.h"
#include "panels/macro/record_modes.h"
#include "platform/input_records.h"
#include "profiles/macro_file.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::toolkit {
class CListUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

inline constexpr const char* kMacroControlClass = "MacroControl";
// The scroll that follows a recorded row waits for this timer of the panel (50 ms).
inline constexpr int kMacroScrollTimerId = 4101;
inline constexpr uint32_t kMacroScrollDelayMs = 50;
// The fixed delay a new panel starts with.
inline constexpr uint32_t kDefaultFixedDelay = 50;
// What RenameSelectedMacro returns as the name for an empty or blank new name.
inline constexpr const char* kRenameNameEmpty = "IsEmpty";

// Outcome of a rename: index -1 when nothing was selected; name empty when the name is taken
// (index = the selected one), kRenameNameEmpty for a blank name, else the new name.
struct MacroRenameResult {
  std::string name;
  int index = -1;
};

// Outcome of an import: the new macro's name, or empty with the reason (None for an empty
// path).
struct MacroImportResult {
  std::string name;
  profiles::MacroFileProblem problem = profiles::MacroFileProblem::None;
};

class CMacroControlUI : public toolkit::CHorizontalLayoutUI, public devices::MacroPanelLink {
 public:
  CMacroControlUI();
  ~CMacroControlUI() override;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;
  void DoEvent(toolkit::TEventUI& event) override;
  // Attributes named "..._style" are the skin's row styles (attribute lists); others as usual.
  void SetAttribute(const std::string& name, const std::string& value) override;

  // The device's user data folder (ending in a separator).
  void SetDataFolder(const std::string& folder);
  const std::string& DataFolder() const { return dataFolder_; }
  // Fills "macro_name_list" and the macro names from "macro.config", replacing what they held
  // (nothing while the data folder is empty; a missing or broken document gives an empty list).
  void LoadMacroList();
  std::vector<std::string> GetMacroNames() const { return macroNames_; }

  // Shows the selected macro's actions (enables the macro controls), or an empty action list
  // when nothing is selected.
  void LoadSelectedMacro();
  // -1 when nothing is selected or the list is empty.
  int GetSelectedMacroIndex() const;
  // The selected macro's Guid; empty when none.
  std::string GetSelectedMacroGuid() const;
  // Creates "macro_<n>" (the first n free, case-blind) and selects it; empty when the list is
  // full or "macro.config" could not be written (nothing changes then).
  std::string AddNewMacro();
  // The same named after path's file name ("fire", "fire_2", ...).
  std::string AddMacroNamed(const std::string& path);
  // Renames the selected macro to the text of "macro_edit_macroname".
  MacroRenameResult RenameSelectedMacro();
  // Deletes the selected macro's file and entry, selects the first macro; returns the deleted
  // index (-1 when nothing was selected).
  int DeleteSelectedMacro();
  // Writes the selected macro's rows to its file (empty delay edits become "0"). False when
  // nothing is selected or the file could not be written.
  bool SaveSelectedMacro();
  // Shows the actions of the macro file at path (an empty list when it is missing); returns 1.
  int LoadMacroFile(const std::string& path);

  // Recording: the main window installs the hook; the panel times and places the events.
  void StartRecording(RecordTimeMode mode);
  void StopRecording();
  bool IsRecording() const { return recording_; }
  RecordTimeMode GetRecordTimeMode() const { return timeMode_; }
  // "macro_check_time" is checked (the main recording uses FixedTime).
  bool IsRecordTimeChecked() const;
  // A key event of the hook (message 0x100/0x104 down, anything else up).
  void RecordKeyEvent(RecordPlacement placement, uint32_t message,
                      const platform::LowLevelKeyRecord& record);
  // A mouse button event of the hook (messages 0x201-0x20C).
  void RecordMouseEvent(RecordPlacement placement, uint32_t message,
                        const platform::LowLevelMouseRecord& record);
  // A button action (0x201 ... 0x20C; variant 0 forward, 1 back for 0x20B/0x20C) or a move
  // (0x200; variant 0 left, 1 right, 2 up, 3 down, distance from the move edits) inserted after
  // the selected row (or the first), with the fixed delay.
  void InsertMouseAction(uint32_t message, int variant);

  void MoveActionToTop();
  void MoveActionToBottom();
  void MoveActionUp();
  void MoveActionDown();
  void DeleteAction();
  void DeleteAllActions();

  // Copies the selected macro's file byte for byte to path; false when nothing is selected or
  // the copy failed.
  bool ExportMacro(const std::string& path);
  // Checks the file at path, adds a macro named after it and copies the file as its macro file,
  // then shows it. A refused file changes nothing.
  MacroImportResult ImportMacro(const std::string& path);

  // Takes "macro_fixed_time_edit" as the fixed delay (held at 65535, written back when it
  // changed).
  void CommitFixedDelay();
  uint32_t GetFixedDelay() const { return fixedDelay_; }
  // Unlocks (true) or locks the editor; shows the start or the stop button.
  void SetEditingEnabled(bool enabled);

  // devices::MacroPanelLink
  void SetMacroNames(const std::vector<std::string>& names) override;

 private:
  toolkit::CListUI* NameList() const;
  toolkit::CListUI* ActionList() const;
  toolkit::CControlUI* Named(const char* name) const;
  std::vector<std::string> ListedNames() const;
  void EnableMacroControls(bool enabled);
  std::string AddMacro(const std::string& name);
  // Puts a recorded action at its place after the placement's rules.
  void PlaceRecordedRow(RecordPlacement placement, const Json::Value& event);
  void ReplaceSelectedKey(const Json::Value& event);
  void SetRowDelay(int row, uint32_t delay);
  void MoveSelectedRow(int to);
  void ScheduleScroll();
  void ScrollToSelection();
  bool InsideStopButton(int32_t screenX, int32_t screenY) const;

  std::string dataFolder_;
  std::vector<std::string> macroNames_;
  MacroRowStyles styles_;
  RecordTimeMode timeMode_ = RecordTimeMode::RealTime;
  bool recording_ = false;
  bool eventRecorded_ = false;
  uint32_t fixedDelay_ = kDefaultFixedDelay;
  uint32_t lastEventTime_ = 0;
};

}  // namespace velmora::panels
