// The desktop's own pointer and wheel preferences, read and set in the mouse page's units.
#pragma once

#include <memory>
#include <optional>

namespace velmora::platform {

// The preferences of the mouse page's pointer settings. Each value is an integer in the page's
// units: speed 1-20 (10 is the desktop's default), double-click time 200-900 ms, acceleration
// ("pointer precision") 0 or 1, wheel lines 1-20, scroll by page 0 or 1.
enum class PointerPreference { Speed, DoubleClick, Acceleration, WheelLines, ScrollByPage };
inline constexpr PointerPreference kPointerPreferences[] = {
    PointerPreference::Speed, PointerPreference::DoubleClick, PointerPreference::Acceleration,
    PointerPreference::WheelLines, PointerPreference::ScrollByPage};

struct PointerRange {
  int lowest;
  int highest;
};
PointerRange RangeOf(PointerPreference which);
// value moved into the preference's range.
int ClampPointerValue(PointerPreference which, int value);

// Pointer speed on the -1 to 1 scale of libinput (0 its default) and the page's 1-20 (10 its
// default): 1-10 cover -1 to 0, 10-20 cover 0 to 1, so the two defaults meet.
int PageSpeedFromUnit(double unit);
double UnitFromPageSpeed(int speed);

class DesktopPointerSettings {
 public:
  virtual ~DesktopPointerSettings() = default;

  // Whether the desktop has this preference; one it lacks stays with the mouse's profile.
  [[nodiscard]] virtual bool Holds(PointerPreference which) const = 0;
  // The desktop's current value, or nothing when it does not hold the preference or the value
  // cannot be read.
  [[nodiscard]] virtual std::optional<int> Read(PointerPreference which) = 0;
  // Sets the desktop's value (clamped to the range); false when the desktop does not hold the
  // preference or its store cannot be written.
  [[nodiscard]] virtual bool Apply(PointerPreference which, int value) = 0;
};

// The preferences of the desktop the program runs on: GSettings on GNOME-family desktops (when
// their schema is installed), KDE's input and global settings files on KDE, and on every other
// desktop none (every preference then stays with the profile).
std::unique_ptr<DesktopPointerSettings> OpenDesktopPointerSettings();

}  // namespace velmora::platform
