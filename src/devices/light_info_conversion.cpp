/*
 * Copies each lighting field between the profile record and the running settings, where the names
 * differ: selectItem is mode, light is brightness, fx is direction, zzccLedMode is modeParameter,
 * and customGroup is customTable. Only oldLedMode has no settings field, so it travels separately
 * as savedMode.
 */
#include "devices/light_info_conversion.h"

namespace velmora::devices {

LightSettings LightSettingsOf(const profiles::LightInfoRecord& record) {
  // oldLedMode is dropped here; callers must keep it themselves to hand it back to
  // LightInfoRecordOf.
  return LightSettings{.mode = record.selectItem,
                       .brightness = record.light,
                       .speed = record.speed,
                       .direction = record.fx,
                       .multiColour = record.multiColor,
                       .red = record.red,
                       .green = record.green,
                       .blue = record.blue,
                       .modeParameter = record.zzccLedMode,
                       .customTable = record.customGroup};
}

profiles::LightInfoRecord LightInfoRecordOf(const LightSettings& settings, uint8_t savedMode) {
  profiles::LightInfoRecord record;
  record.selectItem = settings.mode;
  record.light = settings.brightness;
  record.speed = settings.speed;
  record.fx = settings.direction;
  // Any non-zero multiColour is stored as 1.
  record.multiColor = settings.multiColour ? 1 : 0;
  record.red = settings.red;
  record.green = settings.green;
  record.blue = settings.blue;
  record.zzccLedMode = settings.modeParameter;
  record.customGroup = settings.customTable;
  record.oldLedMode = savedMode;
  return record;
}

}  // namespace velmora::devices
