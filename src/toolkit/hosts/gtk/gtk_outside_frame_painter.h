#pragma once

// Painting part of a window at once, outside GTK's frame cycle (X11): an animated picture's
// step is drawn in the loop round of the timer that made it, without a second round for GTK's
// frame clock, its expose, its draw signals and the double buffer it makes for each frame.

#include <gtk/gtk.h>

#include <functional>

namespace velmora::toolkit {

class OutsideFramePainter {
 public:
  OutsideFramePainter() = default;
  ~OutsideFramePainter();
  OutsideFramePainter(const OutsideFramePainter&) = delete;
  OutsideFramePainter& operator=(const OutsideFramePainter&) = delete;

  // Paints area (logical pixels of widget, a realized widget with a window of its own) into a
  // buffer kept for the next steps, then copies it into the top-level window in one go, so the
  // screen never shows half a step. paint gets a context in widget's logical pixels, clipped to
  // area. Returns false and paints nothing where this cannot be done (another display system
  // than X11, a window not viewable): the caller queues an ordinary draw instead.
  bool Paint(GtkWidget* widget, const GdkRectangle& area,
             const std::function<void(cairo_t*)>& paint);

  // Lets the buffer go (the window was hidden: the next step makes a new one).
  void Release();

 private:
  // A buffer at least width x height, like the top-level window's surface.
  cairo_surface_t* BufferFor(GdkWindow* toplevel, int width, int height);

  cairo_surface_t* buffer_ = nullptr;
  int bufferWidth_ = 0, bufferHeight_ = 0;
  int bufferScale_ = 1;
};

}  // namespace velmora::toolkit
