// A main window stand-in for the dispatch tests: a headless window tree with the controls the
// tables name, a window and panels that record every operation they are asked for as
// "Method(args)" in one log, and devices of each kind to be the current device.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatch/main_dispatch.h"
#include "devices/device_interface_entry.h"
#include "devices/function_switch.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/usb_device.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/core/control.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::app::testing {

using Log = std::vector<std::string>;

// Joins the arguments with commas and adds no comma before the first one, so {"3","1"} gives "3,1"
// and an empty list gives "". The comma depends on whether the joined text is still empty, so an
// empty first argument followed by "x" gives just "x".
inline std::string Args(const std::vector<std::string>& args) {
  std::string joined;
  for (const std::string& arg : args) joined += (joined.empty() ? "" : ",") + arg;
  return joined;
}
// Builds one log entry in the "Method(args)" form that every recorder uses, so tests can compare
// the log against strings built the same way: Call("PickKey", {"2"}) gives "PickKey(2)" and
// Call("LoadProfile") gives "LoadProfile()".
inline std::string Call(const std::string& method, const std::vector<std::string>& args = {}) {
  return method + "(" + Args(args) + ")";
}
// Every number, enum and bool in the log goes through this, so a bool true is written as "1" and
// false as "0".
inline std::string Num(long long value) { return std::to_string(value); }

// A device base of a kind that records the device operations the dispatch runs.
class RecordingDevice : public devices::COrvaneUSBDevice {
 public:
  // Gives the device only a family: the slot passed to SetIdentity has nothing else set. The log
  // is held by reference, so device calls land in the same log as the window's and panels' calls,
  // in the order they happened.
  RecordingDevice(devices::Family family, Log& log) : log_(log) {
    devices::InterfaceSlot slot;
    slot.entry.family = family;
    SetIdentity(slot);
  }
  // Only records the call, so a test can check that the dispatch reloaded the profile without any
  // real transfer.
  void LoadProfile() override { log_.push_back(Call("LoadProfile")); }
  // Always answers Ok after recording the profile index and value, so the dispatch always takes
  // its success path here.
  transport::CommandResult WriteParameterRecord(int profileIndex, int value) override {
    log_.push_back(Call("WriteParameterRecord", {Num(profileIndex), Num(value)}));
    return transport::CommandResult::Ok;
  }
  // Stores the state in page as well as recording it, so GetFunctionSwitch reads back whatever the
  // dispatch last set.
  void SetFunctionSwitch(int state) override {
    log_.push_back(Call("SetFunctionSwitch", {Num(state)}));
    page = state;
  }
  int GetFunctionSwitch() const override { return page; }
  // Records the index and returns whatever the test put in pickAnswer, which lets a case steer the
  // dispatch's branch on the pick.
  devices::KeyPick PickKey(int index) override {
    log_.push_back(Call("PickKey", {Num(index)}));
    return pickAnswer;
  }

  // The recording devices start on their key page, where a picture's key is picked.
  int page = devices::kKeyPageSwitch;
  // Defaults to Selected, so picking a key succeeds unless a case changes it.
  devices::KeyPick pickAnswer = devices::KeyPick::Selected;

 private:
  // Borrowed from the owner, so the Log must outlive this device. DispatchWindow declares its log
  // before the devices, so the log is built first and destroyed last.
  Log& log_;
};

// The window's operations, recorded.
class RecordingWindow : public MainWindowActions {
 public:
  // Keeps a reference to the shared log, so the window's entries interleave with the devices' and
  // panels' entries in call order.
  explicit RecordingWindow(Log& log) : log_(log) {}

