// The main window's dispatch over a headless window: which window, device and panel operations
// each notification reaches, by event, name, index and the current device's kind.
#include "app/dispatch/main_dispatch.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"
#include "platform/debug_output.h"
#include "toolkit/core/notify_pump.h"

namespace velmora::app {
namespace {

using testing::DispatchWindow;
using testing::Log;

// Which of the window's devices is current.
enum class Current { None, Keyboard, Mouse, MousePad, Headset };

// None leaves currentDevice null. Rows that need a device treat a null current device as a case
// with nothing to do.
void MakeCurrent(DispatchWindow& w, Current current) {
  switch (current) {
    case Current::None:
      w.window.currentDevice = nullptr;
      return;
    case Current::Keyboard:
      w.window.currentDevice = &w.keyboard;
      return;
    case Current::Mouse:
      w.window.currentDevice = &w.mouse;
      return;
    case Current::MousePad:
      w.window.currentDevice = &w.mousePad;
      return;
    case Current::Headset:
      w.window.currentDevice = &w.headset;
      return;
  }
}

struct SendCase {
  const char* event;
  const char* sender;
  Current current;
  Log expected;
  // Carries the item index or colour for events that use one; every other case leaves it at 0.
  toolkit::UiWParam wParam = 0;
};

// Each case in a fresh window: the operations it ran, and that every panel call was given the
// current device.
void RunCases(const std::vector<SendCase>& cases) {
  for (const SendCase& c : cases) {
    // A new window for each case keeps the log and control state from one case out of the next.
    DispatchWindow w;
    MakeCurrent(w, c.current);
    std::ignore = w.Send(c.event, c.sender, c.wParam);
    EXPECT_EQ(w.log, c.expected) << c.event << " " << c.sender;
    // panels.devices records the device handed to each panel call, so any call given another
    // device fails here.
    for (devices::COrvaneUSBDevice* device : w.panels.devices) {
      EXPECT_EQ(device, w.window.currentDevice) << c.event << " " << c.sender;
    }
  }
}

// The cases follow the order in which the dispatch tries names. "key_abc" has a tail that is no
// number, so its index is 0 and it gives PickKey(0). windowdeviceset_2 logs nothing because only 0
// and 1 launch. The capitalised spread button logs nothing, so names matched whole compare with
// case. "Device_Add_Btn" still works because its prefix goes through the case-blind indexed split.
// Deng_ColorDP_Btn needs a current device.
TEST(MainDispatch, ClickStepsRouteByIdentityIndexAndName) {
  RunCases({
      // Step 1: fixed names and title buttons.
      {"click", "closebtn", Current::Keyboard, {"CloseToTray()"}},
      {"click", "nodevice_ok_btn", Current::None, {"HideWindow()"}},
      {"click", "control_light_status", Current::None, {"FlipLightControl()"}},
      {"click", "minbtn", Current::None, {"SendSystemCommand(0)"}},
      {"click", "maxbtn", Current::None, {"SendSystemCommand(1)"}},
      {"click", "restorebtn", Current::None, {"SendSystemCommand(2)"}},
      {"click", "skinbtn", Current::None, {"OpenSkinWindow(skinbtn)"}},
      {"click", "language_btn", Current::None, {"OpenLanguageMenu(language_btn)"}},
      {"click", "setbtn", Current::Keyboard, {"OpenSettingsWindow(0)"}},
      // Step 2: indexed names, compared without regard to case; a tail that is no number is 0.
      {"click", "KEY_5", Current::Keyboard, {"PickKey(5)"}},
      {"click", "key_17", Current::Mouse, {"PickKey(17)"}},
      {"click", "key_abc", Current::Keyboard, {"PickKey(0)"}},
      {"click", "color_option_3", Current::MousePad, {"PaletteOptionClicked(3)"}},
      {"click", "DPI_color_option_2", Current::Mouse, {"PickDpiStageColour(2)"}},
      {"click", "windowdeviceset_0", Current::None, {"LaunchDesktopSettings(0)"}},
      {"click", "windowdeviceset_1", Current::None, {"LaunchDesktopSettings(1)"}},
      {"click", "windowdeviceset_2", Current::None, {}},
      // Step 3: "device_add_btn" splits into "device_add_" and 0, no series, then by name.
      {"click", "Device_Add_Btn", Current::Keyboard, {"NewProfile()"}},
      {"click", "profile_fun_spread_btn", Current::Keyboard, {"ToggleFolded()"}},
      {"click", "PROFILE_FUN_SPREAD_BTN", Current::Keyboard, {}},
      {"click", "macro_inset_moveupkey_btn", Current::Mouse, {"InsertMouseMove(2)"}},
      {"click", "custom_bright_color_btn", Current::Keyboard, {"CustomColourModeChosen(1)"}},
      {"click", "Deng_ColorDP_Btn", Current::MousePad, {"ColourDisplayClicked()"}},
      {"click", "Deng_ColorDP_Btn", Current::None, {}},
      {"click", "hs_EQ_btn_save", Current::Headset, {"SaveCustomEqualiser()"}},
      {"click", "device_select_next", Current::None, {"SelectNextDevice()"}},
      {"click", "music_setting_btn", Current::None, {"OpenAudioStyleWindow()"}},
      {"click", "unknown_btn", Current::Keyboard, {}},
  });
}

// Each row is tried with a current device of the wrong kind, or none, and logs nothing.
// shootdate_save_btn is accepted for the mouse but not the keyboard. light_combo_ZZCCmodeSelect
// acts for the keyboard only.
TEST(MainDispatch, RowsForOneKindOfDeviceNeedACurrentDeviceOfThatKind) {
  RunCases({
      {"click", "KEY_5", Current::MousePad, {}},
      {"click", "KEY_5", Current::Headset, {}},
      {"click", "KEY_5", Current::None, {}},
      {"click", "color_option_3", Current::None, {}},
      {"click", "DPI_color_option_2", Current::Keyboard, {}},
      {"click", "shootdate_save_btn", Current::Keyboard, {}},
      {"click", "shootdate_save_btn", Current::Mouse, {"SavePattern()"}},
      {"click", "custom_bright_color_btn", Current::Mouse, {}},
      {"click", "hs_EQ_btn_save", Current::Keyboard, {}},
      {"click", "reset_repeat_btn", Current::Mouse, {}},
      {"selectchanged", "DPI_enable_check_2", Current::Keyboard, {}},
      {"selectchanged", "magic_enable_option", Current::Mouse, {}},
      {"valuechanged", "DPI_slider_1", Current::Headset, {}},
      {"killfocus", "bullet_delay_eidt", Current::Keyboard, {}},
      {"itemselect", "light_combo_ZZCCmodeSelect", Current::Mouse, {}},
      {"itemselect", "light_combo_ZZCCmodeSelect", Current::Keyboard, {"SecondaryModeChosen(0)"}},
  });
}

TEST(MainDispatch, TitleButtonsActByIdentityNotByName) {
  DispatchWindow w;
  // The names stay on the controls, but the buttons are no longer the window's title buttons. None
  // of these sends logs anything, so these rows match the sender itself, not its name.
  w.window.titleButtons.clear();
  for (const char* name : {"minbtn", "maxbtn", "restorebtn", "skinbtn", "setbtn"}) {
    std::ignore = w.Send("click", name);
  }
  EXPECT_EQ(w.log, Log{});
}

// closebtn is a sender that does act on "click". Only the two profile-list events return Skip;
// every other event, including unknown ones, returns Run.
TEST(MainDispatch, OnlyRemoveAndEditOfTheProfileListSkipTheDefaultHandling) {
  struct Case {
    const char* event;
    DefaultHandling after;
  };
  const Case cases[] = {
      {"click_wpremove", DefaultHandling::Skip}, {"click_wpedit", DefaultHandling::Skip},
      {"click_wpadd", DefaultHandling::Run},     {"click_wpselect", DefaultHandling::Run},
      {"click", DefaultHandling::Run},           {"timer", DefaultHandling::Run},
      {"itemactivate", DefaultHandling::Run},    {"something_else", DefaultHandling::Run},
  };
  for (const Case& c : cases) {
    DispatchWindow w;
    EXPECT_EQ(w.Send(c.event, "closebtn"), c.after) << c.event;
  }
}

// "Click" logs nothing, so event types compare with case. windowsize acts only when sent from
// "root". The other events from closebtn route nowhere.
TEST(MainDispatch, EventNamesCompareExactlyAndOnlyTheirOwnSendersCount) {
  RunCases({
      {"windowinit", "root", Current::None, {"RunWindowInit()"}},
      {"windowsize", "root", Current::None, {"OnRootResized()"}},
      {"windowsize", "closebtn", Current::None, {}},
      {"Click", "closebtn", Current::None, {}},
      {"click_wpremove", "closebtn", Current::None, {}},
      {"msenter", "closebtn", Current::None, {}},
      {"itemclick", "closebtn", Current::None, {}},
  });
}

TEST(MainDispatch, LogsEveryEventButTimers) {
  DispatchWindow w;
  // The capture collects the debug lines written while it lives. Each line is the event type, a
  // space and the sender's name, so the empty sender leaves a trailing space.
  platform::DebugCapture capture;
  std::ignore = w.Send("timer", "closebtn");
  // "TIMER" is kept out of the log as well, so the timer filter ignores case even though dispatch
  // itself does not.
  std::ignore = w.Send("TIMER", "closebtn");
  std::ignore = w.Send("msenter", "unknown_btn");
  std::ignore = w.Send("windowinit", "");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"msenter unknown_btn", "windowinit "}));
}

