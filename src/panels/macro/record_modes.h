// How a macro recording times its actions and where it puts them.
#pragma once

#include <cstdint>

namespace velmora::panels {

// The delay rule of a recording: the real time between actions, the panel's fixed delay, or
// none.
enum class RecordTimeMode : uint32_t { RealTime = 1, FixedTime = 2, NoTime = 3 };

// Where recorded actions go: after the last row, before or after the selected row (later
// actions follow the first), or into the selected row (key and type only).
enum class RecordPlacement { Append = 0, InsertBefore = 1, InsertAfter = 2, ReplaceKey = 3 };
inline constexpr int kRecordPlacementCount = 4;

}  // namespace velmora::panels
