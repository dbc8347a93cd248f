// Which desktop the program runs on, as far as its settings tools and stores go.
#pragma once

#include <string_view>

namespace velmora::platform {

// The desktops whose own settings the program reads and writes or opens.
enum class DesktopFamily { Gnome, Kde, Xfce, Cinnamon, Mate, Other };

// The family named by a desktop list such as XDG_CURRENT_DESKTOP ("ubuntu:GNOME", "KDE"):
// the first entry that names a known family, compared without regard to ASCII case. Unity,
// Budgie and Pantheon keep their pointer settings where GNOME does, so they count as GNOME.
DesktopFamily DesktopFamilyOf(std::string_view desktopList);

// The family of the session the program runs in (XDG_CURRENT_DESKTOP, then
// XDG_SESSION_DESKTOP); Other when neither names one.
DesktopFamily CurrentDesktopFamily();

}  // namespace velmora::platform
