#include "toolkit/hosts/gtk/gtk_outside_frame_painter.h"

#include <algorithm>

// Kept apart from the other host files: Xlib's headers define names such as None and Bool.
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace velmora::toolkit {

namespace {

// The widget window's place in the native top-level window it is drawn into.
bool OffsetInToplevel(GdkWindow* window, GdkWindow* toplevel, int& x, int& y) {
  x = 0;
  y = 0;
  for (GdkWindow* at = window; at != toplevel; at = gdk_window_get_parent(at)) {
    if (at == nullptr) return false;
    int dx = 0, dy = 0;
    gdk_window_get_position(at, &dx, &dy);
    x += dx;
    y += dy;
  }
  return true;
}

}  // namespace

OutsideFramePainter::~OutsideFramePainter() { Release(); }

void OutsideFramePainter::Release() {
  if (buffer_ != nullptr) cairo_surface_destroy(buffer_);
  buffer_ = nullptr;
  bufferWidth_ = bufferHeight_ = 0;
}

cairo_surface_t* OutsideFramePainter::BufferFor(GdkWindow* toplevel, int width, int height) {
  const int scale = gdk_window_get_scale_factor(toplevel);
  if (buffer_ != nullptr && width <= bufferWidth_ && height <= bufferHeight_ &&
      scale == bufferScale_) {
    return buffer_;
  }
  Release();
  // A step covers about the same area each time: the buffer grows to the largest asked for.
  bufferWidth_ = std::max(width, bufferWidth_);
  bufferHeight_ = std::max(height, bufferHeight_);
  bufferScale_ = scale;
  buffer_ = gdk_window_create_similar_surface(toplevel, CAIRO_CONTENT_COLOR_ALPHA, bufferWidth_,
                                              bufferHeight_);
  if (cairo_surface_status(buffer_) != CAIRO_STATUS_SUCCESS) {
    Release();
    return nullptr;
  }
  return buffer_;
}

bool OutsideFramePainter::Paint(GtkWidget* widget, const GdkRectangle& area,
                                const std::function<void(cairo_t*)>& paint) {
#ifdef GDK_WINDOWING_X11
  // Wayland composes a window's buffer only within the compositor's frames; X11 takes a
  // drawing whenever it comes.
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr || !gtk_widget_get_has_window(widget) || !gdk_window_is_viewable(window))
    return false;
  GdkWindow* toplevel = gdk_window_get_toplevel(window);
  if (!GDK_IS_X11_WINDOW(toplevel) || !gdk_window_has_native(toplevel)) return false;
  int x = 0, y = 0;
  if (!OffsetInToplevel(window, toplevel, x, y)) return false;
  GdkRectangle clipped{};
  const GdkRectangle whole{0, 0, gdk_window_get_width(window), gdk_window_get_height(window)};
  if (!gdk_rectangle_intersect(&area, &whole, &clipped)) return true;  // nothing of it shows
  cairo_surface_t* buffer = BufferFor(toplevel, clipped.width, clipped.height);
  if (buffer == nullptr) return false;

  // The step is painted as GTK paints a frame: on a cleared buffer, then copied whole.
  cairo_t* cr = cairo_create(buffer);
  cairo_rectangle(cr, 0, 0, clipped.width, clipped.height);
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_translate(cr, -clipped.x, -clipped.y);
  paint(cr);
  cairo_destroy(cr);

  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  // The window's own surface, which GDK keeps; drawing to it outside a frame is what this
  // call is for.
  cairo_t* onWindow = gdk_cairo_create(toplevel);
  G_GNUC_END_IGNORE_DEPRECATIONS
  cairo_set_operator(onWindow, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(onWindow, buffer, x + clipped.x, y + clipped.y);
  cairo_rectangle(onWindow, x + clipped.x, y + clipped.y, clipped.width, clipped.height);
  cairo_fill(onWindow);
  cairo_destroy(onWindow);
  return true;
#else
  static_cast<void>(widget);
  static_cast<void>(area);
  static_cast<void>(paint);
  return false;
#endif
}

}  // namespace velmora::toolkit
