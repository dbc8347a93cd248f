#pragma once

// The one GTK host of a test program, on a private Xvfb display.

#include <gtk/gtk.h>

#include <string>

#include "toolkit/hosts/gtk/gtk_host.h"

namespace velmora::testing {

// The application id the test host is made with, as the program makes its host.
inline constexpr const char* kTestApplicationId = "io.github.velmora.Q7Pro";

// Null when no display could be opened.
toolkit::GtkHost* TestGtkHost();

// WM_CLASS of the window as the X server holds it, "name/class" (realised first); empty when
// the window has none. Here, away from the tests, because Xlib's macros clash with gtest's.
std::string X11WindowClass(GtkWindow* window);

}  // namespace velmora::testing
