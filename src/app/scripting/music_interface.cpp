// io.github.velmora.Q7Pro.Music: the first keyboard's music effect and the audio styles, on
// the manager object, worked as the lighting panel and the style window work them.
#include <string>

#include "app/lighting/lighting_handlers.h"
#include "app/main_window.h"
#include "app/music/music_lighting.h"
#include "app/scripting/api_feature.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"

namespace velmora::app {
namespace {

using platform::BusReply;

// Marks a fault in the caller's arguments, as opposed to kDeviceUnreachableError.
BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

// Returns null when no keyboard is listed. The method and the properties both act on this same
// first keyboard.
devices::COrvaneUSBDevice* FirstKeyboard(CMainWnd& window) {
  const auto keyboards = window.Devices().Devices(devices::DeviceList::Keyboards);
  return keyboards.empty() ? nullptr : keyboards.front();
}

// Turns music mode on or off by swapping the keyboard's selected effect between the music effect
// and the effect that was remembered before music started.
BusReply SetMusicMode(const ApiCall& api, MusicLighting& music, bool on) {
  devices::COrvaneUSBDevice* keyboard = FirstKeyboard(*api.window);
  if (keyboard == nullptr) return BusReply::Error(kDeviceUnreachableError, "no keyboard");
  // MusicEffect is nullopt while the keyboard has not yet read its lighting, so the call is
  // refused rather than guessed.
  const std::optional<uint8_t> effect = MusicLighting::MusicEffect(*keyboard);
  if (!effect)
    return BusReply::Error(kDeviceUnreachableError,
                           "the keyboard has not read its lighting yet (it is starting)");
  profiles::LightInfoRecord record = keyboard->ReadLightRecord();
  // Already in the asked state: replies with success without writing. For example, on is true and
  // selectItem already equals the music effect.
  if ((record.selectItem == *effect) == on) return {};
  if (on) {
    // Remembers the current effect before overwriting it, so that turning music off can restore
    // it.
    music.SetEffectBeforeMusic(record.selectItem);
    record.selectItem = *effect;
  } else {
    record.selectItem = music.EffectBeforeMusic();
  }
  // The keyboard leaves synchronised lighting because it now runs its own effect.
  keyboard->SetSynchronised(false);
  const transport::CommandResult sent = StoreAndSendLightRecord(*keyboard, record);
  // The panel is updated even when the send fails, so the page shows the record that was stored.
  if (devices::LightingPanelLink* panel = keyboard->GetLightingPanel())
    panel->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
  if (!transport::Succeeded(sent))
    return BusReply::Error(kDeviceUnreachableError, "the keyboard did not take the lighting");
  // Reached only when the keyboard took the record.
  music.SyncCaptureProgram();  // the capture program starts or rests at once
  return {};
}

// The style number picks which level set the options edit, and it also becomes the current style
// in the committed record.
BusReply SetStyle(const ApiCall& api, MusicLighting& music) {
  const uint32_t style = std::get<uint32_t>(api.call.args.at(0));  // GDBus checked the type
  if (style >= profiles::kAudioStyleCount) return Invalid("style: 0 to 3");
  profiles::AudioStyleRecord record = music.CurrentRecord();
  record.style = static_cast<uint8_t>(style);
  profiles::AudioStyleLevels& levels = record.levels[style];
  // Each option name selects one colour channel. An unknown name or an out-of-range level returns
  // before CommitStyleRecord, so nothing is written.
  for (const auto& [name, value] : api.call.options) {
    uint8_t* level = name == "red"     ? &levels.red
                     : name == "green" ? &levels.green
                     : name == "blue"  ? &levels.blue
                                       : nullptr;
    if (level == nullptr) return Invalid("unknown level: " + name);
    const std::optional<uint32_t> number = WholeNumberOf(value);
    // For example, "red": 10 is refused with "red: 0 to 9".
    if (!number || *number > profiles::kMaxAudioStyleLevel) return Invalid(name + ": 0 to 9");
    *level = static_cast<uint8_t>(*number);
  }
  if (!music.CommitStyleRecord(record))
    return BusReply::Error(kDeviceUnreachableError, "AudioFile.json cannot be written");
  return {};
}

// Without music lighting every method is refused, before the method name is even looked at.
BusReply MusicCall(const ApiCall& api) {
  MusicLighting* music = api.window->GetMusic();
  if (music == nullptr) return BusReply::Error(kDeviceUnreachableError, "no music lighting");
  if (api.call.method == "SetMusicMode")
    return SetMusicMode(api, *music, std::get<bool>(api.call.args.at(0)));
  if (api.call.method == "SetStyle") return SetStyle(api, *music);
  return Invalid("no such method: " + api.call.method);
}

// Without music lighting, Style is 0 and Styles is empty. Otherwise Styles has one line per style:
// "index<TAB>name<TAB>red<TAB>green<TAB>blue".
platform::BusProperties MusicProperties(CMainWnd& window) {
  MusicLighting* music = window.GetMusic();
  devices::COrvaneUSBDevice* keyboard = FirstKeyboard(window);
  std::string styles;
  uint32_t style = 0;
  if (music != nullptr) {
    const profiles::AudioStyleRecord& record = music->CurrentRecord();
    style = record.style;
    for (int s = 0; s < profiles::kAudioStyleCount; ++s) {
      const profiles::AudioStyleLevels& l = record.levels[s];
      styles += std::to_string(s) + "\t" + record.names[s] + "\t" + std::to_string(l.red) + "\t" +
                std::to_string(l.green) + "\t" + std::to_string(l.blue) + "\n";
    }
  }
  // MusicMode is false when there is no keyboard. CaptureProgram is false when there is no music
  // lighting.
  return {{"MusicMode", keyboard != nullptr && MusicLighting::RunsMusic(*keyboard)},
          {"CaptureProgram", music != nullptr && music->IsAudioDaemonKnown()},
          {"Style", style},
          {"Styles", styles}};
}

}  // namespace

// The extern declaration gives the const object external linkage so other files can use it.
extern const ApiFeature kMusicFeature;
const ApiFeature kMusicFeature = {.interface = "io.github.velmora.Q7Pro.Music",
                                  .onManager = true,
                                  .properties = nullptr,
                                  .managerProperties = &MusicProperties,
                                  .call = &MusicCall};

}  // namespace velmora::app
