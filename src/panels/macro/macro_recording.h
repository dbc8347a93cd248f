// The rules of recording macro actions from live input: the repeat filters, which keep a held
// key (whose auto-repeat sends down after down) or a repeated mouse message to one action, and
// the delay each recorded action gives the action before it. The filters remember one key and
// one mouse message per placement for the whole process: keyboard and mouse panels share them,
// and they survive from one recording to the next. UI thread only.
#pragma once

#include <cstdint>

#include "panels/macro/record_modes.h"

namespace velmora::panels {

// False for a key event the recording drops: a down of the key already held. A down
// remembers its key, an up of the remembered key forgets it.
bool PassKeyRepeatFilter(RecordPlacement placement, bool down, uint32_t scanCode, bool extended);
// False for a mouse message equal to the last one of this placement; otherwise remembers it.
bool PassMouseRepeatFilter(RecordPlacement placement, uint32_t message);
void ResetRepeatFilters();

// The delay an action recorded at nowMs gives the action before it: the fixed delay, none, or
// the milliseconds since the last recorded action (held at 65535, the clock's wrap taken as
// unsigned), which then moves lastEventMs to nowMs.
uint32_t RecordedDelay(RecordTimeMode mode, uint32_t fixedDelay, uint32_t& lastEventMs,
                       uint32_t nowMs);

}  // namespace velmora::panels
