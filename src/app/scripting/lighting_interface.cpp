// io.github.velmora.Q7Pro.Lighting: a device's built-in lighting, read and set through the same
// edit as the lighting panel's (stored, saved, sent, shown on the page).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "app/language_settings.h"
#include "app/lighting/lighting_handlers.h"
#include "app/scripting/api_feature.h"
#include "devices/usb_device.h"
#include "platform/debug_output.h"
#include "toolkit/core/resource_manager.h"

namespace velmora::app {
namespace {

using platform::BusProperties;
using platform::BusReply;
using platform::BusValue;

constexpr char kModePrefix[] = "light_mode_";

// Lower case with blanks and dashes as underscores: "Wide Wave" and "wide-wave" match
// "wide_wave".
std::string Folded(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == ' ' || c == '-') c = '_';
  }
  return text;
}

// The texts of the skin's English language file, read once: the API names the effects in
// English whatever language the window shows.
const std::map<std::string, std::string>& EnglishTexts() {
  static const std::map<std::string, std::string> texts = [] {
    std::map<std::string, std::string> read;
    if (!toolkit::ReadLanguageTexts(kEnglishLanguageFile, read))
      platform::DebugOutputF("device API: %s cannot be read", kEnglishLanguageFile);
    return read;
  }();
  return texts;
}

// A mode's name in the API: its English text folded ("light_mode_rain" is "Raindrops" in
// English, so "raindrops"); its text key without the prefix when the English file has no text
// for it.
std::string ApiModeName(const std::string& key) {
  const std::map<std::string, std::string>& english = EnglishTexts();
  if (const auto found = english.find(key); found != english.end() && !found->second.empty())
    return Folded(found->second);
  const std::string prefix = kModePrefix;
  return key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : key;
}

std::string ColourText(const profiles::LightInfoRecord& record) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", record.red, record.green, record.blue);
  return text;
}

BusProperties LightingProperties(devices::COrvaneUSBDevice& device) {
  const devices::COrvaneUSBDevice::LightRanges ranges = device.GetLightRanges();
  const profiles::LightInfoRecord record = device.ReadLightRecord();
  std::string names;
  for (const profiles::LightModeName& mode : ranges.modes) {
    if (!mode.visible) continue;
    if (!names.empty()) names += ' ';
    names += ApiModeName(mode.name);
  }
  const std::string effect = record.selectItem < ranges.modes.size()
                                 ? ApiModeName(ranges.modes[record.selectItem].name)
                                 : std::string();
  return {
      {"Effect", uint32_t{record.selectItem}},
      {"EffectName", effect},
      {"EffectNames", names},
      {"Brightness", uint32_t{record.light}},
      {"MaxBrightness", static_cast<uint32_t>(ranges.maxBrightness)},
      {"Speed", uint32_t{record.speed}},
      {"MaxSpeed", static_cast<uint32_t>(ranges.maxSpeed)},
      {"Direction", std::string(record.fx != 0 ? "left" : "right")},
      {"Colour", ColourText(record)},
      {"ColourCycle", record.multiColor != 0},
  };
}

// The mode a name or number picks among the visible ones.
std::optional<uint8_t> ModeOf(const BusValue& value,
                              const devices::COrvaneUSBDevice::LightRanges& ranges) {
  const auto visible = [&](size_t index) {
    return index < ranges.modes.size() && ranges.modes[index].visible;
  };
  if (const std::optional<uint32_t> number = WholeNumberOf(value)) {
    if (visible(*number)) return static_cast<uint8_t>(*number);
    return std::nullopt;
  }
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr) return std::nullopt;
  const std::string wanted = Folded(*text);
  for (size_t i = 0; i < ranges.modes.size(); ++i) {
    if (!visible(i)) continue;
    const std::string& key = ranges.modes[i].name;
    // In English as EffectNames lists it, or in the window's language (its text table; a
    // key without a text there reads as the key, which is no name).
    const std::string current = toolkit::CResourceManager::GetInstance().GetText(key);
    const bool translated = current != key && Folded(current) == wanted;
    if (ApiModeName(key) == wanted || translated) return static_cast<uint8_t>(i);
  }
  return std::nullopt;
}

BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

// SetLighting(a{sv} changes): every change is checked first; only then is the record edited
// and applied, once.
BusReply SetLighting(const ApiCall& api) {
  devices::COrvaneUSBDevice& device = *api.device;
  const devices::COrvaneUSBDevice::LightRanges ranges = device.GetLightRanges();
  // A device reads its effects while it starts; until then nothing can be checked.
  if (ranges.modes.empty())
    return BusReply::Error(kDeviceUnreachableError,
                           "the device has not read its lighting yet (it is starting)");
  if (api.call.options.empty()) return Invalid("no change given");
  profiles::LightInfoRecord record = device.ReadLightRecord();
  for (const auto& [name, value] : api.call.options) {
    if (name == "effect") {
      const std::optional<uint8_t> mode = ModeOf(value, ranges);
      if (!mode) return Invalid("effect: not one of the device's effects");
      record.selectItem = *mode;
    } else if (name == "brightness" || name == "speed") {
      const int highest = name == "brightness" ? ranges.maxBrightness : ranges.maxSpeed;
      const std::optional<uint32_t> level = WholeNumberOf(value);
      if (!level || *level > static_cast<uint32_t>(highest))
        return Invalid(name + ": 0 to " + std::to_string(highest));
      (name == "brightness" ? record.light : record.speed) = static_cast<uint8_t>(*level);
    } else if (name == "direction") {
      const auto* text = std::get_if<std::string>(&value);
      if (text == nullptr || (*text != "left" && *text != "right"))
        return Invalid("direction: left or right");
      record.fx = *text == "left" ? 1 : 0;
    } else if (name == "colour") {
      const std::optional<uint32_t> rgb = RgbOf(value);
      if (!rgb) return Invalid("colour: RRGGBB in hexadecimal");
      record.red = static_cast<uint8_t>(*rgb >> 16);
      record.green = static_cast<uint8_t>(*rgb >> 8);
      record.blue = static_cast<uint8_t>(*rgb);
      record.multiColor = 0;
    } else if (name == "colour-cycle") {
      const auto* on = std::get_if<bool>(&value);
      if (on == nullptr) return Invalid("colour-cycle: true or false");
      record.multiColor = *on ? 1 : 0;
    } else {
      return Invalid("unknown change: " + name);
    }
  }
  // As an edit in the panel: the device leaves synchronised lighting, and the page shows it.
  device.SetSynchronised(false);
  const transport::CommandResult sent = StoreAndSendLightRecord(device, record);
  if (devices::LightingPanelLink* panel = device.GetLightingPanel())
    panel->ShowLightInfo(record.Word1(), record.Word2(), record.Word3());
  if (!transport::Succeeded(sent))
    return BusReply::Error(kDeviceUnreachableError, "the device did not take the lighting");
  return {};
}

BusReply LightingCall(const ApiCall& api) {
  if (api.call.method == "SetLighting") return SetLighting(api);
  return Invalid("no such method: " + api.call.method);
}

}  // namespace

extern const ApiFeature kLightingFeature;
const ApiFeature kLightingFeature = {.interface = "io.github.velmora.Q7Pro.Lighting",
                                     .onManager = false,
                                     .properties = &LightingProperties,
                                     .managerProperties = nullptr,
                                     .call = &LightingCall};

}  // namespace velmora::app
