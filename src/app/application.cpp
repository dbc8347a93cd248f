#include "app/application.h"

#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/app_identity.h"
#include "app/control_catalogue.h"
#include "app/headset/headset_handlers.h"
#include "app/input_hook/input_hook_routes.h"
#include "app/key_assign/key_assign_handlers.h"
#include "app/lighting/device_lighting.h"
#include "app/lighting/lighting_handlers.h"
#include "app/lighting/sync_lighting.h"
#include "app/macros/macro_handlers.h"
#include "app/main_window.h"
#include "app/mouse/dpi_stage_colours.h"
#include "app/mouse/mouse_page_services.h"
#include "app/mouse/mouse_settings.h"
#include "app/pointer/pointer_preferences.h"
#include "app/profile/profile_handlers.h"
#include "app/scripting/device_api.h"
#include "app/shooting/shooting_handlers.h"
#include "app/window_message_handlers.h"
#include "platform/audio_config_abi.h"
#include "platform/debug_output.h"
#include "platform/desktop_notification.h"
#include "platform/desktop_pointer_settings.h"
#include "platform/document_file.h"
#include "platform/hid_backend.h"
#include "platform/input_capture/in_window_capture_backend.h"
#include "platform/input_capture/input_capture.h"
#include "platform/message_bus.h"
#include "platform/paths.h"
#include "platform/power_events.h"
#include "platform/registered_messages.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "sim/hotplug_script.h"
#include "sim/hotplug_script_file.h"
#include "sim/simulated_machine.h"
#include "toolkit/core/font_aliases.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

constexpr const char* kUsage =
    "usage: velmora-q7-pro [--simulate [--demo-script FILE] [--demo-traffic FILE]]\n"
    "  --simulate             run over simulated devices (a keyboard on its cable and its\n"
    "                         receiver, a mouse on its receiver, a mouse pad, a headset with\n"
    "                         the audio library's fake sound controls) instead of the\n"
    "                         machine's own\n"
    "  --demo-script FILE     plug and unplug simulated devices as the file says once the\n"
    "                         window is up, one step a line: \"MS ACTION PRODUCT\" (\"2000 plug\n"
    "                         mouse\"; actions plug, unplug, move-to-receiver, move-to-cable,\n"
    "                         link-lost, link-regained, charge, discharge, and \"battery\n"
    "                         LEVEL\" with a percent: \"9000 battery 15 mouse\")\n"
    "  --demo-traffic FILE    append every report the simulated devices receive to the file,\n"
    "                         one line each in hexadecimal\n";

// The demo headset's sound endpoints: one headphone output and one microphone.
constexpr const char* kDemoAudioEndpoints = "headset";

// The products of the demo mode, with its script and traffic copy when the options ask.
struct DemoMachine {
  DemoMachine() {
    // The demo runs for hours and reads none of the reports back: keeping them would grow by
    // some 200 reports a second while the pad is streamed.
    machine.Log().KeepEntries(false);
    machine.Plug(sim::ProductKind::Keyboard);
    machine.Plug(sim::ProductKind::KeyboardReceiver);
    std::ignore = machine.SetReceiverLinked(sim::ProductKind::KeyboardReceiver, true);  // has one
    machine.Plug(sim::ProductKind::MousePad);
    // The headset's sound controls come from the audio library's fake endpoint set, unless
    // the caller chose a set of its own.
    setenv(platform::kOsConfFakeVariable, kDemoAudioEndpoints, 0);
    machine.Plug(sim::ProductKind::Headset);
    // The mouse runs on its battery behind its receiver: its level drains slowly.
    machine.Plug(sim::ProductKind::MouseReceiver);
    std::ignore = machine.SetReceiverLinked(sim::ProductKind::MouseReceiver, true);  // has one
    std::ignore = machine.SetCharging(sim::ProductKind::MouseReceiver, false);       // has one
  }
  // Reads the script and opens the traffic file the options name; false with the message
  // written when one of them cannot be used.
  bool Prepare(const ProgramOptions& options) {
    if (!options.demoTraffic.empty() && !machine.Log().CopyTo(options.demoTraffic)) {
      std::fprintf(stderr, "velmora-q7-pro: cannot write %s\n", options.demoTraffic.c_str());
      return false;
    }
    if (options.demoScript.empty()) return true;
    std::string text, error;
    if (!platform::ReadDocumentFile(options.demoScript, text)) {
      std::fprintf(stderr, "velmora-q7-pro: cannot read %s\n", options.demoScript.c_str());
      return false;
    }
    std::optional<std::vector<sim::HotplugStep>> steps = sim::ParseHotplugSteps(text, error);
    if (!steps) {
      std::fprintf(stderr, "velmora-q7-pro: %s: %s\n", options.demoScript.c_str(), error.c_str());
      return false;
    }
    steps_ = std::move(*steps);
    return true;
  }
  // Starts the script's clock.
  void StartScript() {
    if (!steps_.empty()) script_ = std::make_unique<sim::HotplugScriptRunner>(machine, steps_);
  }

