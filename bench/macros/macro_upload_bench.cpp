// Writing macros to the simulated keyboard (UploadMacros, the first half of the save-keys
// flow): each macro file read, the upload image built and, when it fits the keyboard's macro
// memory, written in 64-byte chunks between BeginConfig and EndConfig. The simulated keyboard
// reports 32 x 128 = 4096 bytes of macro memory: 50 macros of 80 actions (a 16316-byte image)
// are refused there after the image is sized, so the write is measured with the most 50
// macros of equal length that fit (18 actions each, 3916 bytes). Bytes per iteration are the
// image's; the image alone (no device) is measured for 50 x 80.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "devices/keyboard/keyboard_device.h"
#include "devices/keys/macro_image.h"
#include "platform/hid_backend.h"
#include "profiles/json_file.h"
#include "sim/simulated_machine.h"
#include "transport/device_channel.h"

namespace velmora::devices {
namespace {

constexpr int kMacros = 50;

size_t ImageBytes(int actions) {
  return 16 + 6 * kMacros + 4 * static_cast<size_t>(actions) * kMacros;
}

// "macro.config" and kMacros macro files of `actions` key actions each in folder.
Json::Value WriteMacros(const std::string& folder, int actions) {
  Json::Value list;
  for (int m = 0; m < kMacros; ++m) {
    const std::string guid = "bench_" + std::to_string(m);
    list["MacroInfo"][m]["MacroName"] = guid;
    list["MacroInfo"][m]["Guid"] = guid;
    Json::Value file;
    for (int a = 0; a < actions; ++a) {
      Json::Value event;
      event["Action"] = a % 2 == 0 ? "down" : "up";
      event["Button"] = 4 + a % 26;
      event["Type"] = 10;
      event["Delay"] = std::to_string(20 + a);
      file["Events"].append(event);
    }
    file["Version"] = 64;
    std::ignore = profiles::WriteJsonFile(folder + guid + ".mac", file);
  }
  std::ignore = profiles::WriteJsonFile(folder + "macro.config", list);
  return list["MacroInfo"];
}

std::vector<int> AllMacros() {
  std::vector<int> used(kMacros);
  std::iota(used.begin(), used.end(), 0);
  return used;
}

// The keyboard object on the simulated keyboard's cable, with a data folder of its own.
struct UploadRig {
  explicit UploadRig(int actions) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / "velmora_macro_upload_bench";
    std::filesystem::remove_all(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    machine.Bus()->SetTimeouts(platform::VirtualTimeouts::Instant);
    machine.Plug(sim::ProductKind::Keyboard);
    keyboard.SetLightThreadEnabled(false);
    std::ignore = keyboard.Channel().OpenInterface(
        transport::kConnectionCable, machine.Product(sim::ProductKind::Keyboard).CommandPath());
    keyboard.SetReceiverFlag(false);
    macroInfo = WriteMacros(keyboard.UserDataFolder(), actions);
  }
  sim::SimulatedMachine machine;
  platform::ScopedHidBackend backend{machine.Bus()};
  COrvaneKeyboardDevice keyboard;
  Json::Value macroInfo;
};

// The image of 50 x 80 actions from the macro files, as UploadMacros builds it.
void BM_BuildImage50x80(benchmark::State& state) {
  UploadRig rig(80);
  const std::vector<int> used = AllMacros();
  const std::string folder = rig.keyboard.UserDataFolder();
  for (auto _ : state) {
    MacroImage image = BuildMacroImage(rig.macroInfo, used, 1 << 20, folder);
    benchmark::DoNotOptimize(image.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ImageBytes(80)));
  state.counters["image_bytes"] = static_cast<double>(ImageBytes(80));
}

// 50 x 80 on the simulated keyboard: read, sized and refused (nothing is sent).
void BM_Upload50x80Refused(benchmark::State& state) {
  UploadRig rig(80);
  const std::vector<int> used = AllMacros();
  int excess = 0;
  for (auto _ : state) excess = rig.keyboard.UploadMacros(used);
  state.counters["actions_too_many"] = excess;
}

// 50 x 18 on the simulated keyboard: read, built and written.
void BM_Upload50x18Written(benchmark::State& state) {
  UploadRig rig(18);
  const std::vector<int> used = AllMacros();
  int result = -2;
  for (auto _ : state) result = rig.keyboard.UploadMacros(used);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ImageBytes(18)));
  state.counters["image_bytes"] = static_cast<double>(ImageBytes(18));
  state.counters["result"] = result;
}

BENCHMARK(BM_BuildImage50x80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload50x80Refused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload50x18Written)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::devices

BENCHMARK_MAIN();