  void RunWindowInit() override { log_.push_back(Call("RunWindowInit")); }
  void OnRootResized() override { log_.push_back(Call("OnRootResized")); }
  void CloseToTray() override { log_.push_back(Call("CloseToTray")); }
  void HideWindow() override { log_.push_back(Call("HideWindow")); }
  void FlipLightControl() override { log_.push_back(Call("FlipLightControl")); }
  void SendSystemCommand(SystemCommand command) override {
    // Records the command as its underlying int, so expectations compare against the enum cast to
    // int.
    log_.push_back(Call("SendSystemCommand", {Num(static_cast<int>(command))}));
  }
  void OpenLanguageMenu(toolkit::CControlUI& anchor) override {
    // Records the anchor by name, which shows which control the menu was opened from.
    log_.push_back(Call("OpenLanguageMenu", {anchor.GetName()}));
  }
  void OpenSkinWindow(toolkit::CControlUI& anchor) override {
    log_.push_back(Call("OpenSkinWindow", {anchor.GetName()}));
  }
  void OpenSettingsWindow(bool centred) override {
    // A centred window is recorded as "1" and an uncentred one as "0".
    log_.push_back(Call("OpenSettingsWindow", {Num(centred)}));
  }
  int ShowMessageBox(const std::string& textKey, MessageBoxButtons buttons) override {
    // Records the text key and the buttons as an int, then returns messageBoxAnswer, so a case
    // chooses which branch the dispatch takes after the box.
    log_.push_back(Call("ShowMessageBox", {textKey, Num(static_cast<int>(buttons))}));
    return messageBoxAnswer;
  }
  void StartProfileSwitchTimer() override { log_.push_back(Call("StartProfileSwitchTimer")); }
  void PostWindowMessage(uint32_t message, toolkit::UiWParam wParam,
                         toolkit::UiLParam lParam) override {
    // Records the message and both parameters in decimal, in that order.
    log_.push_back(Call("PostWindowMessage", {Num(message), Num(wParam), Num(lParam)}));
  }
  // Not recorded; it only reports audioDaemonKnown, which decides whether the dispatch may go on
  // to SendAudioDaemonMessage.
  bool IsAudioDaemonKnown() const override { return audioDaemonKnown; }
  bool SendAudioDaemonMessage(toolkit::UiWParam wParam, toolkit::UiLParam lParam) override {
    // Always reports that the message was sent.
    log_.push_back(Call("SendAudioDaemonMessage", {Num(wParam), Num(lParam)}));
    return true;
  }
  void LaunchDesktopSettings(DesktopSettings which) override {
    log_.push_back(Call("LaunchDesktopSettings", {Num(static_cast<int>(which))}));
  }
  // Not recorded. It stays null until a case points currentDevice at one of DispatchWindow's
  // devices, so by default the dispatch sees no device.
  devices::COrvaneUSBDevice* GetCurrentDevice() const override { return currentDevice; }
  toolkit::CControlUI* GetTitleButton(TitleButton button) const override {
    // Looks the button up in titleButtons and returns null for any button that has no entry.
    auto it = titleButtons.find(button);
    return it != titleButtons.end() ? it->second : nullptr;
  }
  void OnDeviceEntrySelected() override { log_.push_back(Call("OnDeviceEntrySelected")); }
  void SelectPreviousDevice() override { log_.push_back(Call("SelectPreviousDevice")); }
  void SelectNextDevice() override { log_.push_back(Call("SelectNextDevice")); }
  void SetEditLock(bool lockSelector, bool locked) override {
    // std::to_string of a bool also gives "1" or "0", so these entries read the same as ones
    // written with Num.
    log_.push_back(Call("SetEditLock", {std::to_string(lockSelector), std::to_string(locked)}));
  }

  // The answer every message box gives; it starts as confirmed, so a dialog goes ahead unless a
  // case says otherwise.
  int messageBoxAnswer = kMessageBoxConfirmed;
  // Starts false, so the audio daemon counts as unknown unless a case sets it.
  bool audioDaemonKnown = false;
  // Not owned; it must point at a device that lives as long as the window.
  devices::COrvaneUSBDevice* currentDevice = nullptr;
  // DispatchWindow fills this with the six title buttons found in its tree.
  std::map<TitleButton, toolkit::CControlUI*> titleButtons;

 private:
  Log& log_;
};