  sim::SimulatedMachine machine;
  platform::ScopedHidBackend backend{machine.Bus()};

 private:
  std::vector<sim::HotplugStep> steps_;
  std::unique_ptr<sim::HotplugScriptRunner> script_;  // goes before the machine
};

// How long a second start waits for the running instance's bus name: an instance owns it a
// moment after it took the instance lock, once its skin is loaded.
constexpr int kRunningInstanceWaitMs = 5000;

// Tells the running instance to come to the front.
void CallRunningInstance() {
  std::unique_ptr<platform::MessageBus> bus =
      platform::MessageBus::Connect(std::string(), kMainWindowObjectPath, nullptr);
  if (bus == nullptr) return;
  if (!bus->WaitForOwner(kBusName, kRunningInstanceWaitMs)) {
    platform::DebugOutput("the running instance has no bus name");
    return;
  }
  const platform::BusMessage show{.name = kShowInstanceMessage, .wParam = 0, .lParam = 1};
  if (!bus->PostTo(kBusName, kMainWindowObjectPath, show))
    platform::DebugOutput("the running instance did not answer");
}

bool LoadSkin(const std::string& programData) {
  const std::string skin = platform::JoinPath(programData, "skin") + "/";
  toolkit::CPaintManagerUI::SetInstancePath(programData + "/");
  toolkit::CPaintManagerUI::SetResourcePath(skin);
  // The faces the languages name are drawn with installed free faces.
  std::ignore = toolkit::LoadFontAliases(skin + toolkit::kFontAliasFile);  // else the fallbacks
  if (!toolkit::CResourceManager::GetInstance().LoadResource("res.xml")) {
    std::fprintf(stderr, "velmora-q7-pro: the skin in %s cannot be read (res.xml)\n", skin.c_str());
    return false;
  }
  return true;
}

void RegisterMessages() {
  const uint32_t identification = platform::RegisterWindowMessage(kShowInstanceMessage);
  platform::DebugOutputF("软件标示：%u", identification);
  for (const char* name : kGuidMessages) std::ignore = platform::RegisterWindowMessage(name);
}

}  // namespace

bool ParseProgramOptions(int argc, char** argv, ProgramOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const bool withFile = i + 1 < argc;
    if (std::strcmp(argv[i], "--simulate") == 0) {
      options.simulate = true;
    } else if (std::strcmp(argv[i], "--demo-script") == 0 && withFile) {
      options.demoScript = argv[++i];
    } else if (std::strcmp(argv[i], "--demo-traffic") == 0 && withFile) {
      options.demoTraffic = argv[++i];
    } else {
      std::fputs(kUsage, stderr);
      return false;
    }
  }
  // The demo's files mean nothing over the machine's own devices.
  if (!options.simulate && (!options.demoScript.empty() || !options.demoTraffic.empty())) {
    std::fputs(kUsage, stderr);
    return false;
  }
  return true;
}

// The host's open (save false) or save dialog over the window; the chosen path, empty when
// cancelled.
std::string ChooseFileOver(CMainWnd& window, bool save, const toolkit::FileDialogOptions& options) {
  std::string path;
  toolkit::Host* host = window.GetHost();
  const bool chosen =
      host != nullptr && (save ? host->SaveFileDialog(window.GetHWND(), options, path)
                               : host->OpenFileDialog(window.GetHWND(), options, path));
  return chosen ? path : std::string();
}

