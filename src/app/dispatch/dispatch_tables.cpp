/*
 * Holds the tables that turn each toolkit event of the main window into work, one set per event
 * kind: clicks, combo selections, option changes, slider moves and drags, edits losing or gaining
 * focus, palette colours, rubber-band selections and item activation. Each row pairs a control
 * name or name prefix, and the device it needs, with a run function that takes the RouteCall. Most
 * runs hand the current device to one panel interface in c.routes and do nothing when that
 * interface is null. The others act on the window alone or call the shared operations in
 * device_operations. The accessors at the end expose each static array as a span for the dispatch
 * to search.
 */
#include "app/dispatch/dispatch_tables.h"

#include <optional>
#include <tuple>

#include "app/dispatch/device_operations.h"

namespace velmora::app {
namespace {

using enum DeviceNeed;
using enum NameMatch;
using Call = const RouteCall&;

// The key assignment is applied as "key_butt_keysave" does.
void ApplyKeyAssignment(Call c) {
  // Shared by the "key_butt_keysave" row and by every row of kApplyingCombos and kApplyingEdits,
  // so any change to the assignment's controls applies it at once, exactly as the save button
  // does.
  if (auto* r = c.routes.keyAssign) r->ApplyAssignment(*c.device);
}

// Reports a failed save of the headset's custom equaliser to the user.
void SaveCustomEqualiser(Call c) {
  HeadsetRoutes* headset = c.routes.headset;
  // With no headset routes nothing is saved and no message is shown; "message_text_5" appears only
  // when the headset panel returns false from its save.
  if (headset == nullptr || headset->SaveCustomEqualiser(*c.device)) return;
  // A notice has nothing to confirm.
  std::ignore = c.window.ShowMessageBox("message_text_5", MessageBoxButtons::Notice);
}

// ----- "click" -----

const ClickIdentityRow kClickIdentity[] = {
    {.name = "closebtn",
     .identity = std::nullopt,
     .run = [](Call c) { c.window.CloseToTray(); },
     .endsDispatch = true},
    {.name = "nodevice_ok_btn",
     .identity = std::nullopt,
     .run = [](Call c) { c.window.HideWindow(); },
     .endsDispatch = false},
    {.name = "control_light_status",
     .identity = std::nullopt,
     .run = [](Call c) { c.window.FlipLightControl(); },
     .endsDispatch = false},
    {.name = {},
     .identity = TitleButton::Minimise,
     .run = [](Call c) { c.window.SendSystemCommand(SystemCommand::Minimise); },
     .endsDispatch = true},
    {.name = {},
     .identity = TitleButton::Maximise,
     .run = [](Call c) { c.window.SendSystemCommand(SystemCommand::Maximise); },
     .endsDispatch = true},
    {.name = {},
     .identity = TitleButton::Restore,
     .run = [](Call c) { c.window.SendSystemCommand(SystemCommand::Restore); },
     .endsDispatch = true},
    {.name = {},
     .identity = TitleButton::Skin,
     .run = [](Call c) { c.window.OpenSkinWindow(c.sender); },
     .endsDispatch = false},
    {.name = {},
     .identity = TitleButton::Set,
     .run = [](Call c) { c.window.OpenSettingsWindow(false); },
     .endsDispatch = false},
};

// Indexed rows match a name made of the prefix and a number, and the run reads that number from
// c.index; for example, "color_option_3" reaches the lighting panel with index 3.
const IndexedRow kClickIndexed[] = {
    {"key_", KeyboardOrMouse, PickPictureKey},
    {"color_option_", AnyDevice,
     [](Call c) {
       // The lighting panel gets the option's index, not its colour; it works out the colour
       // itself.
       if (auto* r = c.routes.lighting) r->PaletteOptionClicked(*c.device, c.index);
     }},
    {"audiocolor_option_", AnyDevice,
     [](Call c) {
       // This row is for the audio-reactive palette, kept apart from the plain palette above; the
       // lighting panel is told which one through a separate call.
       if (auto* r = c.routes.lighting) r->AudioPaletteOptionClicked(*c.device, c.index);
     }},
    {"windowdeviceset_", None,
     [](Call c) {
       // Only the two indices equal to the DesktopSettings values launch anything; any other
       // "windowdeviceset_" number is ignored. The row needs no device because it opens the
       // system's own settings.
       if (c.index == static_cast<int>(DesktopSettings::Keyboard)) {
         c.window.LaunchDesktopSettings(DesktopSettings::Keyboard);
       } else if (c.index == static_cast<int>(DesktopSettings::Mouse)) {
         c.window.LaunchDesktopSettings(DesktopSettings::Mouse);
       }
     }},
    {"DPI_color_option_", Mouse,
     [](Call c) {
       // Only a mouse has DPI stages, so this row needs a mouse; the stage number comes straight
       // from the control's name.
       if (auto* r = c.routes.colourPicker) r->PickDpiStageColour(*c.device, c.index);
     }},
};

// CaseBlind rows match the sender's name regardless of case, while Exact rows, further down, must
// match it letter for letter.
const NamedRow kClickNamed[] = {
    {"default_btn", CaseBlind, AnyDevice, RestoreDeviceDefaults},
    {"deng_colordp_btn", CaseBlind, AnyDevice,
     [](Call c) {
       // The runs in these rows dereference c.device without a check, so each one relies on a
       // current device of the row's kind being present.
       if (auto* r = c.routes.lighting) r->ColourDisplayClicked(*c.device);
     }},
    {"reset_repeat_btn", CaseBlind, Keyboard, ClearRepeatTestBox},
    {"device_add_btn", CaseBlind, AnyDevice,
     [](Call c) {
       // The six profile buttons and the name-save button all go to the profile panel, each with
       // its own call; none of them checks what the device kind is.
       if (auto* r = c.routes.profiles) r->NewProfile(*c.device);
     }},
    {"device_sub_btn", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.profiles) r->DeleteProfile(*c.device);
     }},
    {"device_export_btn", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.profiles) r->ExportProfile(*c.device);
     }},
    {"device_import_btn", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.profiles) r->ImportProfile(*c.device);
     }},
    {"device_copy_btn", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.profiles) r->CopyProfile(*c.device);
     }},
    {"device_reset_btn", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.profiles) r->ResetProfile(*c.device);
     }},
    {"device_profile_edit_save_btn", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.profiles) r->SaveEditedName(*c.device);
     }},
    {"key_butt_keysave", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"key_butt_keydefalut", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       // Restores the selected key's default assignment; the save and cancel buttons around it are
       // separate rows with calls of their own.
       if (auto* r = c.routes.keyAssign) r->RestoreKeyDefault(*c.device);
     }},
    {"key_butt_keycancel", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.keyAssign) r->CancelKeyEdit(*c.device);
     }},
    {"key_butt_prosave", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       // Unlike "key_butt_keysave", which applies one assignment, this writes the assignments into
       // the profile.
       if (auto* r = c.routes.keyAssign) r->SaveAssignmentsToProfile(*c.device);
     }},
    {"macro_btn_starredio", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       // Recording is started and stopped by two separate buttons; the stop row also saves what
       // was recorded.
       if (auto* r = c.routes.macros) r->StartRecording(*c.device);
     }},
    {"macro_btn_stopredio", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->StopRecordingAndSave(*c.device);
     }},
    {"macro_btn_name_add", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->AddMacro(*c.device);
     }},
    {"macro_btn_name_sub", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->DeleteMacro(*c.device);
     }},
    {"macro_btn_name_edit", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->RenameMacro(*c.device);
     }},
    {"macro_btn_save", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->SaveMacroEdit(*c.device);
     }},
    {"macro_btn_cancel", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->DiscardMacroEdit(*c.device);
     }},
    {"macro_btn_export", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->ExportMacro(*c.device);
     }},
    {"macro_btn_import", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->ImportMacro(*c.device);
     }},
    {"macro_btn_up", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       // The four move buttons share one panel call and differ only in the MacroActionMove value:
       // one step up or down, or all the way to the top or bottom.
       if (auto* r = c.routes.macros) r->MoveAction(*c.device, MacroActionMove::Up);
     }},
    {"macro_btn_down", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->MoveAction(*c.device, MacroActionMove::Down);
     }},
    {"macro_btn_uptop", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->MoveAction(*c.device, MacroActionMove::ToTop);
     }},
    {"macro_btn_downbottom", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->MoveAction(*c.device, MacroActionMove::ToBottom);
     }},
    {"macro_btn_delete", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->DeleteAction(*c.device);
     }},
    {"macro_btn_deleteall", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->DeleteAllActions(*c.device);
     }},
    {"shootdate_save_btn", CaseBlind, Mouse,
     [](Call c) {
       // The shooting-pattern buttons need a mouse; save, reset, import and export all act on the
       // pattern the panel is showing.
       if (auto* r = c.routes.shooting) r->SavePattern(*c.device);
     }},
    {"shootdate_reset_btn", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.shooting) r->ResetPattern(*c.device);
     }},
    {"shootdate_import_btn", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.shooting) r->ImportPattern(*c.device);
     }},
    {"shootdate_export_btn", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.shooting) r->ExportPattern(*c.device);
     }},
    {"bullet_selected_prev", CaseBlind, Mouse,
     [](Call c) {
       // The previous and next buttons step through the bullets of the pattern.
       if (auto* r = c.routes.shooting) r->PreviousBullet(*c.device);
     }},
    {"bullet_selected_next", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.shooting) r->NextBullet(*c.device);
     }},
    {"custom_bright_color_btn", CaseBlind, Keyboard,
     [](Call c) {
       // The custom colour mode is passed as a number: 1 for the "bright" button and 0 for the
       // "off" button.
       if (auto* r = c.routes.lighting) r->CustomColourModeChosen(*c.device, 1);
     }},
    {"custom_off_color_btn", CaseBlind, Keyboard,
     [](Call c) {
       if (auto* r = c.routes.lighting) r->CustomColourModeChosen(*c.device, 0);
     }},
    {"deng_same_mode", CaseBlind, AnyDevice,
     [](Call c) {
       // This goes to syncLighting rather than lighting, so it has its own routes pointer, which
       // may be null.
       if (auto* r = c.routes.syncLighting) r->ApplySameMode(*c.device);
     }},
    {"hs_EQ_btn_save", CaseBlind, Headset, SaveCustomEqualiser},
    {"hs_EQ_btn_delete", CaseBlind, Headset,
     [](Call c) {
       if (auto* r = c.routes.headset) r->DeleteCustomEqualiser(*c.device);
     }},
    {"profile_fun_spread_btn", Exact, AnyDevice,
     [](Call c) {
       // This is the first of the Exact rows; the fold toggle and the four mouse-move inserts
       // below must match their names exactly.
       if (auto* r = c.routes.profiles) r->ToggleFolded(*c.device);
     }},
    {"macro_inset_moveleftkey_btn", Exact, KeyboardOrMouse,
     [](Call c) {
       // Each insert button adds one mouse movement to the macro, in the direction named by its
       // MouseMoveDirection value.
       if (auto* r = c.routes.macros) r->InsertMouseMove(*c.device, MouseMoveDirection::Left);
     }},
    {"macro_inset_moverightkey_btn", Exact, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->InsertMouseMove(*c.device, MouseMoveDirection::Right);
     }},
    {"macro_inset_moveupkey_btn", Exact, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->InsertMouseMove(*c.device, MouseMoveDirection::Up);
     }},
    {"macro_inset_movedownkey_btn", Exact, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->InsertMouseMove(*c.device, MouseMoveDirection::Down);
     }},
    {"device_select_prev", CaseBlind, None, [](Call c) { c.window.SelectPreviousDevice(); }},
    {"device_select_next", CaseBlind, None, [](Call c) { c.window.SelectNextDevice(); }},
    {"Close_bkColor_btn", CaseBlind, AnyDevice,
     [](Call c) {
       // Clears the background colour of the audio-reactive style.
       if (auto* r = c.routes.lighting) r->AudioBackgroundCleared(*c.device);
     }},
    {"music_setting_btn", CaseBlind, None,
     [](Call c) {
       // Needs no device, because the audio style window belongs to the window and not to any one
       // device.
       if (auto* r = c.routes.audioLighting) r->OpenAudioStyleWindow();
     }},
    {"language_btn", CaseBlind, None, [](Call c) { c.window.OpenLanguageMenu(c.sender); }},
};

