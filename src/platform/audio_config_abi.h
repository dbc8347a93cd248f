// The calling contract between the program and its audio configuration library
// (libosConfLib.so): the endpoint record, the entry points' types and names, the size of the
// value and channel buffers and the library's results. Both sides include this header, so
// they cannot drift apart.
#pragma once

#include <cstdint>

extern "C" {

// One endpoint as the library lists it: four 32-bit fields, 16 bytes, passed by value.
struct OsConfEndpoint {
  int32_t id;
  int32_t kind;
  int32_t reserved;
  int32_t state;
};
static_assert(sizeof(OsConfEndpoint) == 16);

using OsConfLibInitFn = int32_t (*)();
using OsConfCreateDeviceListFn = int32_t (*)();
using OsConfGetDeviceCountFn = int32_t (*)(int32_t flow, int32_t* count);
using OsConfGetDeviceByIdFn = int32_t (*)(int32_t flow, int32_t index, OsConfEndpoint* record);
// name: NUL-terminated UTF-16 text. value/channel: the address of the variable that holds the
// buffer's address; channel may be null. direction: kOsConfRead or kOsConfWrite.
using OsConfPropertyControlFn = int32_t (*)(OsConfEndpoint endpoint, const char16_t* name,
                                            void** value, void** channel, int32_t direction);
using OsConfCallbackFn = void (*)(int32_t event, void* context);
using OsConfRegisterCallbackFn = int32_t (*)(OsConfCallbackFn callback, void* context);
using OsConfVoidFn = int32_t (*)();

}  // extern "C"

namespace velmora::platform {

// Every value and channel buffer is this size; the library never reads or writes past it.
inline constexpr int kOsConfBufferBytes = 1024;
// Property names are at most this many UTF-16 units before their terminator; a longer name is
// refused unread past this bound.
inline constexpr int kOsConfMaxNameUnits = 64;

inline constexpr int32_t kOsConfRenderFlow = 0;
inline constexpr int32_t kOsConfCaptureFlow = 1;
inline constexpr int32_t kOsConfRead = 0;
inline constexpr int32_t kOsConfWrite = 1;

// What an entry point answers: 0 is success, every other value a reason.
enum OsConfResult : int32_t {
  kOsConfOk = 0,
  kOsConfUnknownProperty = 1,  // the name is not a property of this endpoint
  kOsConfNoEndpoint = 2,       // no endpoint with that id, flow or index
  kOsConfUnsupported = 3,      // the endpoint lacks the control behind the property
  kOsConfDeviceError = 4,      // the sound system refused the access
  kOsConfBadArgument = 5,      // a null buffer, an over-long name or a bad direction
};

// The eleven entry points, in the order the program looks them up.
inline constexpr const char* kOsConfEntryNames[] = {
    "ConfLibInit",   "CreateDeviceList", "GetDeviceCount",
    "GetDeviceById", "PropertyControl",  "RegisterCallbackFunction",
    "ConfLibUnInit", "ShowAsioPanel",    "PlayTestSound",
    "StopTestSound", "CloseTestSound"};
inline constexpr int kOsConfEntryCount = 11;
static_assert(sizeof(kOsConfEntryNames) / sizeof(kOsConfEntryNames[0]) == kOsConfEntryCount);

// The library's file below the program's folder.
inline constexpr const char* kOsConfLibraryPath = "SDK/linux/libosConfLib.so";
// Names the fake endpoint set the library serves instead of the sound card (tests, demo).
inline constexpr const char* kOsConfFakeVariable = "VELMORA_OSCONF_FAKE";

}  // namespace velmora::platform
