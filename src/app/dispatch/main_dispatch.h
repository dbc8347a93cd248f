// The main window's event dispatch: routes every notification of the window by event name and
// then by the sender's control name to a window operation, a device operation or a panel.
#pragma once

#include "app/dispatch/main_window_actions.h"
#include "app/dispatch/panel_routes.h"
#include "toolkit/core/ui_notify.h"

namespace velmora::toolkit {
class CNotifyPump;
}

namespace velmora::app {

// Whether the toolkit's default notification handling (the window's message map) runs after
// Notify.
enum class [[nodiscard]] DefaultHandling{Run, Skip};

// Control names compare without regard to ASCII case unless a row says exact. Rows that serve
// one kind of device (1 keyboard, 2 mouse, 3 mouse pad, 7 headset) do nothing without a
// current device of that kind; a row whose panel is absent (null in PanelRoutes) does nothing.
// UI thread only.
class MainDispatch {
 public:
  MainDispatch(MainWindowActions& window, PanelRoutes routes);

  // Every notification of the window.
  DefaultHandling Notify(toolkit::TNotifyUI& msg);
  // The message-map handlers: "itemactivate" of "macro_action" opens the macro action menu,
  // "setfocus" on "keyset_keyboard_text_edit" installs the input hook.
  void OnItemActivate(toolkit::TNotifyUI& msg);
  void OnSetFocus(toolkit::TNotifyUI& msg);
  // Binds the two message-map handlers in the window's pump.
  void BindMessageMap(toolkit::CNotifyPump& pump);

 private:
  MainWindowActions& window_;
  PanelRoutes routes_;
};

}  // namespace velmora::app