// ----- "itemselect" -----

const NamedRow kCombos[] = {
    {"device_profile_combo", CaseBlind, None, [](Call c) { c.window.StartProfileSwitchTimer(); }},
    {"light_combo_modeSelect", CaseBlind, AnyDevice,
     [](Call c) {
       // ChosenItem(c) is the index the combo now shows; each combo row hands it to its own panel
       // call.
       if (auto* r = c.routes.lighting) r->ModeChosen(*c.device, ChosenItem(c));
     }},
    {"light_combo_custommodeSelect", CaseBlind, Keyboard,
     [](Call c) {
       if (auto* r = c.routes.lighting) r->CustomModeChosen(*c.device, ChosenItem(c));
     }},
    {"keyset_function_combo", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.keyAssign) r->FunctionTypeChosen(*c.device, ChosenItem(c));
     }},
    {"keyset_macro_over_combo", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.keyAssign) r->MacroRepeatModeChosen(*c.device, ChosenItem(c));
     }},
    {"macro_name_list", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       if (auto* r = c.routes.macros) r->MacroChosen(*c.device, ChosenItem(c));
     }},
    {"custom_eq_name_combo", CaseBlind, Headset,
     [](Call c) {
       if (auto* r = c.routes.headset) r->CustomEqualiserChosen(*c.device, ChosenItem(c));
     }},
    {"light_combo_ZZCCmodeSelect", CaseBlind, Keyboard,
     [](Call c) {
       if (auto* r = c.routes.lighting) r->SecondaryModeChosen(*c.device, ChosenItem(c));
     }},
    {"light_combo_audiomodeSelect", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.lighting) r->AudioStyleChosen(*c.device, ChosenItem(c));
     }},
};

