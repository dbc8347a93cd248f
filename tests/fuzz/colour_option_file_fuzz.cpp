// Fuzzes the colour picker's file ("color_option_info.config" in the user's folder, open to hand
// edits): any text loads into selections inside the 20 slots and opaque colours, and a file the
// loader repaired reads back sound and the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/windows/colour_option_config.h"
#include "fuzz_scratch.h"

using namespace velmora;

namespace {

// The folder is a function-local static, so it is made on the first run and reused by every later
// run, each of which overwrites the user file inside it.
const fuzzing::ScratchFolder& Scratch() {
  static const fuzzing::ScratchFolder folder;
  return folder;
}

// Both selections must lie in [0, kColourSlotCount), and every preset and every collected colour
// must have all of kOpaque's bits set; a selection equal to kColourSlotCount already fails.
bool Valid(const app::ColourOptionInfo& info) {
  if (info.selectedPreset < 0 || info.selectedPreset >= app::kColourSlotCount) return false;
  if (info.selectedCollected < 0 || info.selectedCollected >= app::kColourSlotCount) return false;
  for (int i = 0; i < app::kColourSlotCount; ++i) {
    if ((info.presets[i] & app::kOpaque) != app::kOpaque) return false;
    if ((info.collected[i].colour & app::kOpaque) != app::kOpaque) return false;
  }
  return true;
}

// Collected slots are compared only by colour and filled flag, so any other member of a slot may
// differ.
bool SameColours(const app::ColourOptionInfo& a, const app::ColourOptionInfo& b) {
  if (a.presets != b.presets || a.selectedPreset != b.selectedPreset ||
      a.selectedCollected != b.selectedCollected)
    return false;
  for (int i = 0; i < app::kColourSlotCount; ++i) {
    if (a.collected[i].colour != b.collected[i].colour ||
        a.collected[i].filled != b.collected[i].filled)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const app::ColourOptionFiles files{
      .user = Scratch().Write(app::kColourOptionFileName, data, size),
      .defaults = Scratch().Path() + "/no-default-file"};
  app::ColourOptionInfo fallback;
  // The fallback's presets are all kOpaque, so a load that falls back still meets Valid's opacity
  // rule for presets.
  fallback.presets.fill(app::kOpaque);
  // The defaults path names a file that is never written, so the loader has only the fuzzed user
  // file and the fallback.
  const app::LoadedColourOptions loaded = app::LoadColourOptions(files, fallback);
  if (!Valid(loaded.info)) std::abort();
  // The second load reads the same user file, so it can only report kSound with equal colours if
  // the repaired content was stored there.
  if (loaded.state == app::ColourFileState::kRepaired) {
    const app::LoadedColourOptions again = app::LoadColourOptions(files, fallback);
    if (again.state != app::ColourFileState::kSound || !SameColours(again.info, loaded.info))
      std::abort();
  }
  return 0;
}
