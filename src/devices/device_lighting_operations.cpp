// The device base's lighting operations: reading and storing the lighting record, making it
// the running light and writing it to the device.
#include "devices/light_info_conversion.h"
#include "devices/usb_device.h"

namespace velmora::devices {
namespace {

constexpr int kSavedModeShift = 8;

}  // namespace

profiles::LightInfoRecord COrvaneUSBDevice::ReadLightRecord() const {
  const auto savedMode = static_cast<uint8_t>(GetLightSettings().lastWord >> kSavedModeShift);
  return LightInfoRecordOf(GetLightState(), savedMode);
}

void COrvaneUSBDevice::StoreLightRecord(const profiles::LightInfoRecord& record) {
  COrvaneUSBDevice::SetLightSettings(record.Word1(), record.Word2(), record.Word3(),
                                     record.Half4());
}

LightSettings COrvaneUSBDevice::StoredLightSettings() const {
  const PackedLightSettings packed = GetLightSettings();
  return LightSettingsOf(profiles::LightInfoRecord::FromWords(packed.word1, packed.word2,
                                                              packed.value, packed.lastWord));
}

void COrvaneUSBDevice::RefreshLightOutput() { SetLightState(StoredLightSettings()); }

transport::CommandResult COrvaneUSBDevice::SendLightSettings() {
  return WriteParameterRecord(0, 0);
}

}  // namespace velmora::devices
