// What the main window's dispatch hands to the macro editor.
#pragma once

#include "toolkit/core/ui_notify.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::app {

enum class MacroActionMove { Up, Down, ToTop, ToBottom };
enum class MouseMoveDirection { Left, Right, Up, Down };

// Handlers of the current keyboard's or mouse's macro editor.
class MacroRoutes {
 public:
  virtual ~MacroRoutes() = default;

  virtual void StartRecording(devices::COrvaneUSBDevice& device) = 0;
  // Stop recording, then save the macro.
  virtual void StopRecordingAndSave(devices::COrvaneUSBDevice& device) = 0;
  virtual void AddMacro(devices::COrvaneUSBDevice& device) = 0;
  virtual void DeleteMacro(devices::COrvaneUSBDevice& device) = 0;
  virtual void RenameMacro(devices::COrvaneUSBDevice& device) = 0;
  virtual void SaveMacroEdit(devices::COrvaneUSBDevice& device) = 0;
  virtual void DiscardMacroEdit(devices::COrvaneUSBDevice& device) = 0;
  virtual void ExportMacro(devices::COrvaneUSBDevice& device) = 0;
  virtual void ImportMacro(devices::COrvaneUSBDevice& device) = 0;
  virtual void MoveAction(devices::COrvaneUSBDevice& device, MacroActionMove move) = 0;
  virtual void DeleteAction(devices::COrvaneUSBDevice& device) = 0;
  virtual void DeleteAllActions(devices::COrvaneUSBDevice& device) = 0;
  // Insert a mouse move in that direction, then save.
  virtual void InsertMouseMove(devices::COrvaneUSBDevice& device, MouseMoveDirection direction) = 0;
  // "macro_name_list": a macro was chosen for editing.
  virtual void MacroChosen(devices::COrvaneUSBDevice& device, int item) = 0;
  // "macro_delay" lost focus: save the macro.
  virtual void SaveMacro(devices::COrvaneUSBDevice& device) = 0;
  // "itemactivate" of "macro_action": open the action menu.
  virtual void OpenActionMenu(devices::COrvaneUSBDevice& device, toolkit::TNotifyUI& msg) = 0;
};

}  // namespace velmora::app