// "keyset_function_combo" and "keyset_macro_over_combo" also have rows in kCombos, where the
// choice itself goes to the key assignment panel; these rows only apply the assignment afterwards.
const NamedRow kApplyingCombos[] = {
    {"keyset_function_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousekey_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mouseswing_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousewheel_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousedpi_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_media_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_system_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_macro_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_macro_over_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_gunkey_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_combokey_combo", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
};

// ----- "selectchanged" -----

const IndexedRow kOptionIndexed[] = {
    {"DPI_enable_check_", Mouse,
     [](Call c) {
       // The stage number comes from the name, and the checked state is taken from the sender
       // through IsSelected, so unchecking a stage reaches the panel as false.
       if (auto* r = c.routes.mouseSettings)
         r->StageEnabledChanged(*c.device, c.index, IsSelected(c));
     }},
    {"DPI_select_check_", Mouse,
     [](Call c) {
       // Choosing which stage is active is a separate check from enabling the stage, and it gets
       // its own panel call.
       if (auto* r = c.routes.mouseSettings)
         r->StageSelectChanged(*c.device, c.index, IsSelected(c));
     }},
    {"polling_rate_option_", KeyboardOrMouse, ChoosePollingRate},
    {"repeat_delay_check_", Keyboard, SetKeyboardRepeatDelay},
    {"mouse_device_seting_option_", Mouse,
     [](Call c) {
       // A mouse settings option reports both when it gains and when it loses its selection; the
       // panel is given both kinds of change.
       if (auto* r = c.routes.mouseSettings) {
         r->SettingsOptionChanged(*c.device, c.index, IsSelected(c));
       }
     }},
    {"shoot_gun_op_", Mouse,
     [](Call c) {
       // The weapon and bullet options pass their index and state on to the shooting panel, just
       // as the DPI checks do.
       if (auto* r = c.routes.shooting) r->WeaponChanged(*c.device, c.index, IsSelected(c));
     }},
    {"bullet_op_", Mouse,
     [](Call c) {
       if (auto* r = c.routes.shooting) r->BulletChanged(*c.device, c.index, IsSelected(c));
     }},
    {"magic_option_", Headset,
     [](Call c) {
       // The voice preset and equaliser preset options need a headset and report the index
       // together with its selected state.
       if (auto* r = c.routes.headset) r->VoicePresetChanged(*c.device, c.index, IsSelected(c));
     }},
    {"7720_eq_option_", Headset,
     [](Call c) {
       if (auto* r = c.routes.headset) r->EqualiserPresetChanged(*c.device, c.index, IsSelected(c));
     }},
    {"key_ComBox_check_", KeyboardOrMouse,
     [](Call c) {
       // A modifier check of the key combination sends its index and whether it is now checked.
       if (auto* r = c.routes.keyAssign) r->ModifierChanged(*c.device, c.index, IsSelected(c));
     }},
};

// Each page tab passes a fixed page number to ShowDevicePage: lighting 1, keys 2, macros 3, system
// 4, cursor 5, voice 6, magic 7 and virtual 7.1 as 8. Page 5 also alerts the pointer panel, but
// only for a mouse.
const NamedRow kOptionNamed[] = {
    {"pointer_precision_check", CaseBlind, Mouse,
     [](Call c) {
       // The pointer preferences need a mouse; each check passes only its new state.
       if (auto* r = c.routes.pointerPreferences)
         r->PointerPrecisionChanged(*c.device, IsSelected(c));
     }},
    {"scrolls_page_check", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.pointerPreferences) r->ScrollsPageChanged(*c.device, IsSelected(c));
     }},
    {"winlockflag_option", CaseBlind, Keyboard, SetKeyboardWinLock},
    {"wflag_option", CaseBlind, Keyboard, SetKeyboardWFlag},
    {"6flag_option", CaseBlind, Keyboard, SetKeyboardSixKey},
    {"device_select", CaseBlind, None, [](Call c) { c.window.OnDeviceEntrySelected(); }},
    {"deng_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 1); }},
    {"key_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 2); }},
    {"macro_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 3); }},
    {"system_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 4); }},
    {"cursor_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 5); }},
    {"7720_voice_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 6); }},
    {"magic_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 7); }},
    {"Virtual7.1_Op_tab", CaseBlind, AnyDevice, [](Call c) { ShowDevicePage(c, 8); }},
    {"deng_FXL_check", CaseBlind, AnyDevice,
     [](Call c) {
       // The left and right direction checks share a single call and are told apart by
       // LightDirection.
       if (auto* r = c.routes.lighting) {
         r->DirectionChanged(*c.device, LightDirection::Left, IsSelected(c));
       }
     }},
    {"deng_FXR_check", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.lighting) {
         r->DirectionChanged(*c.device, LightDirection::Right, IsSelected(c));
       }
     }},
    {"deng_7color_check", CaseBlind, AnyDevice,
     [](Call c) {
       // Switches multi-colour lighting on or off according to the check's state.
       if (auto* r = c.routes.lighting) r->MultiColourChanged(*c.device, IsSelected(c));
     }},
    {"bullet_x_check", CaseBlind, Mouse,
     [](Call c) {
       // The X and Y checks share one call and are told apart by ShootingAxis.
       if (auto* r = c.routes.shooting)
         r->AxisOptionChanged(*c.device, ShootingAxis::X, IsSelected(c));
     }},
    {"bullet_y_check", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.shooting)
         r->AxisOptionChanged(*c.device, ShootingAxis::Y, IsSelected(c));
     }},
    {"magic_enable_option", CaseBlind, Headset,
     [](Call c) {
       // The voice changer, microphone and monitoring switches each pass their new state to the
       // headset panel.
       if (auto* r = c.routes.headset) r->VoiceChangerSwitched(*c.device, IsSelected(c));
     }},
    {"7720_MicIn_option", CaseBlind, Headset,
     [](Call c) {
       if (auto* r = c.routes.headset) r->MicrophoneSwitched(*c.device, IsSelected(c));
     }},
    {"7720_MicMoniter_option", CaseBlind, Headset,
     [](Call c) {
       if (auto* r = c.routes.headset) r->MonitoringSwitched(*c.device, IsSelected(c));
     }},
    {"deng_7audiocolor_check", CaseBlind, AnyDevice,
     [](Call c) {
       // The audio style's multi-colour check is kept apart from the plain "deng_7color_check".
       if (auto* r = c.routes.lighting) r->AudioMultiColourChanged(*c.device, IsSelected(c));
     }},
    {"audio_BkColor_check", CaseBlind, AnyDevice,
     [](Call c) {
       // The background and foreground checks choose which colour the audio palette edits, through
       // AudioColourTarget.
       if (auto* r = c.routes.lighting) {
         r->AudioColourTargetChanged(*c.device, AudioColourTarget::Background, IsSelected(c));
       }
     }},
    {"audio_FgColor_check", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.lighting) {
         r->AudioColourTargetChanged(*c.device, AudioColourTarget::Foreground, IsSelected(c));
       }
     }},
};

