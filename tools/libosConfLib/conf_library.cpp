/*
 * The process-wide ConfLibrary answers the program's named property reads and writes for one
 * headset, taking its single lock in every public call. Init chooses between a fake endpoint set
 * described by an environment variable and the real ALSA card, and resets all state when that
 * choice or the fake text changes. CreateDeviceList then builds the endpoint set and the sound
 * effect chains. PropertyControl finds the endpoint by id and passes the request to Render or
 * Capture. These serve fixed properties, mixer properties through MixerAccess, equaliser and voice
 * settings mirrored into the effect chains, and other known names from a plain stored map.
 */
#include "conf_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "alsa_headset_card.h"
#include "fake_endpoint_set.h"
#include "pipewire_effects.h"
#include "property_text.h"

namespace velmora::osconf {
namespace {

using namespace velmora::platform;

constexpr const char* kSliderPrefix = "EQ_Slider";
// Bit of feature word 1: the voice changer's on/off state can be read.
constexpr int32_t kVoiceStateReadable = 0x20000;
// Reported as the volume step of either side, in dB.
constexpr double kMonitorLevelStepDb = 1.0;

int32_t IntAt(const unsigned char* bytes) {
  int32_t value = 0;
  // memcpy reads the caller's bytes without needing alignment, in host byte order; FloatAt does
  // the same for a 4-byte float.
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

float FloatAt(const unsigned char* bytes) {
  float value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// 1…10 for "EQ_Slider1"…"EQ_Slider10", else 0.
int SliderNumber(const std::string& name) {
  if (name.rfind(kSliderPrefix, 0) != 0) return 0;
  const std::string digits = name.substr(std::strlen(kSliderPrefix));
  for (int n = 1; n <= kEqBands; ++n) {
    // The comparison is on exact text, so "EQ_Slider01" or "EQ_Slider11" give 0.
    if (digits == std::to_string(n)) return n;
  }
  return 0;
}

}  // namespace

ConfLibrary& TheLibrary() {
  // A function-local static is built once on first use, and C++ makes that initialisation
  // thread-safe.
  static ConfLibrary library;
  return library;
}

int32_t ConfLibrary::Init() {
  std::lock_guard guard(lock_);
  const char* fake = std::getenv(kOsConfFakeVariable);
  const std::string text = fake != nullptr ? fake : "";
  // Switching between real and fake, or to another fake text, drops the old set, the chains and
  // the stored values.
  if (fake_ != (fake != nullptr) || fakeText_ != text) {
    // Another endpoint set: its state starts afresh.
    ResetState();
  }
  fake_ = fake != nullptr;
  fakeText_ = text;
  // A fake text that does not parse returns bad argument, but the text is still kept for the next
  // Init to compare against.
  if (fake_ && !ParseFakeEndpointSet(fakeText_)) return kOsConfBadArgument;
  return kOsConfOk;
}

int32_t ConfLibrary::CreateDeviceList() {
  std::lock_guard guard(lock_);
  if (fake_) {
    // Init has checked the text; a fresh parse gives the fake card's first state again only
    // when no set exists yet, so values set earlier survive a new list.
    if (set_.mixer == nullptr) {
      if (auto set = ParseFakeEndpointSet(fakeText_)) set_ = std::move(*set);
    }
  } else {
    const auto card = FindUsbCard("/proc/asound", kHeadsetVendorId, kHeadsetProductId);
    // The real set is rebuilt on every call, reopening the mixer, and it gets PipeWire targets
    // only when a card was found.
    set_ = card ? OpenAlsaEndpointSet(*card) : EndpointSet{};
    if (card) {
      set_.sinkTarget = PipeWireNodeOfCard(*card, "Audio/Sink");
      set_.sourceTarget = PipeWireNodeOfCard(*card, "Audio/Source");
    }
  }
  // The chains follow the headset: a headset found on other nodes than before, or PipeWire
  // started or stopped since, gets new chains carrying the values set so far.
  const bool pipeWire = PipeWireRuns();
  if (effects_ == nullptr || effectsOnPipeWire_ != pipeWire || effectsSink_ != set_.sinkTarget ||
      effectsSource_ != set_.sourceTarget) {
    effects_.reset();  // ends the old chains first
    effects_ = MakeSoundEffects(set_.sinkTarget, set_.sourceTarget);
    effectsOnPipeWire_ = pipeWire;
    effectsSink_ = set_.sinkTarget;
    effectsSource_ = set_.sourceTarget;
    // Only enabled effects are replayed. Disabled settings stay stored and are applied once the
    // effect is turned on.
    if (eqEnabled_) effects_->ApplyEqualiser(eqEnabled_, bands_);
    if (voiceEnabled_) effects_->ApplyVoice(voiceEnabled_, voicePreset_);
  }
  return kOsConfOk;
}

int32_t ConfLibrary::GetDeviceCount(int32_t flow, int32_t* count) {
  std::lock_guard guard(lock_);
  if (count == nullptr || (flow != kOsConfRenderFlow && flow != kOsConfCaptureFlow)) {
    return kOsConfBadArgument;
  }
  *count =
      static_cast<int32_t>(flow == kOsConfRenderFlow ? set_.render.size() : set_.capture.size());
  return kOsConfOk;
}

int32_t ConfLibrary::GetDeviceById(int32_t flow, int32_t index, OsConfEndpoint* record) {
  std::lock_guard guard(lock_);
  if (record == nullptr || (flow != kOsConfRenderFlow && flow != kOsConfCaptureFlow)) {
    return kOsConfBadArgument;
  }
  const auto& list = flow == kOsConfRenderFlow ? set_.render : set_.capture;
  // An index outside the chosen list gives kOsConfNoEndpoint rather than bad argument.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return kOsConfNoEndpoint;
  *record = list[index];
  return kOsConfOk;
}

int32_t ConfLibrary::PropertyControl(const OsConfEndpoint& endpoint, const char16_t* name,
                                     void** value, void** channel, int32_t direction) {
  // The arguments are checked before the lock is taken.
  const auto property = ReadPropertyName(name);
  if (!property || value == nullptr || *value == nullptr ||
      (direction != kOsConfRead && direction != kOsConfWrite)) {
    return kOsConfBadArgument;
  }
  std::lock_guard guard(lock_);
  const auto matches = [&](const OsConfEndpoint& e) { return e.id == endpoint.id; };
  const bool render = std::any_of(set_.render.begin(), set_.render.end(), matches);
  const bool capture = std::any_of(set_.capture.begin(), set_.capture.end(), matches);
  // Id 0 is refused outright, and an id found in both lists is treated as render.
  if (endpoint.id == 0 || (!render && !capture)) return kOsConfNoEndpoint;
  // failingProperties lets an endpoint set make chosen properties fail with a device error.
  if (set_.failingProperties.count(*property) != 0) return kOsConfDeviceError;

  Access access{.role = render ? Role::Render : Role::Capture,
                .name = *property,
                .channel = -1,
                .write = direction == kOsConfWrite,
                .in = static_cast<const unsigned char*>(*value),
                .out = {}};
  if (channel != nullptr && *channel != nullptr) {
    // The channel arrives as a pointer to an int32. Without one it stays -1, which means all
    // channels for level writes and front left for reads.
    access.channel = IntAt(static_cast<const unsigned char*>(*channel));
  }
  const int32_t result = render ? Render(access) : Capture(access);
  // A read returns its answer as text written back through *value; a write leaves it unchanged.
  if (result == kOsConfOk && !access.write) WriteValueText(*value, access.out);
  return result;
}

void ConfLibrary::ResetState() {
  set_ = EndpointSet{};
  effects_.reset();
  effectsSink_.clear();
  effectsSource_.clear();
  eqEnabled_ = false;
  bands_ = {};
  voiceEnabled_ = false;
  voicePreset_ = 0;
  stored_.clear();
}

void ConfLibrary::UseForTest(EndpointSet set, std::unique_ptr<SoundEffects> effects) {
  std::lock_guard guard(lock_);
  set_ = std::move(set);
  effects_ = std::move(effects);
}

std::string ConfLibrary::SupportFeature(Role role) const {
  // Seven comma-separated numbers; the program reads pieces 0, 4 and 6.
  const int32_t word1 = role == Role::Capture ? set_.captureFeatures : 0;
  return std::to_string(word1) + ",0,0,0,0,0,0";
}

int32_t ConfLibrary::Render(Access& access) {
  const std::string& name = access.name;
  if (name == "GetSupportFeature" && !access.write) {
    access.out = SupportFeature(Role::Render);
    return kOsConfOk;
  }
  if (name == "FilterChainActive" && !access.write) {
    access.out = std::to_string((effects_ && effects_->Available()) ? 1 : 0);
    return kOsConfOk;
  }
  if (name == "Enable_EQ_GFX") {
    if (access.write) {
      // Any nonzero int32 enables the equaliser, and the current state is returned after a write
      // as well.
      eqEnabled_ = IntAt(access.in) != 0;
      if (effects_) effects_->ApplyEqualiser(eqEnabled_, bands_);
    }
    access.out = std::to_string((eqEnabled_) ? 1 : 0);
    return kOsConfOk;
  }
  if (const int n = SliderNumber(name); n != 0) {
    int& band = bands_[n - 1];
    if (access.write) {
      // Band values outside kMinBandDb..kMaxBandDb are clamped rather than refused. The chains are
      // updated only while the equaliser is on.
      band = std::clamp(IntAt(access.in), kMinBandDb, kMaxBandDb);
      if (effects_ && eqEnabled_) effects_->ApplyEqualiser(eqEnabled_, bands_);
    }
    access.out = std::to_string(band);
    return kOsConfOk;
  }
  // These render settings are only remembered in the stored map, not applied to any device.
  if (name == "Enable_RFX_GFX" || name == "RFX_ENVIRONMENT" || name == "RFX_ROOMSIZE" ||
      name == "VirtualSurroundEffectControl") {
    return Stored(access);
  }
  return kOsConfUnknownProperty;
}

int32_t ConfLibrary::Capture(Access& access) {
  const std::string& name = access.name;
  if (name == "GetSupportFeature" && !access.write) {
    access.out = SupportFeature(Role::Capture);
    return kOsConfOk;
  }
  if (name == "FilterChainActive" && !access.write) {
    access.out = std::to_string((effects_ && effects_->Available()) ? 1 : 0);
    return kOsConfOk;
  }
  if (name.rfind("AA", 0) == 0 || name.rfind("GetAA", 0) == 0) {
    std::string property = name;
    // Removing the first "AA" turns the monitor name into the microphone name: "GetAAMaxVol"
    // becomes "GetMaxVol" and "AAVolumeControl" becomes "VolumeControl".
    property.erase(property.find("AA"), 2);
    return MixerAccess(access, MixerSide::Monitor, property);
  }
  if (name == "GetMaxVol" || name == "GetMinVol" || name == "GetVolStep" ||
      name == "VolumeControl" || name == "VolumeScalarControl" || name == "MuteControl") {
    return MixerAccess(access, MixerSide::Microphone, name);
  }
  if (name == "Enable_MAGICVOICE") {
    if (access.write) {
      voiceEnabled_ = IntAt(access.in) != 0;
      if (effects_) effects_->ApplyVoice(voiceEnabled_, voicePreset_);
    }
    access.out = std::to_string((voiceEnabled_) ? 1 : 0);
    return kOsConfOk;
  }
  if (name == "MagicVoice_Selection") {
    if (access.write) {
      const int32_t preset = IntAt(access.in);
      // Out-of-range presets are refused, which keeps voicePreset_ within 0..kVoicePresets-1.
      if (preset < 0 || preset >= kVoicePresets) return kOsConfBadArgument;
      voicePreset_ = preset;
      if (effects_ && voiceEnabled_) effects_->ApplyVoice(voiceEnabled_, voicePreset_);
    }
    access.out = std::to_string(voicePreset_);
    return kOsConfOk;
  }
  if (name == "Enable_ENC_LFX" || name == "Enable_MICECHO") return Stored(access);
  return kOsConfUnknownProperty;
}

// `property` is the microphone's name of the property ("GetMaxVol", "VolumeControl", …); the
// monitoring side's names are the same with "AA" inserted.
int32_t ConfLibrary::MixerAccess(Access& access, MixerSide side, const std::string& property) {
  HeadsetMixer* mixer = set_.mixer.get();
  // A missing mixer, or a mixer without the requested side, reports the property as unsupported.
  if (mixer == nullptr || !mixer->Has(side)) return kOsConfUnsupported;
  const bool rangeProperty =
      property == "GetMaxVol" || property == "GetMinVol" || property == "GetVolStep";
  if (rangeProperty) {
    double minDb = 0, maxDb = 0;
    // The range properties are read-only; writing one reports an unknown property.
    if (access.write) return kOsConfUnknownProperty;
    if (!mixer->ReadDbRange(side, &minDb, &maxDb)) return kOsConfDeviceError;
    access.out = FormatLevel(property == "GetMaxVol"   ? maxDb
                             : property == "GetMinVol" ? minDb
                                                       : kMonitorLevelStepDb);
    return kOsConfOk;
  }
  if (property == "MuteControl") {
    bool muted = false;
    if (access.write) {
      // A nonzero input means muted.
      return mixer->WriteMuted(side, IntAt(access.in) != 0) ? kOsConfOk : kOsConfDeviceError;
    }
    if (!mixer->ReadMuted(side, &muted)) return kOsConfDeviceError;
    access.out = std::to_string((muted) ? 1 : 0);
    return kOsConfOk;
  }
  if (property == "VolumeScalarControl") {
    double scalar = 0;
    if (access.write) {
      // The input is a float scalar; WriteLevel clamps it to 0..1 and refuses values that are not
      // finite.
      return mixer->WriteLevel(side, access.channel, FloatAt(access.in)) ? kOsConfOk
                                                                         : kOsConfDeviceError;
    }
    if (!mixer->ReadLevel(side, access.channel, &scalar)) return kOsConfDeviceError;
    access.out = FormatLevel(scalar);
    return kOsConfOk;
  }
  if (property == "VolumeControl") {
    double db = 0, minDb = 0, maxDb = 0;
    if (access.write) {
      const double wanted = FloatAt(access.in);
      if (!mixer->ReadDbRange(side, &minDb, &maxDb) || !(maxDb > minDb)) return kOsConfDeviceError;
      // Converts dB to a scalar over the element's dB range: -5 dB in a range of -20..10 dB gives
      // 15/30 = 0.5.
      return mixer->WriteLevel(side, access.channel, (wanted - minDb) / (maxDb - minDb))
                 ? kOsConfOk
                 : kOsConfDeviceError;
    }
    // A read returns dB directly, while a write takes dB and goes through the scalar.
    if (!mixer->ReadDb(side, access.channel, &db)) return kOsConfDeviceError;
    access.out = FormatLevel(db);
    return kOsConfOk;
  }
  return kOsConfUnknownProperty;
}

int32_t ConfLibrary::Stored(Access& access) {
  // operator[] adds a zero entry on first use, so a property never written reads as "0".
  int32_t& value = stored_[access.name];
  if (access.write) value = IntAt(access.in);
  access.out = std::to_string(value);
  return kOsConfOk;
}

}  // namespace velmora::osconf
