/*
 * Holds the argument checks that the interface files share and the single table of device-API
 * interfaces. Each interface file defines its own ApiFeature object, and ApiFeatures returns
 * pointers to all of them in a fixed order. DeviceApi walks this table to choose which interfaces
 * each object gets and which feature answers a call, so the order here is also the order in which
 * interfaces are added and refreshed.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "app/scripting/api_feature.h"

namespace velmora::app {

extern const ApiFeature kManagerFeature;
extern const ApiFeature kDeviceFeature;
extern const ApiFeature kLightingFeature;
extern const ApiFeature kMouseFeature;
extern const ApiFeature kShootingFeature;
extern const ApiFeature kHeadsetFeature;
extern const ApiFeature kProfilesFeature;
extern const ApiFeature kMacrosFeature;
extern const ApiFeature kKeysFeature;
extern const ApiFeature kUpdatesFeature;
extern const ApiFeature kInputFeature;
extern const ApiFeature kMusicFeature;

std::optional<uint32_t> WholeNumberOf(const platform::BusValue& value) {
  if (const auto* u = std::get_if<uint32_t>(&value)) return *u;
  // A signed value counts only when it is not negative, so -1 gives nullopt instead of wrapping to
  // 4294967295.
  if (const auto* i = std::get_if<int32_t>(&value); i != nullptr && *i >= 0)
    return static_cast<uint32_t>(*i);
  return std::nullopt;
}

std::optional<uint32_t> RgbOf(const platform::BusValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr) return std::nullopt;
  std::string digits = *text;
  // Only one leading '#' is dropped, so "#ff8000" becomes "ff8000".
  if (!digits.empty() && digits.front() == '#') digits.erase(0, 1);
  if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
      }))
    return std::nullopt;
  // Six checked hex digits fit in 24 bits, so stoul gets only valid input: "ff8000" gives
  // 0xFF8000, which is 16744448.
  return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

std::span<const ApiFeature* const> ApiFeatures() {
  // A function-local static, built once on the first call and kept for the life of the program.
  static const ApiFeature* const features[] = {
      &kManagerFeature, &kDeviceFeature,  &kLightingFeature, &kMouseFeature,
      &kKeysFeature,    &kMacrosFeature,  &kProfilesFeature, &kShootingFeature,
      &kHeadsetFeature, &kUpdatesFeature, &kInputFeature,    &kMusicFeature,
  };
  return features;
}

}  // namespace velmora::app
