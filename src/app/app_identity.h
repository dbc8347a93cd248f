// The application's names as other programs, the desktop and the settings store see them, and
// the registered messages it exchanges with other programs.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::app {

// Window title, lock name, settings key name and data folder name.
inline constexpr const char* kApplicationName = "VELMORA Q7 PRO";
// The settings store key holding the chosen language.
inline constexpr const char* kApplicationKey = "SOFTWARE\\VELMORA Q7 PRO";

// The desktop's name of the program: its .desktop file (without ".desktop"), the theme icon,
// the Wayland application id and the X11 window class (the launcher's StartupWMClass).
inline constexpr const char* kDesktopId = "io.github.velmora.Q7Pro";

// The session bus names of the program's main window.
inline constexpr const char* kBusName = kDesktopId;
inline constexpr const char* kMainWindowObjectPath = "/io/github/velmora/Q7Pro/MainWnd";
inline constexpr const char* kWorkToolBusName = "io.github.velmora.Q7Pro.WorkTool";
inline constexpr const char* kWorkToolObjectPath = "/io/github/velmora/Q7Pro/WorkTool";
// The capture program velmora-audio-record: its bus name and window object stand for its window
// class and title, its lock ("<runtime folder>/VELMORA Q7 PROAudioRecord.lock", held while it
// runs) for its running mark.
inline constexpr const char* kAudioRecordBusName = "io.github.velmora.Q7Pro.AudioRecord";
inline constexpr const char* kAudioRecordObjectPath = "/io/github/velmora/Q7Pro/AudioRecord";
inline constexpr const char* kAudioRecordLockName = "VELMORA Q7 PROAudioRecord";

// Registered message names.
inline constexpr const char* kShowInstanceMessage = "VELMORA Q7 PRO";
inline constexpr const char* kSettingsForwardMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}";
inline constexpr const char* kLightOwnerAnnounceMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
inline constexpr const char* kLightOwnerRequestMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";
inline constexpr const char* kToolQueryMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}";
inline constexpr const char* kAudioDaemonMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}";

// The GUID-named messages, registered in this order at start-up.
inline constexpr std::array<const char*, 5> kGuidMessages = {
    kSettingsForwardMessage, kLightOwnerAnnounceMessage, kLightOwnerRequestMessage,
    kToolQueryMessage, kAudioDaemonMessage};

// Game-event messages another program sends: wParam the event kind (0 start, 1 end, 2 other),
// lParam the light mode to show.
inline constexpr std::array<const char*, 4> kGameMessages = {"Game_Start", "Game_End", "Game_Kill",
                                                             "Game_Death"};

// The input hook's messages, in the order the hook registers them (the 15th and the 19th
// name are the same, so they share an id).
inline constexpr std::array<const char*, 20> kHookMessages = {
    "WM_HOOK_KEY_SINGLEKEY_MSG",       "WM_HOOK_KEY_HITKEY_MSG",
    "WM_HOOK_KEY_KBMACRO_MSG",         "WM_HOOK_KEY_MSMACRO_MSG",
    "WM_HOOK_KEY_KBMACROSINGLE_MSG",   "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_KBMACROLATER_MSG",    "WM_HOOK_MOU_SINGLEKEY_MSG",
    "WM_HOOK_MOU_HITKEY_MSG",          "WM_HOOK_MOU_KBMACRO_MSG",
    "WM_HOOK_MOU_MSMACRO_MSG",         "WM_HOOK_KEY_MSMACROSINGLE_MSG",
    "WM_HOOK_KEY_MSMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",   "UWM_MOUSELBUTTONUP_USER_MSG",
    "UWM_MOUSELBUTTONDOWN_USER_MSG",   "UWM_MOUSERBUTTONUP_USER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",   "UWM_MOUSEMOVE_USER_MSG"};

}  // namespace velmora::app
