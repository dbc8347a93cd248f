// A stand-in audio library with two of the eleven entry points.
#include "platform/audio_config_abi.h"

extern "C" __attribute__((visibility("default"))) int32_t ConfLibInit() { return 0; }
extern "C" __attribute__((visibility("default"))) int32_t GetDeviceCount(int32_t, int32_t* count) {
  *count = 1;
  return 0;
}