// ----- "valuechanged" and "movevaluechanged" -----

const IndexedRow kSliderIndexed[] = {
    {"DPI_slider_", Mouse,
     [](Call c) {
       // This row handles a slider that has finished changing; the same slider's drag is a
       // separate row in kSliderDrag with its own call.
       if (auto* r = c.routes.mouseSettings)
         r->StageValueChanged(*c.device, c.index, SliderValue(c));
     }},
    {"7720_eq_hz_slider_", Headset,
     [](Call c) {
       // Equaliser band N gets the slider's value as it stands.
       if (auto* r = c.routes.headset) r->EqualiserBandChanged(*c.device, c.index, SliderValue(c));
     }},
};

// The three colour test sliders need no device; they pass wParam 6, 7 and 8 for red, green and
// blue to SendColourTestValue, which also updates the matching "<c>_light_label".
const NamedRow kSliderNamed[] = {
    {"pointer_speed_slider", CaseBlind, Mouse,
     [](Call c) {
       // The pointer speed, scroll lines and double-click time sliders each pass the slider's raw
       // value to the pointer panel.
       if (auto* r = c.routes.pointerPreferences) r->PointerSpeedChanged(*c.device, SliderValue(c));
     }},
    {"scroll_speed_slider", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.pointerPreferences) r->ScrollLinesChanged(*c.device, SliderValue(c));
     }},
    {"double_click_slider", CaseBlind, Mouse,
     [](Call c) {
       if (auto* r = c.routes.pointerPreferences)
         r->DoubleClickTimeChanged(*c.device, SliderValue(c));
     }},
    {"repeat_rate_slider", CaseBlind, Keyboard, SetKeyboardRepeatRate},
    {"deng_light_slider", CaseBlind, AnyDevice,
     [](Call c) {
       // Brightness and speed work for any device that has lighting.
       if (auto* r = c.routes.lighting) r->BrightnessChanged(*c.device, SliderValue(c));
     }},
    {"deng_speed_slider", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.lighting) r->SpeedChanged(*c.device, SliderValue(c));
     }},
    {"7720_MicIn_slider", CaseBlind, Headset,
     [](Call c) {
       if (auto* r = c.routes.headset) r->MicrophoneLevelChanged(*c.device, SliderValue(c));
     }},
    {"7720_MicMoniter_slider", CaseBlind, Headset,
     [](Call c) {
       if (auto* r = c.routes.headset) r->MonitoringLevelChanged(*c.device, SliderValue(c));
     }},
    {"R_light_slider", CaseBlind, None, [](Call c) { SendColourTestValue(c, 'R', 6); }},
    {"G_light_slider", CaseBlind, None, [](Call c) { SendColourTestValue(c, 'G', 7); }},
    {"B_light_slider", CaseBlind, None, [](Call c) { SendColourTestValue(c, 'B', 8); }},
};