// Every panel, recorded; each call also notes the device it was given.
class RecordingPanels : public LightingPanelRoutes,
                        public ColourPickerRoutes,
                        public KeyAssignRoutes,
                        public MacroRoutes,
                        public ShootingRoutes,
                        public HeadsetRoutes,
                        public SyncLightingRoutes,
                        public ProfileRoutes,
                        public MouseSettingsRoutes,
                        public PointerPreferenceRoutes,
                        public AudioLightingRoutes {
 public:
  using Device = devices::COrvaneUSBDevice;
  using Control = toolkit::CControlUI;
  // Shares the log with the window and devices. The panel entries are written in the same
  // "Method(args)" form.
  explicit RecordingPanels(Log& log) : log_(log) {}

  PanelRoutes Routes() {
    // Points every route at this one object, so a call into any panel ends up in the shared log
    // and, when it carries a device, in devices.
    return PanelRoutes{.lighting = this,
                       .colourPicker = this,
                       .keyAssign = this,
                       .macros = this,
                       .shooting = this,
                       .headset = this,
                       .syncLighting = this,
                       .profiles = this,
                       .mouseSettings = this,
                       .pointerPreferences = this,
                       .audioLighting = this};
  }

  // LightingPanelRoutes
  void PaletteOptionClicked(Device& d, int i) override {
    // Goes through Note, so the device the dispatch chose is kept in devices next to the logged
    // call.
    Note(d, "PaletteOptionClicked", {Num(i)});
  }
  void AudioPaletteOptionClicked(Device& d, int i) override {
    // Kept separate from PaletteOptionClicked, so a case can tell which palette the dispatch
    // routed to.
    Note(d, "AudioPaletteOptionClicked", {Num(i)});
  }
  void CustomColourModeChosen(Device& d, int mode) override {
    Note(d, "CustomColourModeChosen", {Num(mode)});
  }
  // Has no arguments, so the entry is "AudioBackgroundCleared()".
  void AudioBackgroundCleared(Device& d) override { Note(d, "AudioBackgroundCleared"); }
  void ModeChosen(Device& d, int item) override { Note(d, "ModeChosen", {Num(item)}); }
  void CustomModeChosen(Device& d, int item) override { Note(d, "CustomModeChosen", {Num(item)}); }
  void SecondaryModeChosen(Device& d, int item) override {
    Note(d, "SecondaryModeChosen", {Num(item)});
  }
  void AudioStyleChosen(Device& d, int item) override { Note(d, "AudioStyleChosen", {Num(item)}); }
  void DirectionChanged(Device& d, LightDirection dir, bool on) override {
    // Records the direction as an int and the on state as 0 or 1; for example, direction 2
    // switched on gives "DirectionChanged(2,1)".
    Note(d, "DirectionChanged", {Num(static_cast<int>(dir)), Num(on)});
  }
  void MultiColourChanged(Device& d, bool on) override { Note(d, "MultiColourChanged", {Num(on)}); }
  void AudioMultiColourChanged(Device& d, bool on) override {
    Note(d, "AudioMultiColourChanged", {Num(on)});
  }
  void AudioColourTargetChanged(Device& d, AudioColourTarget t, bool on) override {
    Note(d, "AudioColourTargetChanged", {Num(static_cast<int>(t)), Num(on)});
  }
  void BrightnessChanged(Device& d, int v) override { Note(d, "BrightnessChanged", {Num(v)}); }
  void SpeedChanged(Device& d, int v) override { Note(d, "SpeedChanged", {Num(v)}); }
  void ColourEdited(Device& d, ColourComponent c, Control& edit) override {
    // Records the component as an int and the edit by name, which shows which edit box the colour
    // came from.
    Note(d, "ColourEdited", {Num(static_cast<int>(c)), edit.GetName()});
  }
  void AudioColourEdited(Device& d, ColourComponent c, Control& edit) override {
    Note(d, "AudioColourEdited", {Num(static_cast<int>(c)), edit.GetName()});
  }
  void ColourDisplayClicked(Device& d) override { Note(d, "ColourDisplayClicked", {}); }
  void PaletteColourChanged(Device& d, uint32_t argb) override {
    // The colour is written in decimal, so 0xFF000000 appears as "4278190080".
    Note(d, "PaletteColourChanged", {Num(argb)});
  }
  void AudioPaletteColourChanged(Device& d, uint32_t argb) override {
    Note(d, "AudioPaletteColourChanged", {Num(argb)});
  }
  void KeySelectionFinished(Device& d, toolkit::TNotifyUI& msg) override {
    // Only the message type is kept, not the sender or parameters.
    Note(d, "KeySelectionFinished", {msg.sType});
  }
  void MouseZoneSelectionFinished(Device& d, toolkit::TNotifyUI& msg) override {
    Note(d, "MouseZoneSelectionFinished", {msg.sType});
  }
  // ColourPickerRoutes
  void PickDpiStageColour(Device& d, int stage) override {
    // Records which stage's colour is being picked.
    Note(d, "PickDpiStageColour", {Num(stage)});
  }
  // KeyAssignRoutes
  void ApplyAssignment(Device& d) override { Note(d, "ApplyAssignment"); }
  void RestoreKeyDefault(Device& d) override { Note(d, "RestoreKeyDefault"); }
  void CancelKeyEdit(Device& d) override { Note(d, "CancelKeyEdit"); }
  void SaveAssignmentsToProfile(Device& d) override { Note(d, "SaveAssignmentsToProfile"); }
  // Records the chosen item index as the combo reported it.
  void FunctionTypeChosen(Device& d, int item) override {
    Note(d, "FunctionTypeChosen", {Num(item)});
  }
  void MacroRepeatModeChosen(Device& d, int item) override {
    Note(d, "MacroRepeatModeChosen", {Num(item)});
  }
  void ModifierChanged(Device& d, int modifier, bool on) override {
    // Records the modifier index and its new state.
    Note(d, "ModifierChanged", {Num(modifier), Num(on)});
  }
  void KeyCaptured(Device& d, uint32_t keyMessage, const platform::LowLevelKeyRecord& r) override {
    // Records the key message and the key record's virtual key code, both as ints.
    Note(d, "KeyCaptured", {Num(static_cast<int>(keyMessage)), Num(static_cast<int>(r.vkCode))});
  }
  // MacroRoutes
  void StartRecording(Device& d) override { Note(d, "StartRecording"); }
  void StopRecordingAndSave(Device& d) override { Note(d, "StopRecordingAndSave"); }
  void AddMacro(Device& d) override { Note(d, "AddMacro"); }
  void DeleteMacro(Device& d) override { Note(d, "DeleteMacro"); }
  void RenameMacro(Device& d) override { Note(d, "RenameMacro"); }
  void SaveMacroEdit(Device& d) override { Note(d, "SaveMacroEdit"); }
  void DiscardMacroEdit(Device& d) override { Note(d, "DiscardMacroEdit"); }
  void ExportMacro(Device& d) override { Note(d, "ExportMacro"); }
  void ImportMacro(Device& d) override { Note(d, "ImportMacro"); }
  void MoveAction(Device& d, MacroActionMove move) override {
    // Records the move as its underlying int.
    Note(d, "MoveAction", {Num(static_cast<int>(move))});
  }
  void DeleteAction(Device& d) override { Note(d, "DeleteAction"); }
  void DeleteAllActions(Device& d) override { Note(d, "DeleteAllActions"); }
  void InsertMouseMove(Device& d, MouseMoveDirection dir) override {
    // Records the direction as its underlying int.
    Note(d, "InsertMouseMove", {Num(static_cast<int>(dir))});
  }
  void MacroChosen(Device& d, int item) override { Note(d, "MacroChosen", {Num(item)}); }
  void SaveMacro(Device& d) override { Note(d, "SaveMacro"); }
  void OpenActionMenu(Device& d, toolkit::TNotifyUI& msg) override {
    // As with the other notification routes, only the message type is recorded.
    Note(d, "OpenActionMenu", {msg.sType});
  }
  // ShootingRoutes
  void SavePattern(Device& d) override { Note(d, "SavePattern"); }
  void ResetPattern(Device& d) override { Note(d, "ResetPattern"); }
  void ImportPattern(Device& d) override { Note(d, "ImportPattern"); }
  void ExportPattern(Device& d) override { Note(d, "ExportPattern"); }
  void PreviousBullet(Device& d) override { Note(d, "PreviousBullet"); }
  void NextBullet(Device& d) override { Note(d, "NextBullet"); }
  void WeaponChanged(Device& d, int weapon, bool on) override {
    // Records the weapon index and whether its option is now on.
    Note(d, "WeaponChanged", {Num(weapon), Num(on)});
  }
  void BulletChanged(Device& d, int bullet, bool on) override {
    Note(d, "BulletChanged", {Num(bullet), Num(on)});
  }
  void AxisOptionChanged(Device& d, ShootingAxis axis, bool on) override {
    Note(d, "AxisOptionChanged", {Num(static_cast<int>(axis)), Num(on)});
  }
  void ValueEdited(Device& d, ShootingValue value, Control& edit) override {
    // Records which value it is, as an int, and the name of the edit it came from.
    Note(d, "ValueEdited", {Num(static_cast<int>(value)), edit.GetName()});
  }
  // HeadsetRoutes
  bool SaveCustomEqualiser(Device& d) override {
    // Records the call and then returns equaliserSaves, so a case can make the save report
    // failure.
    Note(d, "SaveCustomEqualiser");
    return equaliserSaves;
  }
  void DeleteCustomEqualiser(Device& d) override { Note(d, "DeleteCustomEqualiser"); }
  void CustomEqualiserChosen(Device& d, int item) override {
    Note(d, "CustomEqualiserChosen", {Num(item)});
  }
  void VoicePresetChanged(Device& d, int preset, bool on) override {
    // Records the preset index and its state; the equaliser presets below use the same form.
    Note(d, "VoicePresetChanged", {Num(preset), Num(on)});
  }
  void EqualiserPresetChanged(Device& d, int preset, bool on) override {
    Note(d, "EqualiserPresetChanged", {Num(preset), Num(on)});
  }
  void VoiceChangerSwitched(Device& d, bool on) override {
    Note(d, "VoiceChangerSwitched", {Num(on)});
  }
  void MicrophoneSwitched(Device& d, bool on) override { Note(d, "MicrophoneSwitched", {Num(on)}); }
  void MonitoringSwitched(Device& d, bool on) override { Note(d, "MonitoringSwitched", {Num(on)}); }
  void EqualiserBandChanged(Device& d, int band, int v) override {
    // Records the band index and its new value.
    Note(d, "EqualiserBandChanged", {Num(band), Num(v)});
  }
  void MicrophoneLevelChanged(Device& d, int v) override {
    Note(d, "MicrophoneLevelChanged", {Num(v)});
  }
  void MonitoringLevelChanged(Device& d, int v) override {
    Note(d, "MonitoringLevelChanged", {Num(v)});
  }
  // SyncLightingRoutes
  void ApplySameMode(Device& d) override { Note(d, "ApplySameMode"); }
  // ProfileRoutes
  void NewProfile(Device& d) override { Note(d, "NewProfile"); }
  // The profile routes only record; no profile state changes in this fixture.
  void DeleteProfile(Device& d) override { Note(d, "DeleteProfile"); }
  void ExportProfile(Device& d) override { Note(d, "ExportProfile"); }
  void ImportProfile(Device& d) override { Note(d, "ImportProfile"); }
  void CopyProfile(Device& d) override { Note(d, "CopyProfile"); }
  void ResetProfile(Device& d) override { Note(d, "ResetProfile"); }
  void SaveEditedName(Device& d) override { Note(d, "SaveEditedName"); }
  void ToggleFolded(Device& d) override { Note(d, "ToggleFolded"); }
  // Records the page number that the dispatch asked the panel to show.
  void ShowPageNumber(Device& d, int page) override { Note(d, "ShowPageNumber", {Num(page)}); }
  // MouseSettingsRoutes
  void StageEnabledChanged(Device& d, int stage, bool on) override {
    // Records the stage index and whether that stage is now enabled.
    Note(d, "StageEnabledChanged", {Num(stage), Num(on)});
  }
  void StageSelectChanged(Device& d, int stage, bool on) override {
    Note(d, "StageSelectChanged", {Num(stage), Num(on)});
  }
  void PollingRateChanged(Device& d, int rate, bool on) override {
    // Records the rate option index, not a rate in hertz, together with its state.
    Note(d, "PollingRateChanged", {Num(rate), Num(on)});
  }
  void SettingsOptionChanged(Device& d, int option, bool on) override {
    Note(d, "SettingsOptionChanged", {Num(option), Num(on)});
  }
  // PointerPreferenceRoutes
  void PointerPrecisionChanged(Device& d, bool on) override {
    // Records the new state of the pointer option as 0 or 1.
    Note(d, "PointerPrecisionChanged", {Num(on)});
  }
  void ScrollsPageChanged(Device& d, bool on) override { Note(d, "ScrollsPageChanged", {Num(on)}); }
  void PointerSpeedChanged(Device& d, int v) override { Note(d, "PointerSpeedChanged", {Num(v)}); }
  void ScrollLinesChanged(Device& d, int v) override { Note(d, "ScrollLinesChanged", {Num(v)}); }
  void DoubleClickTimeChanged(Device& d, int v) override {
    Note(d, "DoubleClickTimeChanged", {Num(v)});
  }
  void PointerPageShown(Device& d) override { Note(d, "PointerPageShown"); }
  void StageValueChanged(Device& d, int stage, int v) override {
    // Changed, dragged and edited stage values are recorded under different names, so a case can
    // tell which slider or edit event the dispatch routed.
    Note(d, "StageValueChanged", {Num(stage), Num(v)});
  }
  void StageValueDragged(Device& d, int stage, int v) override {
    Note(d, "StageValueDragged", {Num(stage), Num(v)});
  }
  void StageValueEdited(Device& d, int stage, Control& edit) override {
    // Records the stage index and the edit's name; the text in the edit is not read.
    Note(d, "StageValueEdited", {Num(stage), edit.GetName()});
  }
  // AudioLightingRoutes
  void OpenAudioStyleWindow() override { log_.push_back(Call("OpenAudioStyleWindow")); }
  // Like OpenAudioStyleWindow, this is logged without a device entry.
  void ResetAudioStyleDocument() override { log_.push_back(Call("ResetAudioStyleDocument")); }

  // Starts true, so equaliser saves succeed unless a case sets this to false.
  bool equaliserSaves = true;
  // The device of every call that was given one, in order.
  std::vector<Device*> devices;

 private:
  // Records the device before the log line. Only calls that carry a device add to devices, so
  // devices and the log line up index by index only while no other entries come between them.
  void Note(Device& device, const std::string& method, const std::vector<std::string>& args = {}) {
    devices.push_back(&device);
    log_.push_back(Call(method, args));
  }
  Log& log_;
};

