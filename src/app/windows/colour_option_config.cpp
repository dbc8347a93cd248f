#include "app/windows/colour_option_config.h"

#include <json/json.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <tuple>

#include "platform/atomic_file.h"
#include "platform/debug_output.h"
#include "platform/document_file.h"
#include "platform/json_text.h"
#include "platform/paths.h"
#include "profiles/json_access.h"
#include "profiles/json_file.h"

namespace velmora::app {
namespace {

constexpr const char* kRootKey = "coloroptioninfo";
constexpr const char* kPresetsKey = "palletDialogcoloroption";
constexpr const char* kPresetSelectKey = "palletDialogcoloroption_selectitem";
constexpr const char* kCollectedKey = "palletDialogcollectcoloroption";
constexpr const char* kCollectedSelectKey = "palletDialogcollectcoloroption_selectitem";
constexpr const char* kColourKey = "color";
constexpr const char* kUserDataKey = "UserData";

// Whether an entry is there to be read: a missing or null entry is skipped.
bool Present(const Json::Value* value) { return value != nullptr && !value->isNull(); }

// Reads a present entry with read into target; false (a fault) when the entry is unsound.
// A missing or null entry leaves target and counts no fault.
template <typename T, typename Read>
bool TakeEntry(const Json::Value* value, T& target, Read read) {
  if (!Present(value)) return true;
  const std::optional<T> taken = read(*value);
  if (taken) target = *taken;
  return taken.has_value();
}

std::optional<toolkit::UiColor> ColourOf(const Json::Value& text) {
  return text.isString() ? ParseColourText(text.asString()) : std::nullopt;
}

std::optional<bool> FilledOf(const Json::Value& userData) {
  if (!userData.isString()) return std::nullopt;
  return userData.asString() == kFilledUserData;
}

// A slot index in 0..19.
std::optional<int> SlotIndexOf(const Json::Value& value) {
  const std::optional<int64_t> index = profiles::ReadInteger(&value);
  if (!index || *index < 0 || *index >= kColourSlotCount) return std::nullopt;
  return static_cast<int>(*index);
}

// The slot objects of an array member, nullptr when it is missing or null. Counts a fault
// when the member is no array or holds more than the 20 slots.
const Json::Value* SlotArray(const Json::Value& root, const char* key, int& faults) {
  const Json::Value* member = profiles::FindMember(root, key);
  if (!Present(member)) return nullptr;
  if (!member->isArray() || member->size() > static_cast<Json::ArrayIndex>(kColourSlotCount)) {
    ++faults;
    return member->isArray() ? member : nullptr;
  }
  return member;
}

// A slot object of an array, nullptr when it is missing or null; a fault when it is no object.
const Json::Value* SlotObject(const Json::Value* slots, int index, int& faults) {
  if (slots == nullptr) return nullptr;
  const Json::Value* slot = profiles::FindElement(*slots, static_cast<Json::ArrayIndex>(index));
  if (!Present(slot)) return nullptr;
  if (!slot->isObject()) {
    ++faults;
    return nullptr;
  }
  return slot;
}

// Takes every sound value of document into info; returns how many values were unsound.
// Missing and null entries are skipped.
int TakeSoundValues(const Json::Value& document, ColourOptionInfo& info) {
  if (!document.isObject()) return 1;
  const Json::Value* root = profiles::FindMember(document, kRootKey);
  if (!Present(root)) return 0;
  if (!root->isObject()) return 1;
  int faults = 0;
  const auto count = [&faults](bool sound) { faults += sound ? 0 : 1; };
  const Json::Value* presets = SlotArray(*root, kPresetsKey, faults);
  const Json::Value* collected = SlotArray(*root, kCollectedKey, faults);
  for (int i = 0; i < kColourSlotCount; ++i) {
    const auto index = static_cast<size_t>(i);
    if (const Json::Value* slot = SlotObject(presets, i, faults)) {
      count(TakeEntry(profiles::FindMember(*slot, kColourKey), info.presets[index], ColourOf));
    }
    if (const Json::Value* slot = SlotObject(collected, i, faults)) {
      CollectedColour& taken = info.collected[index];
      const Json::Value* colour = profiles::FindMember(*slot, kColourKey);
      const Json::Value* userData = profiles::FindMember(*slot, kUserDataKey);
      count(TakeEntry(colour, taken.colour, ColourOf));
      count(TakeEntry(userData, taken.filled, FilledOf));
      if (Present(colour) || Present(userData)) taken.stored = true;
    }
  }
  count(TakeEntry(profiles::FindMember(*root, kPresetSelectKey), info.selectedPreset, SlotIndexOf));
  count(TakeEntry(profiles::FindMember(*root, kCollectedSelectKey), info.selectedCollected,
                  SlotIndexOf));
  return faults;
}

}  // namespace

ColourOptionFiles ProgramColourOptionFiles() {
  return {
      .user = platform::JoinPath(platform::UserDataPath(), kColourOptionFileName),
      .defaults = platform::JoinPath(platform::JoinPath(platform::ProgramDataDir(), "DefaultData"),
                                     kColourOptionFileName)};
}

std::optional<toolkit::UiColor> ParseColourText(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  toolkit::UiColor colour = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), colour, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if ((colour & kOpaque) != kOpaque) return std::nullopt;
  return colour;
}