// These rows handle slider drags. The "kivra_DPI_slider_" row only copies the value into its
// paired edit through the window's controls, so it needs no device.
const IndexedRow kSliderDrag[] = {
    {kDpiSliderPrefix, None, CopyDpiSliderToEdit},
    {"DPI_slider_", Mouse,
     [](Call c) {
       // While dragging, the mouse panel gets StageValueDragged rather than StageValueChanged, so
       // it can tell a drag apart from a finished change.
       if (auto* r = c.routes.mouseSettings)
         r->StageValueDragged(*c.device, c.index, SliderValue(c));
     }},
};

// ----- "killfocus" -----

const IndexedRow kEditIndexed[] = {
    {kDpiEditPrefix, None, TakeDpiEdit},
    {"DPI_edit_", Mouse,
     [](Call c) {
       // The panel is given the edit control itself, not a number, and reads the text itself.
       if (auto* r = c.routes.mouseSettings) r->StageValueEdited(*c.device, c.index, c.sender);
     }},
};

// The component is a template argument, so each of the six colour edit rows below names its own
// instantiation rather than a lambda.
template <ColourComponent component>
void ColourEdited(Call c) {
  if (auto* r = c.routes.lighting) r->ColourEdited(*c.device, component, c.sender);
}

// This matches ColourEdited but sends the change to the audio style's colour.
template <ColourComponent component>
void AudioColourEdited(Call c) {
  if (auto* r = c.routes.lighting) r->AudioColourEdited(*c.device, component, c.sender);
}

