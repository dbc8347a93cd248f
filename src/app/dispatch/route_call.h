// What one row of the dispatch tables is and what its operation is given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/dispatch/main_window_actions.h"
#include "app/dispatch/panel_routes.h"
#include "toolkit/core/ui_notify.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::toolkit {
class CControlUI;
}

namespace velmora::app {

// The device a row needs as the current device; without it the row does nothing.
enum class DeviceNeed { None, AnyDevice, Keyboard, Mouse, Headset, KeyboardOrMouse };

enum class NameMatch { CaseBlind, Exact };

// What a row's operation works with. device is the current device whenever the row needs one;
// index is the number of an indexed name.
struct RouteCall {
  MainWindowActions& window;
  const PanelRoutes& routes;
  toolkit::TNotifyUI& msg;
  toolkit::CControlUI& sender;
  devices::COrvaneUSBDevice* device = nullptr;
  int index = 0;
};

using RouteOperation = void (*)(const RouteCall&);

// A row for one control name.
struct NamedRow {
  std::string_view name;
  NameMatch match = NameMatch::CaseBlind;
  DeviceNeed need = DeviceNeed::None;
  RouteOperation run = nullptr;
};

// A row for a name prefix followed by an index (the prefix compares without regard to case).
struct IndexedRow {
  std::string_view prefix;
  DeviceNeed need = DeviceNeed::None;
  RouteOperation run = nullptr;
};

// A row of the first click step: a fixed name, or one of the window's title buttons by
// identity. endsDispatch: the later click steps do not run.
struct ClickIdentityRow {
  std::string_view name;
  std::optional<TitleButton> identity;
  RouteOperation run = nullptr;
  bool endsDispatch = false;
};

// Whether name matches a row's name (or prefix) as the row says.
[[nodiscard]] bool NameMatches(std::string_view rowName, NameMatch match, std::string_view name);
// Whether device meets need.
[[nodiscard]] bool DeviceMeets(DeviceNeed need, const devices::COrvaneUSBDevice* device);

// Reading the sender: an option's state (false for other controls), a slider's or progress
// bar's value (0 for other controls), the item a combo chose, a palette's colour.
[[nodiscard]] bool IsSelected(const RouteCall& call);
[[nodiscard]] int SliderValue(const RouteCall& call);
[[nodiscard]] int ChosenItem(const RouteCall& call);
[[nodiscard]] uint32_t PaletteColour(const RouteCall& call);

}  // namespace velmora::app