std::string ColourText(toolkit::UiColor colour) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(colour));
  return text;
}

LoadedColourOptions LoadColourOptions(const ColourOptionFiles& files,
                                      const ColourOptionInfo& fallback) {
  LoadedColourOptions loaded{.info = fallback, .state = ColourFileState::kSound};
  std::string defaultText;
  Json::Value defaults;
  const bool haveDefaults = platform::ReadDocumentFile(files.defaults, defaultText) &&
                            platform::ParseJsonText(defaultText, defaults);
  if (haveDefaults) std::ignore = TakeSoundValues(defaults, loaded.info);

  std::string text;
  Json::Value document;
  if (!platform::ReadDocumentFile(files.user, text)) {
    if (errno == ENOENT) {
      // A missing user file is a copy of the default file; without one the skin's colours
      // stand until the first save writes the file.
      loaded.state = ColourFileState::kCreated;
      if (haveDefaults && !platform::WriteFileAtomically(files.user, defaultText))
        platform::DebugOutputF("color_option_info not written: %s", files.user.c_str());
      return loaded;
    }
    loaded.state = ColourFileState::kRepaired;
  } else if (!platform::ParseJsonText(text, document) ||
             TakeSoundValues(document, loaded.info) > 0) {
    loaded.state = ColourFileState::kRepaired;
  }
  if (loaded.state == ColourFileState::kSound) return loaded;
  platform::DebugOutputF("color_option_info repaired: %s", files.user.c_str());
  platform::KeepBrokenDocument(files.user);
  if (!SaveColourOptions(files.user, loaded.info))
    platform::DebugOutputF("color_option_info not written: %s", files.user.c_str());
  return loaded;
}

bool SaveColourOptions(const std::string& path, const ColourOptionInfo& info) {
  // Members a newer version or a hand edit added stay.
  Json::Value document = profiles::ReadJsonFile(path);
  Json::Value& root = profiles::WritableObject(document, kRootKey);
  Json::Value presets(Json::arrayValue);
  Json::Value collected(Json::arrayValue);
  for (int i = 0; i < kColourSlotCount; ++i) {
    Json::Value preset(Json::objectValue);
    preset[kColourKey] = ColourText(info.presets[static_cast<size_t>(i)]);
    presets.append(preset);
    const CollectedColour& slot = info.collected[static_cast<size_t>(i)];
    Json::Value entry(Json::objectValue);
    entry[kColourKey] = ColourText(slot.colour);
    entry[kUserDataKey] = slot.filled ? kFilledUserData : "";
    collected.append(entry);
  }
  root[kPresetsKey] = presets;
  root[kPresetSelectKey] = info.selectedPreset;
  root[kCollectedKey] = collected;
  root[kCollectedSelectKey] = info.selectedCollected;
  return profiles::WriteJsonFile(path, document) == profiles::WriteResult::Ok;
}

}  // namespace velmora::app