// The function combo passes its wParam item (3 here) to FunctionTypeChosen before applying. The
// media combo applies straight away. A mouse pad gets neither. The profile combo needs no device.
// The light mode combo passes its wParam as the mode, 2 here.
TEST(MainDispatch, CombosRouteAndKeyParameterCombosApplyTheAssignmentAtOnce) {
  RunCases({
      {"itemselect", "keyset_media_combo", Current::Keyboard, {"ApplyAssignment()"}},
      {"itemselect",
       "keyset_function_combo",
       Current::Mouse,
       {"FunctionTypeChosen(3)", "ApplyAssignment()"},
       3},
      {"itemselect", "keyset_media_combo", Current::MousePad, {}},
      {"itemselect", "device_profile_combo", Current::None, {"StartProfileSwitchTimer()"}},
      {"itemselect", "light_combo_modeSelect", Current::MousePad, {"ModeChosen(2)"}, 2},
  });
}

// Tabs act only when selected and when there is a current device. The numbers follow the tab: deng
// 1, cursor 5, Virtual7.1 8. The cursor tab adds PointerPageShown only for the mouse. Checks and
// the polling option pass their index and state as 1 or 0. The polling option needs a mouse, and
// the voice changer option a headset.
TEST(MainDispatch, OptionsRouteWithTheirStateAndPageTabsSwitchTheDevicePage) {
  struct Case {
    const char* option;
    bool selected;
    Current current;
    Log expected;
  };
  const Case cases[] = {
      {"deng_Op_tab", true, Current::MousePad, {"SetFunctionSwitch(1)", "ShowPageNumber(1)"}},
      {"Virtual7.1_Op_tab", true, Current::Headset, {"SetFunctionSwitch(8)", "ShowPageNumber(8)"}},
      {"key_Op_tab", false, Current::Keyboard, {}},
      {"cursor_Op_tab",
       true,
       Current::Mouse,
       {"SetFunctionSwitch(5)", "ShowPageNumber(5)", "PointerPageShown()"}},
      {"cursor_Op_tab", true, Current::Keyboard, {"SetFunctionSwitch(5)", "ShowPageNumber(5)"}},
      {"key_Op_tab", true, Current::None, {}},
      {"DPI_enable_check_2", true, Current::Mouse, {"StageEnabledChanged(2,1)"}},
      {"DPI_enable_check_2", false, Current::Mouse, {"StageEnabledChanged(2,0)"}},
      {"polling_rate_option_3", true, Current::Mouse, {"PollingRateChanged(3,1)"}},
      {"polling_rate_option_3", true, Current::Headset, {}},
      {"magic_enable_option", true, Current::Headset, {"VoiceChangerSwitched(1)"}},
      {"key_ComBox_check_1", true, Current::Keyboard, {"ModifierChanged(1,1)"}},
      {"deng_FXR_check", true, Current::Keyboard, {"DirectionChanged(1,1)"}},
      {"device_select", true, Current::None, {"OnDeviceEntrySelected()"}},
  };
  for (const Case& c : cases) {
    DispatchWindow w;
    MakeCurrent(w, c.current);
    w.Select(c.option, c.selected);
    EXPECT_EQ(w.log, c.expected) << c.option;
  }
}

