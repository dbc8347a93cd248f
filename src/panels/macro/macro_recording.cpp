/*
 * Drops repeated hook events and works out each recorded action's delay. The filters keep one slot
 * per RecordPlacement in state shared by all callers, so ResetRepeatFilters is needed before a new
 * recording to forget held keys and earlier mouse messages.
 */
#include "panels/macro/macro_recording.h"

#include <array>
#include <optional>

#include "profiles/macro_file.h"

namespace velmora::panels {
namespace {

struct HeldKey {
  uint32_t scanCode;
  bool extended;
};

std::array<std::optional<HeldKey>, kRecordPlacementCount> heldKeys;
std::array<std::optional<uint32_t>, kRecordPlacementCount> lastMouseMessages;

size_t Slot(RecordPlacement placement) { return static_cast<size_t>(placement); }

}  // namespace

// A down for the key already held (same scan code and extended flag) is an auto-repeat and returns
// false. An up always passes but clears the slot only when it matches the held key.
bool PassKeyRepeatFilter(RecordPlacement placement, bool down, uint32_t scanCode, bool extended) {
  std::optional<HeldKey>& held = heldKeys[Slot(placement)];
  const bool same = held && held->scanCode == scanCode && held->extended == extended;
  if (down) {
    if (same) return false;
    held = HeldKey{scanCode, extended};
  } else if (same) {
    held.reset();
  }
  return true;
}

// Two 0x201 messages in a row for one placement keep only the first.
bool PassMouseRepeatFilter(RecordPlacement placement, uint32_t message) {
  std::optional<uint32_t>& last = lastMouseMessages[Slot(placement)];
  if (last == message) return false;
  last = message;
  return true;
}

void ResetRepeatFilters() {
  heldKeys.fill(std::nullopt);
  lastMouseMessages.fill(std::nullopt);
}

uint32_t RecordedDelay(RecordTimeMode mode, uint32_t fixedDelay, uint32_t& lastEventMs,
                       uint32_t nowMs) {
  // FixedTime and NoTime return before lastEventMs is touched, so only RealTime moves the time
  // stamp.
  switch (mode) {
    case RecordTimeMode::FixedTime:
      return fixedDelay;
    case RecordTimeMode::NoTime:
      return 0;
    case RecordTimeMode::RealTime:
      break;
  }
  // The unsigned subtraction stays correct across a tick-count wrap; an elapsed time at or above
  // kMaxMacroDelay is returned as kMaxMacroDelay.
  const uint32_t elapsed = nowMs - lastEventMs;
  lastEventMs = nowMs;
  return elapsed >= static_cast<uint32_t>(profiles::kMaxMacroDelay)
             ? static_cast<uint32_t>(profiles::kMaxMacroDelay)
             : elapsed;
}

}  // namespace velmora::panels
