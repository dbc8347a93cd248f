// The audio configuration library (libosConfLib.so) loaded at run time with dlopen: its entry
// points looked up by name, and calls that answer a failure instead of crashing when the
// library or one of its entry points is missing.
#pragma once

#include <string>
#include <vector>

#include "platform/audio_config_abi.h"

namespace velmora::platform {

// What a call answers when the library or the entry point it needs is not there.
inline constexpr int32_t kOsConfMissing = -1;

class AudioConfigLibrary {
 public:
  AudioConfigLibrary() = default;
  AudioConfigLibrary(const AudioConfigLibrary&) = delete;
  AudioConfigLibrary& operator=(const AudioConfigLibrary&) = delete;
  // The library stays loaded for the life of the process: nothing is unloaded here.
  ~AudioConfigLibrary() = default;

  // Loads the library at `path` and looks up the eleven names; true when the module loaded
  // (entry points may still be missing). Loading again replaces the table.
  [[nodiscard]] bool Load(const std::string& path);
  [[nodiscard]] bool Loaded() const { return handle_ != nullptr; }
  // Why the library or some of its entry points are not usable; empty when all is well.
  [[nodiscard]] const std::string& Problem() const { return problem_; }
  [[nodiscard]] const std::vector<std::string>& MissingEntries() const { return missing_; }

  [[nodiscard]] int32_t Init() const;
  [[nodiscard]] int32_t CreateDeviceList() const;
  [[nodiscard]] int32_t GetDeviceCount(int32_t flow, int32_t* count) const;
  [[nodiscard]] int32_t GetDeviceById(int32_t flow, int32_t index, OsConfEndpoint* record) const;
  [[nodiscard]] int32_t PropertyControl(const OsConfEndpoint& endpoint, const char16_t* name,
                                        void** value, void** channel, int32_t direction) const;

 private:
  void* handle_ = nullptr;
  OsConfLibInitFn init_ = nullptr;
  OsConfCreateDeviceListFn createDeviceList_ = nullptr;
  OsConfGetDeviceCountFn getDeviceCount_ = nullptr;
  OsConfGetDeviceByIdFn getDeviceById_ = nullptr;
  OsConfPropertyControlFn propertyControl_ = nullptr;
  std::string problem_;
  std::vector<std::string> missing_;
};

// The library's place beside the running program: <program folder>/SDK/linux/libosConfLib.so.
std::string DefaultAudioLibraryPath();

}  // namespace velmora::platform