// The shooting value edited (X, Y or delay) is fixed by the template argument, and the panel reads
// the number from the sender.
template <ShootingValue value>
void ShootingValueEdited(Call c) {
  if (auto* r = c.routes.shooting) r->ValueEdited(*c.device, value, c.sender);
}

// "keyset_keyboard_text_edit" posts kInputHookMessage with wParam 0 when it loses focus; kSetFocus
// posts the same message with 1, so the two events form a pair.
const NamedRow kEditNamed[] = {
    {"deng_edit_R", CaseBlind, AnyDevice, ColourEdited<ColourComponent::Red>},
    {"deng_edit_G", CaseBlind, AnyDevice, ColourEdited<ColourComponent::Green>},
    {"deng_edit_B", CaseBlind, AnyDevice, ColourEdited<ColourComponent::Blue>},
    {"deng_audioedit_R", CaseBlind, AnyDevice, AudioColourEdited<ColourComponent::Red>},
    {"deng_audioedit_G", CaseBlind, AnyDevice, AudioColourEdited<ColourComponent::Green>},
    {"deng_audioedit_B", CaseBlind, AnyDevice, AudioColourEdited<ColourComponent::Blue>},
    {"keyset_keyboard_text_edit", CaseBlind, None,
     [](Call c) { c.window.PostWindowMessage(kInputHookMessage, 0, 0); }},
    {"bullet_x_eidt", CaseBlind, Mouse, ShootingValueEdited<ShootingValue::X>},
    {"bullet_y_eidt", CaseBlind, Mouse, ShootingValueEdited<ShootingValue::Y>},
    {"bullet_delay_eidt", CaseBlind, Mouse, ShootingValueEdited<ShootingValue::Delay>},
    {"macro_delay", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       // When the macro delay edit loses focus, the whole macro is saved, not just the delay.
       if (auto* r = c.routes.macros) r->SaveMacro(*c.device);
     }},
};