void DeliverBusMessage(CMainWnd& window, const platform::BusMessage& message) {
  if (message.data.empty() && message.dataKind == 0) {
    window.PostBusMessage(message.name, message.wParam, message.lParam);
  } else {
    window.PostCopyData(message.dataKind, message.data);
  }
}

int RunProgram(toolkit::Host& host, const ProgramOptions& options) {
  RegisterMessages();
  platform::SingleInstanceLock lock(kApplicationName);
  if (lock.Acquire() == platform::SingleInstanceLock::Result::HeldElsewhere) {
    CallRunningInstance();
    return kExitOk;
  }
  const std::string programData =
      options.programDataDir.empty() ? platform::ProgramDataDir() : options.programDataDir;
  if (!LoadSkin(programData)) return kExitBadSkin;
  std::unique_ptr<DemoMachine> demo;
  if (options.simulate) {
    demo = std::make_unique<DemoMachine>();
    if (!demo->Prepare(options)) return kExitUsage;
  }
  RegisterControlClasses();

  platform::SettingsStore settings = platform::SettingsStore::ForUser();
  MainWindowServices services;
  services.settings = &settings;
  services.defaultDataPath = platform::JoinPath(programData, "DefaultData");
  services.trayIconPath = platform::JoinPath(programData, "skin/common/tray.svg");
  services.demo = options.simulate;
  // The lighting sides outlive the window that calls them.
  DeviceLighting deviceLighting;
  LightingHandlers lightingHandlers;
  services.lighting = &deviceLighting;
  services.panels.lighting = &lightingHandlers;
  SyncLighting syncLighting;
  services.panels.syncLighting = &syncLighting;
  // The mouse page: the desktop's pointer preferences, the DPI stage colours, and the battery
  // notifications of a mouse on its receiver.
  PointerPreferences pointerPreferences(platform::OpenDesktopPointerSettings(),
                                        MouseSystemWordsStore());
  services.panels.pointerPreferences = &pointerPreferences;
  DpiStageColours dpiStageColours;
  services.panels.colourPicker = &dpiStageColours;
  MouseSettings mouseSettings;
  KeyAssignHandlers keyAssignHandlers;
  services.panels.keyAssign = &keyAssignHandlers;
  services.panels.mouseSettings = &mouseSettings;
  ShootingHandlers shootingHandlers;
  services.panels.shooting = &shootingHandlers;
  HeadsetHandlers headsetHandlers;
  services.panels.headset = &headsetHandlers;
  ProfileHandlers profileHandlers;
  services.panels.profiles = &profileHandlers;
  MacroHandlers macroHandlers;
  macroHandlers.SetKeyAssign(&keyAssignHandlers);
  services.panels.macros = &macroHandlers;
  BatteryNotifier batteryNotifier(
      [](std::string_view key) {
        return toolkit::CResourceManager::GetInstance().GetText(std::string(key));
      },
      [](const platform::DesktopNotice& notice) {
        if (!platform::SendDesktopNotice(notice, std::string(kApplicationName)))
          platform::DebugOutput("the battery notification could not be sent");
      });
  services.powerStatusRead = DeviceBatteryWatch(batteryNotifier);
  // The input hook: key capture and macro recording read the desktop through input capture,
  // whose events reach the UI thread through the loop.
  platform::InWindowCaptureBackend* inWindowCapture = nullptr;
  platform::InputCapture inputCapture(
      platform::InputCapture::DesktopBackends(inWindowCapture),
      [&host](std::function<void()> work) { host.Loop().Post(std::move(work)); });
  InputHookRoutes inputHook(inputCapture, inWindowCapture);
  WindowMessageHandlers windowMessages(inputHook);
  windowMessages.SetProfileHandlers(&profileHandlers);
  windowMessages.SetMacros(&macroHandlers);
  macroHandlers.SetInputHook(&inputHook);
  services.routes = &windowMessages;
  // The music lighting: the capture program beside the executable, the audio style document.
  MusicLighting music(MusicLighting::ProgramPaths(programData));
  windowMessages.SetMusic(&music);
  services.music = &music;
  services.panels.audioLighting = &music;
  services.inputCapture = &inputCapture;
  services.syncLighting = &syncLighting;
  // The device API on the session bus; it outlives the window whose devices it shows.
  DeviceApi deviceApi;
  deviceApi.SetLoop(&host.Loop());
  services.deviceEntries = &deviceApi;
  platform::MessageBus* busLink = nullptr;
  services.broadcast = [&busLink](const std::string& name, int64_t wParam, int64_t lParam) {
    if (busLink != nullptr)
      std::ignore = busLink->Broadcast({.name = name, .wParam = wParam, .lParam = lParam});
  };
  KeyAssignRoutes* keyAssign = services.panels.keyAssign;  // the key capture's receiver
  auto window = std::make_unique<CMainWnd>(std::move(services));

  // Other programs reach the window from the bus threads; messages are queued for the UI
  // thread. The bus threads start before the window is created (its start-up announcement
  // needs the bus), so they reach it only once its creation is published here: what arrives
  // before is dropped, as a window without its host would drop it.
  std::atomic<CMainWnd*> created{nullptr};
  std::unique_ptr<platform::MessageBus> bus = platform::MessageBus::Connect(
      kBusName, kMainWindowObjectPath,
      [&created](const platform::BusMessage& message) {
        if (CMainWnd* target = created.load(std::memory_order_acquire))
          DeliverBusMessage(*target, message);
      },
      deviceApi.Objects());
  busLink = bus.get();
  music.SetBus(bus.get());
  platform::PowerEvents power([&created](bool sleeping) {
    if (CMainWnd* target = created.load(std::memory_order_acquire)) target->OnSleep(sleeping);
  });
  std::ignore = power.Start();  // without logind the program has no power events

  if (!window->CreateMainWindow(host)) {
    std::fprintf(stderr, "velmora-q7-pro: the main window layout (XML_MAIN) cannot be built\n");
    UnregisterControlClasses();
    return kExitBadSkin;
  }
  created.store(window.get(), std::memory_order_release);
  music.SetWindow(window.get());
  inputHook.SetWindow(window.get(), keyAssign);
  deviceApi.SetWindow(window.get(), &syncLighting);
  keyAssignHandlers.SetWindow(window.get());
  dpiStageColours.SetColourChooser([target = window.get()](uint32_t start) {
    return target->ChooseColour(start, ColourPickerOptions{});
  });
  if (demo != nullptr) demo->StartScript();
  // The shooting patterns', the macros' and the profiles' file dialogs are the host's, over the
  // window.
  auto chooseFile = [target = window.get()](bool save, const toolkit::FileDialogOptions& options) {
    return ChooseFileOver(*target, save, options);
  };
  shootingHandlers.SetFileChooser(chooseFile);
  macroHandlers.SetFileChooser(chooseFile);
  macroHandlers.SetWindow(window.get());
  profileHandlers.SetWindow(window.get());  // its message boxes tell what went wrong
  profileHandlers.AddSwitchListener(
      [&deviceApi](devices::COrvaneUSBDevice& device, const std::string& name) {
        deviceApi.ProfileSwitched(device, name);
      });
  profileHandlers.SetDeviceList(
      [target = window.get()] { return static_cast<const CMainWnd&>(*target).Devices(); });
  profileHandlers.SetFileChooser(chooseFile);
  shootingHandlers.SetNotice([target = window.get()](std::string_view textKey) {
    std::ignore = target->ShowMessageBox(std::string(textKey), MessageBoxButtons::Notice);
  });
  lightingHandlers.SetColourChooser(
      [target = window.get()](uint32_t start, const ColourPickerOptions& options) {
        return target->ChooseColour(start, options);
      });
  auto signals = std::make_unique<platform::TerminationSignals>();
  CMainWnd* target = window.get();
  std::ignore = signals->Start([target](int) {
    target->PostMessage(toolkit::WM_CLOSE, 0, 0);  // ends as the tray menu's exit does
  });
  const int code = host.Loop().Run();
  // No capture outlives the window; a bus call waiting for a key ends now.
  macroHandlers.SetWindow(nullptr);
  inputHook.SetWindow(nullptr, nullptr);
  inputCapture.ReleaseKeys();
  inputCapture.ReleaseButtons();
  signals.reset();
  power.Stop();
  music.SetWindow(nullptr);
  music.SetBus(nullptr);
  bus.reset();
  busLink = nullptr;
  deviceApi.SetWindow(nullptr, nullptr);
  window.reset();
  UnregisterControlClasses();
  toolkit::CResourceManager::GetInstance().Release();
  return code;
}

}  // namespace velmora::app
