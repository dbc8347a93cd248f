#include "app/windows/colour_option_config.h"

#include <json/json.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <tuple>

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

// The stored colour of a slot object; none when missing or unsound.
std::optional<toolkit::UiColor> SlotColour(const Json::Value& slot) {
  const Json::Value* text = profiles::FindMember(slot, kColourKey);
  if (text == nullptr || !text->isString()) return std::nullopt;
  return ParseColourText(text->asString());
}

// A slot index member in 0..19; none when missing or unsound.
std::optional<int> SlotIndex(const Json::Value& root, const char* key) {
  const std::optional<int64_t> index = profiles::ReadInteger(profiles::FindMember(root, key));
  if (!index || *index < 0 || *index >= kColourSlotCount) return std::nullopt;
  return static_cast<int>(*index);
}

// The slot objects of an array member: nullptr when the member is no array. Counts a fault
// when the array does not hold exactly the 20 slots.
const Json::Value* SlotArray(const Json::Value& root, const char* key, int& faults) {
  const Json::Value* slots = profiles::FindArray(root, key);
  if (slots == nullptr || slots->size() != static_cast<Json::ArrayIndex>(kColourSlotCount))
    ++faults;
  return slots;
}

// Takes every sound value of document into info; returns how many values were missing or
// unsound (members beyond the 20 slots count too).
int TakeSoundValues(const Json::Value& document, ColourOptionInfo& info) {
  const Json::Value* root = profiles::FindObject(document, kRootKey);
  if (root == nullptr) return 1;
  int faults = 0;
  const Json::Value* presets = SlotArray(*root, kPresetsKey, faults);
  const Json::Value* collected = SlotArray(*root, kCollectedKey, faults);
  for (int i = 0; i < kColourSlotCount; ++i) {
    const auto index = static_cast<Json::ArrayIndex>(i);
    if (presets != nullptr) {
      const Json::Value* slot = profiles::FindElement(*presets, index);
      const std::optional<toolkit::UiColor> colour =
          slot != nullptr ? SlotColour(*slot) : std::nullopt;
      if (colour)
        info.presets[index] = *colour;
      else if (slot != nullptr)
        ++faults;
    }
    if (collected != nullptr) {
      const Json::Value* slot = profiles::FindElement(*collected, index);
      if (slot == nullptr) continue;
      if (const std::optional<toolkit::UiColor> colour = SlotColour(*slot))
        info.collected[index].colour = *colour;
      else
        ++faults;
      const Json::Value* userData = profiles::FindMember(*slot, kUserDataKey);
      if (userData != nullptr && userData->isString())
        info.collected[index].filled = userData->asString() == kFilledUserData;
      else
        ++faults;
    }
  }
  if (const std::optional<int> selected = SlotIndex(*root, kPresetSelectKey))
    info.selectedPreset = *selected;
  else
    ++faults;
  if (const std::optional<int> selected = SlotIndex(*root, kCollectedSelectKey))
    info.selectedCollected = *selected;
  else
    ++faults;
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
  std::ignore = TakeSoundValues(profiles::ReadJsonFile(files.defaults), loaded.info);

  std::string text;
  Json::Value document;
  if (!platform::ReadDocumentFile(files.user, text)) {
    loaded.state = errno == ENOENT ? ColourFileState::kCreated : ColourFileState::kRepaired;
  } else if (!platform::ParseJsonText(text, document) ||
             TakeSoundValues(document, loaded.info) > 0) {
    loaded.state = ColourFileState::kRepaired;
  }
  if (loaded.state == ColourFileState::kSound) return loaded;
  if (loaded.state == ColourFileState::kRepaired) {
    platform::DebugOutputF("color_option_info repaired: %s", files.user.c_str());
    platform::KeepBrokenDocument(files.user);
  }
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