// The controls the cases send from, in one headless window.
inline constexpr const char* kDispatchWindowXml = R"(
<VerticalLayout name="root">
  <Button name="closebtn"/><Button name="minbtn"/><Button name="maxbtn"/>
  <Button name="restorebtn"/><Button name="skinbtn"/><Button name="setbtn"/>
  <Button name="nodevice_ok_btn"/><Button name="control_light_status"/>
  <Button name="KEY_5"/><Button name="key_17"/><Button name="key_abc"/>
  <Button name="color_option_3"/><Button name="DPI_color_option_2"/>
  <Button name="windowdeviceset_0"/><Button name="windowdeviceset_1"/>
  <Button name="windowdeviceset_2"/><Button name="Device_Add_Btn"/>
  <Button name="default_btn"/><Button name="reset_repeat_btn"/><Button name="Deng_ColorDP_Btn"/>
  <Button name="key_butt_keysave"/><Button name="profile_fun_spread_btn"/>
  <Button name="PROFILE_FUN_SPREAD_BTN"/><Button name="macro_inset_moveupkey_btn"/>
  <Button name="shootdate_save_btn"/><Button name="custom_bright_color_btn"/>
  <Button name="hs_EQ_btn_save"/><Button name="device_select_next"/>
  <Button name="music_setting_btn"/><Button name="language_btn"/><Button name="unknown_btn"/>
  <Option name="deng_Op_tab" group="tabs"/><Option name="key_Op_tab" group="tabs"/>
  <Option name="Virtual7.1_Op_tab" group="tabs"/><Option name="cursor_Op_tab" group="tabs"/>
  <Option name="repeat_delay_check_0" group="delay"/><Option name="repeat_delay_check_2" group="delay"/>
  <Option name="repeat_delay_check_7" group="delay"/>
  <Option name="polling_rate_option_1" group="rate"/><Option name="polling_rate_option_3" group="rate"/>
  <CheckBox name="winlockflag_option"/><CheckBox name="wflag_option"/><CheckBox name="6flag_option"/>
  <CheckBox name="DPI_enable_check_2"/><CheckBox name="magic_enable_option"/>
  <CheckBox name="key_ComBox_check_1"/><CheckBox name="deng_FXR_check"/>
  <Option name="device_select"/>
  <Slider name="R_light_slider" min="0" max="255"/><Slider name="G_light_slider" min="0" max="255"/>
  <Slider name="B_light_slider" min="0" max="255"/>
  <Label name="R_light_label"/><Label name="G_light_label"/><Label name="B_light_label"/>
  <Slider name="kivra_DPI_slider_2" min="0" max="10000"/><Edit name="kivra_DPI_edit_2"/>
  <Slider name="DPI_slider_1" min="0" max="10000"/><Slider name="repeat_rate_slider" min="0" max="100"/>
  <Slider name="deng_light_slider" min="0" max="24"/><Slider name="7720_eq_hz_slider_4" min="0" max="20"/>
  <Edit name="keyset_keyboard_text_edit"/><Edit name="keyset_macro_cycle_edit"/>
  <Edit name="deng_edit_G"/><Edit name="DPI_edit_3"/><Edit name="bullet_delay_eidt"/>
  <Combo name="keyset_media_combo"/><Combo name="keyset_function_combo"/>
  <Combo name="device_profile_combo"/><Combo name="light_combo_modeSelect"/>
  <Combo name="light_combo_ZZCCmodeSelect"/>
  <ColorPalette name="deng_Color_Pallet"/>
  <Container name="device_key_light"/><Container name="mouse_device_key_light"/>
  <List name="macro_action"/>
