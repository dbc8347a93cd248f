// Fuzzes what the mouse reads from its memory: the input is a 34-byte information record,
// then a 71-byte parameter record, then the key map; the rest is typed DPI text. Every
// conversion the page and the record writer make from them must stay in range.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "devices/mouse/mouse_button_functions.h"
#include "devices/mouse/mouse_dpi_scale.h"
#include "devices/mouse/mouse_parameter_record.h"
#include "transport/device_info_record.h"

namespace {

using namespace velmora::devices;

// Takes up to n bytes off the front of input, zero-padded to n.
template <size_t n>
std::array<uint8_t, n> Take(std::span<const uint8_t>& input) {
  std::array<uint8_t, n> out{};
  const size_t count = std::min(n, input.size());
  std::copy_n(input.begin(), count, out.begin());
  input = input.subspan(count);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  velmora::transport::DeviceInfoRecord info;
  info.Assign(std::span<const uint8_t, velmora::transport::kDeviceInfoSize>(
      Take<velmora::transport::kDeviceInfoSize>(input)));
  const MouseParameterRecord record = Take<kMouseRecordReadSize>(input);
  const auto keyMap = Take<kMouseKeyMapBufferSize>(input);
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());

  const MouseSensorInfo sensor = MouseSensorInfo::FromInfoRecord(info);
  const MouseButtonMap map = MapButtonFunctions(keyMap, sensor.buttons);
  for (const int button : map.buttonOfFunction) {
    if (button != kNoButton && (button < 0 || button >= sensor.buttons)) std::abort();
  }
  const int highest = UsableHighestPosition(sensor);
  if (highest < 1 || UsableDpiStep(sensor) < 1) std::abort();
  for (const int position : {-1, 0, 1, 48, 49, highest, highest + 1, 70000}) {
    const int dpi = DpiForPosition(sensor, position);
    const int back = PositionForDpi(sensor, dpi);
    if (back < 0 || back > highest) std::abort();
    if (position >= 0 && position <= highest && back != position) std::abort();
    if (NearestDpis(sensor, dpi + 1).empty()) std::abort();
  }
  const int typed = PositionForText(sensor, text);
  if (typed < 0 || typed > highest) std::abort();

  const std::vector<int32_t> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const velmora::profiles::LightInfoRecord light = LightOfMouseRecord(record, values, {});
  std::vector<velmora::profiles::DPIStageRecord> stages(record[kMouseActiveStageByte] % 8);
  for (size_t s = 0; s < stages.size(); ++s) {
    stages[s] = velmora::profiles::DPIStageRecord::FromBytes(&record[14 + (s % 5) * 9]);
  }
  const MouseRecordImage image = BuildMouseRecord({.light = light,
                                                   .modeValues = values,
                                                   .reportRate = record[kMouseReportRateByte],
                                                   .activeStage = record[kMouseActiveStageByte],
                                                   .stages = stages});
  if (image[kMouseSpeedByte] > 4) std::abort();
  return 0;
}