// When any of these numeric edits loses focus, the assignment is applied, as "key_butt_keysave"
// does.
const NamedRow kApplyingEdits[] = {
    {"keyset_mouseswing_num_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mouseswing_delay_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mouseswing_speed_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousewheel_num_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousewheel_delay_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousewheel_speed_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousefire_interval_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_mousefire_num_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
    {"keyset_macro_cycle_edit", CaseBlind, KeyboardOrMouse, ApplyKeyAssignment},
};

// ----- "colorchanged", "click_select_end" and the message map -----

const NamedRow kPalettes[] = {
    {"deng_Color_Pallet", CaseBlind, AnyDevice,
     [](Call c) {
       // PaletteColour(c) is the colour the palette reports; the plain palette and the audio
       // palette go to different lighting calls.
       if (auto* r = c.routes.lighting) r->PaletteColourChanged(*c.device, PaletteColour(c));
     }},
    {"deng_audioColor_Pallet", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.lighting) r->AudioPaletteColourChanged(*c.device, PaletteColour(c));
     }},
};

// When a rubber-band selection ends, the message is passed on as c.msg, so the panel can read the
// selected area from it.
const NamedRow kRubberBands[] = {
    {"device_key_light", CaseBlind, AnyDevice,
     [](Call c) {
       // The key picture's name and the keyboard page's "keyboard_device_key_light" both lead to
       // KeySelectionFinished.
       if (auto* r = c.routes.lighting) r->KeySelectionFinished(*c.device, c.msg);
     }},
    // The keyboard page's picture carries its family's prefix.
    {"keyboard_device_key_light", CaseBlind, AnyDevice,
     [](Call c) {
       if (auto* r = c.routes.lighting) r->KeySelectionFinished(*c.device, c.msg);
     }},
    {"mouse_device_key_light", CaseBlind, AnyDevice,
     [](Call c) {
       // The mouse picture chooses lighting zones rather than keys.
       if (auto* r = c.routes.lighting) r->MouseZoneSelectionFinished(*c.device, c.msg);
     }},
};

