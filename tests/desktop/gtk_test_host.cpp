/*
 * Shared helpers for the GTK tests. TestGtkHost makes one GtkHost per process, only when
 * EnsureDisplay provides a display, and hands every caller the same pointer, or null.
 * X11WindowClass reads a window's X class hint as "name/class", giving an empty string off X11 or
 * when no hint is set.
 */
#include "gtk_test_host.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <memory>

#include "xvfb_display.h"

namespace velmora::testing {

toolkit::GtkHost* TestGtkHost() {
  // A function-local static is initialised once; if the display was missing, the host stays null
  // for the whole run and is never retried.
  static std::unique_ptr<toolkit::GtkHost> host =
      EnsureDisplay() ? toolkit::GtkHost::Create(kTestApplicationId) : nullptr;
  return host.get();
}

std::string X11WindowClass(GtkWindow* window) {
  // Realising the widget creates its GdkWindow, and so the X window whose hint is read.
  gtk_widget_realize(GTK_WIDGET(window));
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) return {};
  XClassHint hint{};
  if (XGetClassHint(GDK_WINDOW_XDISPLAY(gdkWindow), GDK_WINDOW_XID(gdkWindow), &hint) == 0)
    return {};
  // A missing name or class becomes an empty part, so the result still has its slash.
  std::string found = std::string(hint.res_name != nullptr ? hint.res_name : "") + "/" +
                      (hint.res_class != nullptr ? hint.res_class : "");
  XFree(hint.res_name);
  XFree(hint.res_class);
  return found;
}

}  // namespace velmora::testing