</VerticalLayout>)";

// The window: its tree, the recording window and panels, the dispatch over them, and one
// device of each kind. Notifications the controls themselves send reach the dispatch too.
class DispatchWindow : public toolkit::INotifyUI {
 public:
  // Members are built in the order they are declared: log, window, panels, dispatch, devices,
  // host, manager. So the log exists before anything refers to it, and window and panels exist
  // before dispatch is built over them.
  DispatchWindow()
      : window(log),
        panels(log),
        dispatch(window, panels.Routes()),
        keyboard(devices::Family::Keyboard, log),
        mouse(devices::Family::Mouse, log),
        mousePad(devices::Family::MousePad, log),
        headset(devices::Family::Headset, log) {
    // Runs after every member is built, and binds the paint manager to the headless host before a
    // tree is attached.
    manager.Init(&host, nullptr, "dispatch");
    // Builds the control tree from kDispatchWindowXml and attaches it, so every name the cases
    // send from can be found.
    manager.AttachDialog(toolkit::CDialogBuilder().Create(kDispatchWindowXml));
    // Registers this window so notifications raised by the controls themselves reach Notify.
    // Notify passes them on only when forwardControlNotes is set.
    manager.AddNotifier(this);
    // Maps each title button to its control in the tree, so the dispatch's title-button lookups
    // return these controls.
    window.titleButtons = {
        {TitleButton::Close, Find("closebtn")},  {TitleButton::Minimise, Find("minbtn")},
        {TitleButton::Maximise, Find("maxbtn")}, {TitleButton::Restore, Find("restorebtn")},
        {TitleButton::Skin, Find("skinbtn")},    {TitleButton::Set, Find("setbtn")}};
  }
  // Unregisters before the members are destroyed, so the manager, which is destroyed first, holds
  // no pointer to this window while it is torn down.
  ~DispatchWindow() override { manager.RemoveNotifier(this); }

