// The library's exported entry points: thin C wrappers over the process-wide ConfLibrary.
#include "conf_library.h"

#define OSCONF_EXPORT extern "C" __attribute__((visibility("default")))

using velmora::osconf::TheLibrary;

OSCONF_EXPORT int32_t ConfLibInit() { return TheLibrary().Init(); }

OSCONF_EXPORT int32_t CreateDeviceList() { return TheLibrary().CreateDeviceList(); }

OSCONF_EXPORT int32_t GetDeviceCount(int32_t flow, int32_t* count) {
  return TheLibrary().GetDeviceCount(flow, count);
}

OSCONF_EXPORT int32_t GetDeviceById(int32_t flow, int32_t index, OsConfEndpoint* record) {
  return TheLibrary().GetDeviceById(flow, index, record);
}

OSCONF_EXPORT int32_t PropertyControl(OsConfEndpoint endpoint, const char16_t* name, void** value,
                                      void** channel, int32_t direction) {
  return TheLibrary().PropertyControl(endpoint, name, value, channel, direction);
}

// Hot-plug events reach the program through its own device discovery; the library keeps no
// callback, and the remaining entry points have nothing to do on Linux.
OSCONF_EXPORT int32_t RegisterCallbackFunction(OsConfCallbackFn, void*) {
  return velmora::platform::kOsConfOk;
}
OSCONF_EXPORT int32_t ConfLibUnInit() { return velmora::platform::kOsConfOk; }
OSCONF_EXPORT int32_t ShowAsioPanel() { return velmora::platform::kOsConfUnsupported; }
OSCONF_EXPORT int32_t PlayTestSound() { return velmora::platform::kOsConfUnsupported; }
OSCONF_EXPORT int32_t StopTestSound() { return velmora::platform::kOsConfUnsupported; }
OSCONF_EXPORT int32_t CloseTestSound() { return velmora::platform::kOsConfUnsupported; }
