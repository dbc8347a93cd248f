// io.github.velmora.Q7Pro.Headset: a headset's microphone, monitoring, equaliser and voice
// changer, read and set through the same operations as the voice and voice-changer panels
// (they follow on the page when it is shown).
#include <string>
#include <vector>

#include "app/scripting/api_feature.h"
#include "devices/headset/equaliser_band_text.h"
#include "devices/headset/headset_device.h"

namespace velmora::app {
namespace {

using devices::COrvaneHD7720Device;
using devices::HeadsetAudioResult;
using platform::BusProperties;
using platform::BusReply;

// The dynamic_cast decides which devices get the Headset interface. HeadsetProperties and
// HeadsetCall then static_cast, relying on DeviceApi having checked AppliesTo before it reads
// properties or dispatches a call.
bool IsHeadset(const devices::COrvaneUSBDevice& device) {
  return dynamic_cast<const COrvaneHD7720Device*>(&device) != nullptr;
}

BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

BusProperties HeadsetProperties(devices::COrvaneUSBDevice& device) {
  auto& audio = static_cast<COrvaneHD7720Device&>(device).Audio();
  const profiles::SystemSetValues& s = audio.Settings();
  std::string names;
  // Each name is followed by a newline: names "A" and "B" give "A\nB\n", and no names give an
  // empty string.
  for (const std::string& name : audio.CustomNames()) names += name + "\n";
  const int selected = s[devices::kCustomEqSelectIndex];
  const bool custom = s[devices::kEqType] == devices::kCustomEqualiserType;
  // A name is shown only when the custom equaliser type is selected and the index is within the
  // list. A selection of -1, or a preset type, gives empty text.
  const bool named =
      custom && selected >= 0 && selected < static_cast<int>(audio.CustomNames().size());
  return {{"AudioAvailable", audio.LibraryUsable()},
          {"MicrophoneLevel", s[devices::kMicInValue]},
          {"MicrophoneMuted", s[devices::kMicInSelect] == 0},
          {"MonitorLevel", s[devices::kMicMonitorValue]},
          {"MonitorMuted", s[devices::kMicMonitorSelect] == 0},
          {"EqualiserPreset", s[devices::kEqType]},
          {"EqualiserBands", devices::EqualiserBandsText(audio.Bands())},
          {"CustomEqualisers", names},
          {"CustomEqualiser", named ? audio.CustomNames()[static_cast<size_t>(selected)] : ""},
          {"VoiceChanger", s[devices::kMagicEnable] != 0},
          {"VoiceChangerPreset", s[devices::kMagicType]}};
}

// The reply to an operation's result; what names the argument in a message.
BusReply ReplyOf(HeadsetAudioResult result, const std::string& what) {
  switch (result) {
    case HeadsetAudioResult::Done:
      // An empty reply is success with no values returned.
      return {};
    case HeadsetAudioResult::BadValue:
      return Invalid(what);
    case HeadsetAudioResult::LibraryFailed:
      return BusReply::Error(kDeviceUnreachableError,
                             "the headset's sound controls did not take the value");
    case HeadsetAudioResult::NoSuchEqualiser:
      return Invalid("no custom equaliser is named " + what);
    case HeadsetAudioResult::NameUnusable:
      return Invalid("the name " + what + " is taken (in any letter case), empty, longer than " +
                     std::to_string(devices::kMaxCustomNameBytes) +
                     " bytes or holds a line break or another control character");
    case HeadsetAudioResult::ListFull:
      return Invalid("there are " + std::to_string(devices::kMaxCustomEqualisers) +
                     " custom equalisers already: delete one first");
  }
  // Reached only for a value outside the listed results.
  return Invalid(what);
}

std::optional<uint32_t> NumberArgument(const platform::BusCall& call) {
  // Only the first argument is read; a missing or non-whole argument gives nullopt.
  return call.args.empty() ? std::nullopt : WholeNumberOf(call.args[0]);
}

std::optional<bool> FlagArgument(const platform::BusCall& call) {
  // Only a boolean argument counts. Any other type, or none, gives nullopt and the "a boolean"
  // message.
  const bool* flag = call.args.empty() ? nullptr : std::get_if<bool>(&call.args[0]);
  return flag ? std::optional<bool>(*flag) : std::nullopt;
}

std::string TextArgument(const platform::BusCall& call) {
  const std::string* text = call.args.empty() ? nullptr : std::get_if<std::string>(&call.args[0]);
  // A missing or non-string argument becomes an empty string and is passed on for the operation to
  // judge.
  return text ? *text : std::string();
}

constexpr char kLevelRange[] = "level: 0 to 100";

// Shared by both level setters through a member pointer. The range 0 to 100 is checked here, and a
// BadValue from the operation gets the same range text.
BusReply Level(const platform::BusCall& call, HeadsetAudioResult (devices::HeadsetAudio::*set)(int),
               devices::HeadsetAudio& audio) {
  const std::optional<uint32_t> level = NumberArgument(call);
  if (!level || *level > 100) return Invalid(kLevelRange);
  return ReplyOf((audio.*set)(static_cast<int>(*level)), kLevelRange);
}

// Shared by the three on/off setters through a member pointer; anything but a boolean is refused
// before the operation runs.
BusReply Flag(const platform::BusCall& call, HeadsetAudioResult (devices::HeadsetAudio::*set)(bool),
              devices::HeadsetAudio& audio) {
  const std::optional<bool> flag = FlagArgument(call);
  if (!flag) return Invalid("a boolean");
  return ReplyOf((audio.*set)(*flag), "a boolean");
}

BusReply HeadsetCall(const ApiCall& api) {
  // Same static_cast as in HeadsetProperties, resting on the AppliesTo check made before the call.
  auto& audio = static_cast<COrvaneHD7720Device&>(*api.device).Audio();
  const platform::BusCall& call = api.call;
  const std::string& method = call.method;
  if (method == "SetMicrophoneLevel")
    return Level(call, &devices::HeadsetAudio::SetMicrophoneLevelTo, audio);
  if (method == "SetMonitorLevel")
    return Level(call, &devices::HeadsetAudio::SetMonitorLevelTo, audio);
  if (method == "SetMicrophoneMuted")
    return Flag(call, &devices::HeadsetAudio::SetMicrophoneMuted, audio);
  if (method == "SetMonitorMuted")
    return Flag(call, &devices::HeadsetAudio::SetMonitorMuted, audio);
  if (method == "SetVoiceChanger")
    return Flag(call, &devices::HeadsetAudio::SetVoiceChanger, audio);
  if (method == "SelectEqualiserPreset") {
    const std::optional<uint32_t> preset = NumberArgument(call);
    const std::string range = "preset: 1 to " + std::to_string(devices::kPresetEqualiserCount);
    // Only values above 1000 are turned away here, which keeps the int cast small. Values such as
    // 0 go on to SelectEqualiserPreset, and its BadValue result is answered with the range text.
    if (!preset || *preset > 1000) return Invalid(range);
    return ReplyOf(audio.SelectEqualiserPreset(static_cast<int>(*preset)), range);
  }
  if (method == "SelectVoiceChangerPreset") {
    const std::optional<uint32_t> preset = NumberArgument(call);
    if (!preset || *preset > 1000) return Invalid("preset: 1 to 4");
    return ReplyOf(audio.SelectVoiceChangerPreset(static_cast<int>(*preset)), "preset: 1 to 4");
  }
  if (method == "SetEqualiserBands") {
    const std::string range = "bands: ten levels from " + std::to_string(devices::kMinBandLevel) +
                              " to " + std::to_string(devices::kMaxBandLevel) +
                              " separated by commas";
    const std::optional<devices::EqualiserBands> bands =
        devices::ParseEqualiserBands(TextArgument(call));
    if (!bands) return Invalid(range);
    return ReplyOf(audio.SetEqualiserBands(*bands), range);
  }
  // The remaining methods take a name; quoted puts it in messages, e.g. no custom equaliser is
  // named "Bass".
  const std::string name = TextArgument(call);
  const std::string quoted = "\"" + name + "\"";
  if (method == "ApplyCustomEqualiser")
    return ReplyOf(audio.ApplyCustomEqualiserNamed(name), quoted);
  if (method == "SaveCustomEqualiser") return ReplyOf(audio.SaveCustomEqualiserAs(name), quoted);
  if (method == "DeleteCustomEqualiser")
    return ReplyOf(audio.DeleteCustomEqualiserNamed(name), quoted);
  // Also reached for any unknown method after the name has been read.
  return Invalid("no such method: " + method);
}

}  // namespace

extern const ApiFeature kHeadsetFeature;
const ApiFeature kHeadsetFeature = {.interface = "io.github.velmora.Q7Pro.Headset",
                                    .onManager = false,
                                    .properties = &HeadsetProperties,
                                    .managerProperties = nullptr,
                                    .call = &HeadsetCall,
                                    .appliesTo = &IsHeadset};

}  // namespace velmora::app
