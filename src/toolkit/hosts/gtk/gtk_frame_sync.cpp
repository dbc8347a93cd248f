#include "toolkit/hosts/gtk/gtk_frame_sync.h"

// Kept apart from the other host files: Xlib's headers define names such as None and Bool.
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace velmora::toolkit {

// After each frame GDK waits for the window manager's "frame drawn" message where the manager
// announces it, and to know that it asks the X server for the manager's check window at every
// frame for as long as no manager runs (an answer is kept only once one is found): a round
// trip per picture of an animated page. Where no manager announces it GDK waits for nothing
// either way, so synchronisation is turned off and the question is no longer asked. A window
// manager that starts later takes the window into a frame of its own and maps it again, and
// the answer is looked at again then.
void MatchFrameSyncToWindowManager(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) return;
  const bool announced = gdk_x11_screen_supports_net_wm_hint(
      gdk_window_get_screen(gdkWindow), gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN"));
  gdk_x11_window_set_frame_sync_enabled(gdkWindow, announced);
#else
  static_cast<void>(window);
#endif
}

}  // namespace velmora::toolkit