TEST(MainDispatch, ATabSelectedThroughTheToolkitSwitchesOnceToItsPage) {
  DispatchWindow w;
  MakeCurrent(w, Current::Keyboard);
  // With false as the second argument, deng_Op_tab is selected without a notification, before
  // notes are forwarded.
  w.Option("deng_Op_tab")->Selected(true, false);
  w.forwardControlNotes = true;
  // The group clears "deng_Op_tab" with its own notification first.
  w.Option("key_Op_tab")->Selected(true);
  // The note that clears deng_Op_tab does nothing, because tabs act only when selected. So page 2
  // is switched to just once.
  EXPECT_EQ(w.log, (Log{"SetFunctionSwitch(2)", "ShowPageNumber(2)"}));
}

// The label always gets the channel letter and value, such as "R 12". The message goes out only
// when audioDaemonKnown is set, with code 6, 7 or 8 for R, G or B, followed by the value.
TEST(MainDispatch, ColourTestSlidersLabelTheirValueAndTellAKnownAudioDaemon) {
  struct Case {
    const char* slider;
    int value;
    bool daemonKnown;
    const char* label;
    const char* labelText;
    Log expected;
  };
  const Case cases[] = {
      {"R_light_slider", 12, true, "R_light_label", "R 12", {"SendAudioDaemonMessage(6,12)"}},
      {"G_light_slider", 200, true, "G_light_label", "G 200", {"SendAudioDaemonMessage(7,200)"}},
      {"B_light_slider", 0, true, "B_light_label", "B 0", {"SendAudioDaemonMessage(8,0)"}},
      {"R_light_slider", 12, false, "R_light_label", "R 12", {}},
  };
  for (const Case& c : cases) {
    DispatchWindow w;
    w.window.audioDaemonKnown = c.daemonKnown;
    w.Slide(c.slider, c.value);
    EXPECT_EQ(w.log, c.expected) << c.slider;
    EXPECT_EQ(w.Find(c.label)->GetText(), c.labelText) << c.slider;
  }
}

