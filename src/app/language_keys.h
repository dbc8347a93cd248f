// The language keys the program's code asks for by name (message boxes, tool tips, status
// texts and labels filled in by code), and kLanguageKeys, the table of all of them that the
// language files must cover. Keys written in layouts, key lists and shipped data documents are
// not repeated here.
#pragma once

#include <array>
#include <string_view>

#include "panels/headset/headset_audio_availability.h"

namespace velmora::app {

// Message box texts.
inline constexpr std::string_view kMessageMacroInUse = "message_text_2";
inline constexpr std::string_view kMessageDeleteMacro = "message_text_4";
inline constexpr std::string_view kMessageNameTaken = "message_text_5";
inline constexpr std::string_view kMessageKeepLeftButton = "message_text_6";
inline constexpr std::string_view kMessageMacroWriteFailed = "message_text_7";
// A printf format with one integer: the number of macro actions to remove.
inline constexpr std::string_view kMessageMacroMemoryFull = "message_text_16";
inline constexpr std::string_view kMessageRestoreDefaults = "message_text_22";
inline constexpr std::string_view kMessageNameBlank = "message_text_25";
inline constexpr std::string_view kMessageStartUpdater = "message_text_26";
inline constexpr std::string_view kTipsTitle = "tips_text";
// The device refused the key map: the key keeps its previous assignment.
inline constexpr std::string_view kMessageKeyMapRefused = "key_map_refused_text";
inline constexpr std::string_view kMessageNoDesktopSettings = "desktop_settings_missing_text";

// Mouse page: beside a pointer preference the desktop does not hold.
inline constexpr std::string_view kPointerKeptWithProfile = "pointer_profile_only_text";

// Battery notifications: titles, and bodies that are printf formats with one integer (the
// battery level in percent).
inline constexpr std::string_view kBatteryLowTitle = "battery_low_title_text";
inline constexpr std::string_view kBatteryLowBody = "battery_low_body_text";
inline constexpr std::string_view kBatteryCriticalTitle = "battery_critical_title_text";
inline constexpr std::string_view kBatteryCriticalBody = "battery_critical_body_text";

// Macro editor: a macro file that could not be written or copied, and the titles of its file
// dialogs.
inline constexpr std::string_view kMacroExportFailed = "macro_export_failed_text";
inline constexpr std::string_view kMacroNotSaved = "macro_not_saved_text";
inline constexpr std::string_view kMacroImportTitle = "macro_import_title_text";
inline constexpr std::string_view kMacroExportTitle = "macro_export_title_text";

// Main window: the light-control switch, the tray icon's tool tip, the demo-mode title.
inline constexpr std::string_view kLightControlOn = "控制灯光";
inline constexpr std::string_view kLightControlOff = "不控制灯光";
inline constexpr std::string_view kTrayToolTip = "tray_tooltip_text";
inline constexpr std::string_view kDemoModeTitle = "demo_mode_title_text";

// About window: the text before the version number.
inline constexpr std::string_view kSoftwareVersion = "software_rev_text";

// Update window status texts.
inline constexpr std::string_view kUpdateChecking = "GetUpdateInfoText";
inline constexpr std::string_view kUpdateAvailable = "HaveUpdateInfoText";
inline constexpr std::string_view kUpdateNone = "NoUpdateInfoText";
inline constexpr std::string_view kUpdateRunning = "ISUpdateINGText";
inline constexpr std::string_view kUpdateIsLatest = "UpdateIsLastText";
// Update row status texts (the row state table of update/update_rows.h).
inline constexpr std::string_view kRowUnavailableText = "LessUpdateText";
inline constexpr std::string_view kRowNewerText = "NeedUpdateText";
inline constexpr std::string_view kRowWaitingText = "DownloadWaitText";
inline constexpr std::string_view kRowDownloadingText = "DownloadIngText";
inline constexpr std::string_view kRowDownloadedText = "DownloadOkText";
inline constexpr std::string_view kRowInstallingText = "UpdateIngText";
inline constexpr std::string_view kRowNewestText = "UpdateOkText";
inline constexpr std::string_view kRowFailedText = "UpdateFailText";

// Device pages: a key without an assignment, the keyboard's repeat settings, the mouse logo's
// tool tip.
inline constexpr std::string_view kKeyDisabled = "close_text";
inline constexpr std::string_view kRepeatInputTip = "Repeat_input_text";
inline constexpr std::string_view kRepeatDelayTime = "Repeat_Delay_Time";
inline constexpr std::string_view kLightSet = "Light_Set";
inline constexpr std::string_view kOverallLightSet = "Overall_Light_Set";

// Lighting directions.
inline constexpr std::string_view kDirectionLeftToRight = "light_set_left_to_right_text";
inline constexpr std::string_view kDirectionRightToLeft = "light_set_right_to_left_text";
inline constexpr std::string_view kDirectionUpToDown = "light_set_up_to_down_text";
inline constexpr std::string_view kDirectionDownToUp = "light_set_down_to_up_text";
inline constexpr std::string_view kDirectionInsideOut = "light_set_inside_to_outside_text";
inline constexpr std::string_view kDirectionOutsideIn = "light_set_outside_to_inside_text";
inline constexpr std::string_view kDirectionClockwise = "light_set_clockwise_text";
inline constexpr std::string_view kDirectionAnticlockwise = "light_set_anticlockwise_text";

// Shooting pattern directions.
inline constexpr std::string_view kMoveLeft = "mouse_move_to_left_text";
inline constexpr std::string_view kMoveRight = "mouse_move_to_right_text";
inline constexpr std::string_view kMoveUp = "mouse_move_to_up_text";
inline constexpr std::string_view kMoveDown = "mouse_move_to_down_text";

// Shooting pattern files: the feature tab on a mouse page, and why a file was refused or not
// written.
inline constexpr std::string_view kShootingTab = "feature_tab_shooting_text";
inline constexpr std::string_view kShootExportFailed = "shoot_export_failed_text";
inline constexpr std::string_view kShootFileUnreadable = "shoot_file_unreadable_text";
inline constexpr std::string_view kShootFileTooLarge = "shoot_file_too_large_text";
inline constexpr std::string_view kShootFileNotPattern = "shoot_file_not_pattern_text";
inline constexpr std::string_view kShootFileBulletCount = "shoot_file_bullet_count_text";
inline constexpr std::string_view kShootFileOutOfRange = "shoot_file_out_of_range_text";
inline constexpr std::string_view kShootFileNotWritten = "shoot_file_not_written_text";

// Profiles: the file dialogs' titles, and why an imported file was refused or a change not
// saved.
inline constexpr std::string_view kProfileImportTitle = "profile_import_text";
inline constexpr std::string_view kProfileExportTitle = "profile_export_text";
inline constexpr std::string_view kProfileExportFailed = "profile_export_failed_text";
inline constexpr std::string_view kProfileNotWritten = "profile_not_written_text";
inline constexpr std::string_view kProfileImportUnreadable = "profile_import_unreadable_text";
inline constexpr std::string_view kProfileImportTooLarge = "profile_import_too_large_text";
inline constexpr std::string_view kProfileImportTooDeep = "profile_import_too_deep_text";
inline constexpr std::string_view kProfileImportNotJson = "profile_import_not_json_text";
inline constexpr std::string_view kProfileImportNotProfile = "profile_import_not_profile_text";
inline constexpr std::string_view kProfileImportOtherFamily = "profile_import_other_family_text";

// Headset page: why a sound control cannot work (its tool tip and the panel's notice line).
inline constexpr std::string_view kHeadsetNoLibrary = panels::kHeadsetNoLibraryText;
inline constexpr std::string_view kHeadsetNoCard = panels::kHeadsetNoCardText;
inline constexpr std::string_view kHeadsetNeedsPipeWire = panels::kHeadsetNeedsPipeWireText;

// Power indicator: the phone lying on a mouse pad's charger (tool tips).
inline constexpr std::string_view kPhoneIphone = "Phone_type_iphone";
inline constexpr std::string_view kPhoneSamsung = "Phone_type_samsung";
inline constexpr std::string_view kPhoneOther = "Phone_type_other";
inline constexpr std::string_view kPhoneNone = "Phone_type_no_device";

inline constexpr std::array kLanguageKeys = {
    kMessageMacroInUse,
    kMessageDeleteMacro,
    kMessageNameTaken,
    kMessageKeepLeftButton,
    kMessageMacroWriteFailed,
    kMessageMacroMemoryFull,
    kMessageKeyMapRefused,
    kMessageRestoreDefaults,
    kMessageNameBlank,
    kMessageStartUpdater,
    kTipsTitle,
    kMessageNoDesktopSettings,
    kPointerKeptWithProfile,
    kBatteryLowTitle,
    kBatteryLowBody,
    kBatteryCriticalTitle,
    kBatteryCriticalBody,
    kLightControlOn,
    kLightControlOff,
    kTrayToolTip,
    kDemoModeTitle,
    kSoftwareVersion,
    kUpdateChecking,
    kUpdateAvailable,
    kUpdateNone,
    kUpdateRunning,
    kUpdateIsLatest,
    kRowUnavailableText,
    kRowNewerText,
    kRowWaitingText,
    kRowDownloadingText,
    kRowDownloadedText,
    kRowInstallingText,
    kRowNewestText,
    kRowFailedText,
    kKeyDisabled,
    kRepeatInputTip,
    kRepeatDelayTime,
    kLightSet,
    kOverallLightSet,
    kDirectionLeftToRight,
    kDirectionRightToLeft,
    kDirectionUpToDown,
    kDirectionDownToUp,
    kDirectionInsideOut,
    kDirectionOutsideIn,
    kDirectionClockwise,
    kDirectionAnticlockwise,
    kMoveLeft,
    kMoveRight,
    kMoveUp,
    kMoveDown,
    kShootingTab,
    kShootExportFailed,
    kShootFileUnreadable,
    kShootFileTooLarge,
    kShootFileNotPattern,
    kShootFileBulletCount,
    kShootFileOutOfRange,
    kShootFileNotWritten,
    kProfileImportTitle,
    kProfileExportTitle,
    kProfileExportFailed,
    kProfileNotWritten,
    kProfileImportUnreadable,
    kProfileImportTooLarge,
    kProfileImportTooDeep,
    kProfileImportNotJson,
    kProfileImportNotProfile,
    kProfileImportOtherFamily,
    kMacroExportFailed,
    kMacroNotSaved,
    kMacroImportTitle,
    kMacroExportTitle,
    kHeadsetNoLibrary,
    kHeadsetNoCard,
    kHeadsetNeedsPipeWire,
    kPhoneIphone,
    kPhoneSamsung,
    kPhoneOther,
    kPhoneNone,
};

}  // namespace velmora::app