  void Notify(toolkit::TNotifyUI& msg) override {
    // Notes the controls raise themselves are dropped unless a case sets forwardControlNotes. The
    // dispatch's result is discarded, since no caller waits on it here.
    if (forwardControlNotes) std::ignore = dispatch.Notify(msg);
  }

  // The control of exactly that name (the manager's lookup ignores case).
  toolkit::CControlUI* Find(const std::string& name) {
    // Searches the whole tree with an exact, case-sensitive comparison, so
    // "profile_fun_spread_btn" and "PROFILE_FUN_SPREAD_BTN" are found as two different controls.
    return manager.GetRoot()->FindControl(
        [&name](toolkit::CControlUI* control) { return control->GetName() == name; },
        toolkit::UIFIND_ALL);
  }
  toolkit::COptionUI* Option(const std::string& name) {
    // The name must be in the tree, because the result of Find is dereferenced with no check.
    return static_cast<toolkit::COptionUI*>(Find(name)->GetInterface("Option"));
  }
  toolkit::CProgressUI* Slider(const std::string& name) {
    // The tree's sliders are reached through the "Progress" interface, which is enough for
    // SetValue. As with Option, the name must exist.
    return static_cast<toolkit::CProgressUI*>(Find(name)->GetInterface("Progress"));
  }