// DPI stage sliders send the released value and the dragged value to different operations. The
// pad's brightness slider ignores dragging.
TEST(MainDispatch, SlidersRouteTheirValueWhenReleasedAndWhileDragged) {
  struct Case {
    const char* slider;
    const char* event;
    int value;
    Current current;
    Log expected;
  };
  const Case cases[] = {
      {"DPI_slider_1", "valuechanged", 800, Current::Mouse, {"StageValueChanged(1,800)"}},
      {"DPI_slider_1", "movevaluechanged", 900, Current::Mouse, {"StageValueDragged(1,900)"}},
      {"deng_light_slider", "valuechanged", 24, Current::MousePad, {"BrightnessChanged(24)"}},
      {"deng_light_slider", "movevaluechanged", 24, Current::MousePad, {}},
      {"7720_eq_hz_slider_4", "valuechanged", 7, Current::Headset, {"EqualiserBandChanged(4,7)"}},
  };
  for (const Case& c : cases) {
    DispatchWindow w;
    MakeCurrent(w, c.current);
    w.Slide(c.slider, c.value, c.event);
    EXPECT_EQ(w.log, c.expected) << c.slider << " " << c.event;
  }
}

// A typed value is held within 200 to 6500: "50" becomes 200, while "9000" and "99999999999"
// become 6500. "abc", "" and "-5" have no leading digits and fall to 200. "800dpi" keeps its
// leading 800. The edit and the slider both take the held value, and no device operation runs.
TEST(MainDispatch, TheDpiEditIsHeldWithinRangeAndMovesItsSlider) {
  struct Case {
    const char* typed;
    const char* shown;
    int slider;
  };
  const Case cases[] = {
      {"50", "200", 200},     {"9000", "6500", 6500},        {"abc", "200", 200},
      {"", "200", 200},       {"1600", "1600", 1600},        {"-5", "200", 200},
      {"800dpi", "800", 800}, {"99999999999", "6500", 6500},
  };
  for (const Case& c : cases) {
    DispatchWindow w;  // no device needed
    w.Find("kivra_DPI_edit_2")->SetText(c.typed);
    std::ignore = w.Send("killfocus", "kivra_DPI_edit_2");
    EXPECT_EQ(w.Find("kivra_DPI_edit_2")->GetText(), c.shown) << c.typed;
    EXPECT_EQ(w.Slider("kivra_DPI_slider_2")->GetValue(), c.slider) << c.typed;
    EXPECT_EQ(w.log, Log{}) << c.typed;
  }
}

