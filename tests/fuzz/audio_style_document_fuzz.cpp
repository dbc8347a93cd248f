// Fuzzes the audio style document: any bytes as the user's "AudioFile.json" load without a
// crash; the record read from it, written back and saved, reads again as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_scratch.h"
#include "profiles/audio_style_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora::profiles;
  static const velmora::fuzzing::ScratchFolder scratch;
  const std::string user = scratch.Write("AudioFile.json", data, size);
  // Without a default copy a broken file stays as it is and the record is the empty one.
  AudioStyleDocument document(user, scratch.Path() + "/no-default.json");
  document.Load();
  const AudioStyleRecord record = document.Read();
  if (document.Device().isNull() && !(record == AudioStyleRecord{})) std::abort();
  document.Write(record);
  if (document.Save() != WriteResult::Ok) return 0;
  AudioStyleDocument again(user, scratch.Path() + "/no-default.json");
  again.Load();
  if (!(again.Read() == record)) std::abort();
  return 0;
}
