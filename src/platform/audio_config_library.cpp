/*
 * Loads the audio configuration library with dlopen and keeps pointers to its first five entry
 * points. Each wrapper forwards to its pointer or answers kOsConfMissing when the pointer is null.
 * Load looks up all eleven names so that Problem can list those absent, and it returns true
 * whenever the module opens, so a partly usable library still loads.
 */
#include "platform/audio_config_library.h"

#include <dlfcn.h>

#include "platform/paths.h"

namespace velmora::platform {

bool AudioConfigLibrary::Load(const std::string& path) {
  // A library loaded before stays loaded (its code may still be referenced); only the table
  // is replaced.
  handle_ = nullptr;
  init_ = nullptr;
  createDeviceList_ = nullptr;
  getDeviceCount_ = nullptr;
  getDeviceById_ = nullptr;
  propertyControl_ = nullptr;
  problem_.clear();
  missing_.clear();
  // RTLD_NOW resolves every symbol now, so an unresolved dependency fails here instead of at a
  // later call; RTLD_LOCAL keeps the library's symbols from later lookups.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    // dlerror can return null, and then a message naming the path stands in.
    problem_ = error != nullptr ? error : "cannot load " + path;
    return false;
  }
  handle_ = handle;
  void* found[kOsConfEntryCount] = {};
  for (int i = 0; i < kOsConfEntryCount; ++i) {
    found[i] = dlsym(handle, kOsConfEntryNames[i]);
    if (found[i] == nullptr) missing_.push_back(kOsConfEntryNames[i]);
  }
  // found follows kOsConfEntryNames, so indices 0 to 4 are ConfLibInit, CreateDeviceList,
  // GetDeviceCount, GetDeviceById and PropertyControl.
  init_ = reinterpret_cast<OsConfLibInitFn>(found[0]);
  createDeviceList_ = reinterpret_cast<OsConfCreateDeviceListFn>(found[1]);
  getDeviceCount_ = reinterpret_cast<OsConfGetDeviceCountFn>(found[2]);
  getDeviceById_ = reinterpret_cast<OsConfGetDeviceByIdFn>(found[3]);
  propertyControl_ = reinterpret_cast<OsConfPropertyControlFn>(found[4]);
  if (!missing_.empty()) {
    // Problem reads like "<path> lacks ShowAsioPanel PlayTestSound", one name per missing entry.
    problem_ = path + " lacks";
    for (const auto& name : missing_) problem_ += " " + name;
  }
  return true;
}

// kOsConfMissing (-1) differs from every OsConfResult value, so callers can tell an absent entry
// point from the library's own answers.
int32_t AudioConfigLibrary::Init() const { return init_ ? init_() : kOsConfMissing; }

int32_t AudioConfigLibrary::CreateDeviceList() const {
  return createDeviceList_ ? createDeviceList_() : kOsConfMissing;
}

int32_t AudioConfigLibrary::GetDeviceCount(int32_t flow, int32_t* count) const {
  return getDeviceCount_ ? getDeviceCount_(flow, count) : kOsConfMissing;
}

int32_t AudioConfigLibrary::GetDeviceById(int32_t flow, int32_t index,
                                          OsConfEndpoint* record) const {
  return getDeviceById_ ? getDeviceById_(flow, index, record) : kOsConfMissing;
}

int32_t AudioConfigLibrary::PropertyControl(const OsConfEndpoint& endpoint, const char16_t* name,
                                            void** value, void** channel, int32_t direction) const {
  return propertyControl_ ? propertyControl_(endpoint, name, value, channel, direction)
                          : kOsConfMissing;
}

std::string DefaultAudioLibraryPath() { return JoinPath(ExecutableDir(), kOsConfLibraryPath); }

}  // namespace velmora::platform