TEST(MainDispatch, DraggingTheDpiSliderWritesItsValueIntoTheEdit) {
  DispatchWindow w;
  // A move-value notification, as while dragging, is enough to fill the edit.
  w.Slide("kivra_DPI_slider_2", 3200, toolkit::kNotifyMoveValueChanged);
  EXPECT_EQ(w.Find("kivra_DPI_edit_2")->GetText(), "3200");
}

// Losing focus on the key text edit posts message 1054 with 0. The setfocus case further on posts
// it with 1. The colorchanged wParam 0xFF102030 shows in decimal as 4279246896.
TEST(MainDispatch, EditsRouteWhenTheyLoseFocus) {
  RunCases({
      {"killfocus", "keyset_keyboard_text_edit", Current::None, {"PostWindowMessage(1054,0,0)"}},
      {"killfocus", "keyset_macro_cycle_edit", Current::Keyboard, {"ApplyAssignment()"}},
      {"killfocus", "keyset_macro_cycle_edit", Current::Headset, {}},
      {"killfocus", "deng_edit_G", Current::MousePad, {"ColourEdited(1,deng_edit_G)"}},
      {"killfocus", "DPI_edit_3", Current::Mouse, {"StageValueEdited(3,DPI_edit_3)"}},
      {"killfocus", "bullet_delay_eidt", Current::Mouse, {"ValueEdited(2,bullet_delay_eidt)"}},
      {"colorchanged",
       "deng_Color_Pallet",
       Current::Keyboard,
       {"PaletteColourChanged(4279246896)"},
       0xFF102030},
      {"click_select_end",
       "device_key_light",
       Current::Keyboard,
       {"KeySelectionFinished(click_select_end)"}},
      {"click_select_end",
       "mouse_device_key_light",
       Current::Mouse,
       {"MouseZoneSelectionFinished(click_select_end)"}},
  });
}

// The message map is bound to a separate CNotifyPump, and these notes go through that pump rather
// than Notify. macro_action opens the menu for a keyboard but not for a mouse pad. Other senders
// log nothing.
TEST(MainDispatch, TheMessageMapOpensTheActionMenuAndInstallsTheInputHook) {
  struct Case {
    const char* event;
    const char* sender;
    Current current;
    Log expected;
  };
  const Case cases[] = {
      {"itemactivate", "macro_action", Current::Keyboard, {"OpenActionMenu(itemactivate)"}},
      {"itemactivate", "macro_action", Current::MousePad, {}},
      {"itemactivate", "deng_edit_G", Current::Keyboard, {}},
      {"setfocus", "keyset_keyboard_text_edit", Current::None, {"PostWindowMessage(1054,1,0)"}},
      {"setfocus", "deng_edit_G", Current::Keyboard, {}},
  };
  for (const Case& c : cases) {
    DispatchWindow w;
    MakeCurrent(w, c.current);
    toolkit::CNotifyPump pump;
    w.dispatch.BindMessageMap(pump);
    toolkit::TNotifyUI msg;
    msg.sType = c.event;
    msg.pSender = w.Find(c.sender);
    std::ignore = pump.NotifyPump(msg);
    EXPECT_EQ(w.log, c.expected) << c.event << " " << c.sender;
  }
}

