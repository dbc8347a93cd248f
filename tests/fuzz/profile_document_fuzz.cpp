// Fuzzes the profile documents: the input is read as a profile document by every device
// family, and every section reader runs on the entry it yields; the same bytes serve as the
// light configuration and a light effect file.
#include <cstddef>
#include <cstdint>

#include "fuzz_scratch.h"
#include "profiles/hd7720_profiledata.h"
#include "profiles/json_file.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/light_effect_file.h"
#include "profiles/light_name_lists.h"
#include "profiles/mouse_profiledata.h"

namespace {

using namespace velmora::profiles;

const velmora::fuzzing::ScratchFolder& Folder() {
  static const velmora::fuzzing::ScratchFolder folder;
  return folder;
}

void ReadBasicSections(CBasicProfiledata& profile, const std::string& path) {
  profile.ReadEntry(path);
  profile.ReadOtherEntry(path);
  profile.GetLightInfo();
  profile.GetAudioLight();
  profile.GetLightList();
  profile.GetKeyList();
  profile.GetOtherKeyList();
  profile.LoadLightConfig(path);
  profile.GetLightEffects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder().Write("profile.Json", data, size);
  CKeyboardProfiledata keyboard;
  ReadBasicSections(keyboard, path);
  keyboard.GetSystemStages();
  keyboard.GetCustomLightGroup();
  keyboard.GetCustomLightColors(1, 170);
  CMouseProfiledata mouse;
  ReadBasicSections(mouse, path);
  mouse.GetDPIStages();
  mouse.GetMouseSystemStages();
  mouse.GetCorrectInfo();
  mouse.GetZoneColors(15);
  mouse.SetZoneColors(mouse.GetZoneColors(300));
  CHd7720Profiledata headset;
  ReadBasicSections(headset, path);
  headset.GetSystemSetStages();
  for (uint32_t type = 0; type < 12; ++type) {
    headset.GetEQValues(type);
    headset.GetCustomEQValues(type);
  }
  headset.GetCustomEQNames();
  const Json::Value document = ReadJsonFile(path);
  for (int kind = 0; kind < 3; ++kind) {
    LightModeValues(ReadDefaultLightNames(document, kind));
    ReadAreaLightNames(document, kind);
    ReadCustomLightNames(document, kind);
  }
  ReadLightEffectFile(path);
  return 0;
}
