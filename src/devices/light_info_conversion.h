// The running light settings and the profile document's lighting record ("LightInfo"),
// converted into each other field by field.
#pragma once

#include <cstdint>

#include "devices/light_state.h"
#include "profiles/light_records.h"

namespace velmora::devices {

LightSettings LightSettingsOf(const profiles::LightInfoRecord& record);
// The record of settings; savedMode is the record's last byte, the mode kept for later.
profiles::LightInfoRecord LightInfoRecordOf(const LightSettings& settings, uint8_t savedMode);

}  // namespace velmora::devices