TEST(MainDispatch, AKeyClickedOnThePicturePicksItOnlyOnTheKeyPage) {
  using devices::KeyPick;
  struct Case {
    Current current;
    int page;
    KeyPick answer;
    Log expected;
  };
  const Case cases[] = {
      {Current::Mouse, devices::kKeyPageSwitch, KeyPick::Selected, {"PickKey(17)"}},
      // The mouse keeps its only left button and the user is told why.
      {Current::Mouse,
       devices::kKeyPageSwitch,
       KeyPick::KeepsLeftClick,
       {"PickKey(17)", "ShowMessageBox(message_text_6,0)"}},
      {Current::Mouse, devices::kKeyPageSwitch, KeyPick::NoDocument, {"PickKey(17)"}},
      {Current::Keyboard, devices::kKeyPageSwitch, KeyPick::Selected, {"PickKey(17)"}},
      // The lighting page and the others: nothing is picked.
      {Current::Mouse, 1, KeyPick::Selected, {}},
      {Current::Keyboard, 1, KeyPick::Selected, {}},
      {Current::Mouse, 3, KeyPick::Selected, {}},
  };
  for (const Case& c : cases) {
    DispatchWindow w;
    MakeCurrent(w, c.current);
    // This cast relies on each of the window's devices being a RecordingDevice, whose page and
    // pick answer the test sets.
    auto& device = static_cast<testing::RecordingDevice&>(*w.window.currentDevice);
    device.page = c.page;
    device.pickAnswer = c.answer;
    std::ignore = w.Send("click", "key_17");
    // The click reaches PickKey only while page is kKeyPageSwitch; on pages 1 and 3 nothing is
    // logged. After the pick, only KeepsLeftClick adds message_text_6, shown with flag 0.
    EXPECT_EQ(w.log, c.expected) << static_cast<int>(c.current) << " page " << c.page;
  }
}

TEST(MainDispatch, RestoringDefaultsAsksFirstAndOnlyForACurrentDevice) {
  struct Case {
    Current current;
    int answer;
    Log expected;
  };
  // The box message_text_22 with flag 1 comes first. Only kMessageBoxConfirmed goes on to reload,
  // write record 0,0 and reset the audio style document. An answer of 0 stops after the box. With
  // no current device, not even the box is shown.
  const Case cases[] = {
      {Current::MousePad,
       kMessageBoxConfirmed,
       {"ShowMessageBox(message_text_22,1)", "LoadProfile()", "WriteParameterRecord(0,0)",
        "ResetAudioStyleDocument()"}},
      {Current::Keyboard, 0, {"ShowMessageBox(message_text_22,1)"}},
      {Current::None, kMessageBoxConfirmed, {}},
  };
  for (const Case& c : cases) {
    DispatchWindow w;
    MakeCurrent(w, c.current);
    w.window.messageBoxAnswer = c.answer;
    std::ignore = w.Send("click", "default_btn");
    EXPECT_EQ(w.log, c.expected);
  }
}

TEST(MainDispatch, AFailedEqualiserSaveTellsTheUser) {
  DispatchWindow w;
  MakeCurrent(w, Current::Headset);
  // With equaliserSaves false the save reports failure, and the dispatch follows it with
  // message_text_5.
  w.panels.equaliserSaves = false;
  std::ignore = w.Send("click", "hs_EQ_btn_save");
  EXPECT_EQ(w.log, (Log{"SaveCustomEqualiser()", "ShowMessageBox(message_text_5,0)"}));
}

TEST(MainDispatch, RowsOfAbsentPanelsDoNothingWhileWindowRowsStillRun) {
  DispatchWindow w;
  MakeCurrent(w, Current::Keyboard);
  // Shares the window but has no panel routes. Panel operations drop out of the log: NewProfile,
  // OpenAudioStyleWindow, ApplyAssignment, BrightnessChanged, ShowPageNumber and
  // ResetAudioStyleDocument. Window operations still run, and the default message box answer goes
  // on with the restore.
  MainDispatch bare(w.window, PanelRoutes{});
  const std::pair<const char*, const char*> sends[] = {
      {"click", "KEY_5"},
      {"click", "Device_Add_Btn"},
      {"click", "music_setting_btn"},
      {"itemselect", "keyset_media_combo"},
      {"valuechanged", "deng_light_slider"},
      {"selectchanged", "key_Op_tab"},
      {"click", "default_btn"},
      {"click", "setbtn"},
  };
  // The tab is selected without a notification, so the selectchanged sent below finds it selected.
  w.Option("key_Op_tab")->Selected(true, false);
  for (const auto& [event, sender] : sends) {
    toolkit::TNotifyUI msg;
    msg.sType = event;
    msg.pSender = w.Find(sender);
    // Sent straight to bare, not through w.Send, which would use the window's own fully routed
    // dispatch.
    std::ignore = bare.Notify(msg);
  }
  EXPECT_EQ(w.log, (Log{"PickKey(5)", "SetFunctionSwitch(2)", "ShowMessageBox(message_text_22,1)",
                        "LoadProfile()", "WriteParameterRecord(0,0)", "OpenSettingsWindow(0)"}));
}

}  // namespace
}  // namespace velmora::app