// When a macro action is activated, its menu opens, using c.msg to find the item and its position.
const NamedRow kItemActivate[] = {
    {"macro_action", CaseBlind, KeyboardOrMouse,
     [](Call c) {
       // Needs a keyboard or a mouse, because only they have macros.
       if (auto* r = c.routes.macros) r->OpenActionMenu(*c.device, c.msg);
     }},
};

// When the key text edit gains focus, it posts kInputHookMessage with wParam 1; kEditNamed posts 0
// for its losing focus.
const NamedRow kSetFocus[] = {
    {"keyset_keyboard_text_edit", CaseBlind, None,
     [](Call c) { c.window.PostWindowMessage(kInputHookMessage, 1, 0); }},
};

}  // namespace

// Each accessor returns a span over a static array, so the span stays valid for the whole run of
// the program. The dispatch goes through the rows in the order they are listed.
std::span<const ClickIdentityRow> ClickIdentityRows() { return kClickIdentity; }
std::span<const IndexedRow> ClickIndexedRows() { return kClickIndexed; }
std::span<const NamedRow> ClickNamedRows() { return kClickNamed; }
// ComboRows and ApplyingComboRows are separate spans, even though two names appear in both.
std::span<const NamedRow> ComboRows() { return kCombos; }
std::span<const NamedRow> ApplyingComboRows() { return kApplyingCombos; }
std::span<const IndexedRow> OptionIndexedRows() { return kOptionIndexed; }
std::span<const NamedRow> OptionNamedRows() { return kOptionNamed; }
std::span<const IndexedRow> SliderIndexedRows() { return kSliderIndexed; }
std::span<const NamedRow> SliderNamedRows() { return kSliderNamed; }
// Drag rows are handed out apart from SliderIndexedRows, since "movevaluechanged" uses them and
// "valuechanged" does not.
std::span<const IndexedRow> SliderDragRows() { return kSliderDrag; }
std::span<const IndexedRow> EditIndexedRows() { return kEditIndexed; }
std::span<const NamedRow> EditNamedRows() { return kEditNamed; }
std::span<const NamedRow> ApplyingEditRows() { return kApplyingEdits; }
std::span<const NamedRow> PaletteRows() { return kPalettes; }
std::span<const NamedRow> RubberBandRows() { return kRubberBands; }
std::span<const NamedRow> ItemActivateRows() { return kItemActivate; }
// This is the only span for "setfocus"; it holds one row.
std::span<const NamedRow> SetFocusRows() { return kSetFocus; }

}  // namespace velmora::app
