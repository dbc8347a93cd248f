#pragma once

// Frame synchronisation of a top-level window with the window manager (X11).

#include <gtk/gtk.h>

namespace velmora::toolkit {

// Keeps GDK's frame synchronisation on only where the window manager announces that it answers
// it. Called when the window is mapped; does nothing before the window is realized and on other
// display systems.
void MatchFrameSyncToWindowManager(GtkWindow* window);

}  // namespace velmora::toolkit