  // Sends event from the control of that name (none when name is empty) to the dispatch.
  DefaultHandling Send(const std::string& event, const std::string& name,
                       toolkit::UiWParam wParam = 0) {
    // Starts from a fresh message, so any field not set below keeps its default.
    toolkit::TNotifyUI msg;
    msg.sType = event;
    // An empty name sends a note with no sender, so a case can check how the dispatch handles
    // senderless notes.
    msg.pSender = name.empty() ? nullptr : Find(name);
    msg.wParam = wParam;
    // Returns the dispatch's answer, so a case can check whether the event was left to default
    // handling.
    return dispatch.Notify(msg);
  }
  // Sets an option's state quietly and sends "selectchanged" from it.
  void Select(const std::string& name, bool selected) {
    // The state is set before the note is sent, so the dispatch reads the new selection when it
    // handles "selectchanged".
    Option(name)->Selected(selected, false);
    std::ignore = Send(toolkit::kNotifySelectChanged, name);
  }
  // Sets a slider's value and sends event from it.
  void Slide(const std::string& name, int value, const char* event = toolkit::kNotifyValueChanged) {
    // Sets the value first, so the dispatch reads the new value. The event can be replaced, for
    // example to send a drag-style event instead of valuechanged.
    Slider(name)->SetValue(value);
    std::ignore = Send(event, name);
  }

  // Declared first, so it is built before every recorder that holds a reference to it.
  Log log;
  RecordingWindow window;
  RecordingPanels panels;
  // Built over window and the panel routes, and used by both Send and Notify.
  MainDispatch dispatch;
  // Each device writes to the shared log; cases point window.currentDevice at one of them to
  // choose the current device.
  RecordingDevice keyboard, mouse, mousePad, headset;
  // Declared before manager, so the host is built before Init binds the manager to it and is
  // destroyed after the manager.
  toolkit::HeadlessHost host;
  toolkit::CPaintManagerUI manager;
  // Starts false, so only notes sent through Send reach the dispatch unless a case turns
  // forwarding on.
  bool forwardControlNotes = false;
};

}  // namespace velmora::app::testing
