// The verb table: one line per feature file, in the order --help lists them.
#include "ctl.h"

namespace velmora::ctl {

extern const Feature kDeviceVerbs;
extern const Feature kKeyVerbs;
extern const Feature kLightingVerbs;
extern const Feature kManagerVerbs;
extern const Feature kMouseVerbs;
extern const Feature kShootVerbs;
extern const Feature kHeadsetVerbs;
extern const Feature kProfileVerbs;
extern const Feature kMacroVerbs;
extern const Feature kUpdateVerbs;
extern const Feature kInputVerbs;
extern const Feature kMusicVerbs;

std::span<const Feature* const> Features() {
  static const Feature* const features[] = {
      &kDeviceVerbs,  &kLightingVerbs, &kMouseVerbs,   &kKeyVerbs,    &kMacroVerbs, &kShootVerbs,
      &kHeadsetVerbs, &kProfileVerbs,  &kManagerVerbs, &kUpdateVerbs, &kInputVerbs, &kMusicVerbs,
  };
  return features;
}

}  // namespace velmora::ctl
