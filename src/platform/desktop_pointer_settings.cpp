/*
 * Converts between the mouse page's integer units and the desktop's scales, and picks the
 * desktop's store. OpenDesktopPointerSettings chooses a GSettings, KDE or empty implementation
 * from the session's family. The range and speed helpers here are what those implementations use
 * to clamp and convert values.
 */
#include "platform/desktop_pointer_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop_family.h"
#include "platform/gsettings_pointer_settings.h"
#include "platform/kde_pointer_settings.h"

namespace velmora::platform {
namespace {

// The page speed that corresponds to libinput's 0.
constexpr int kDefaultSpeed = 10;

// A desktop without pointer settings of its own: everything stays with the profile.
class NoDesktopPointerSettings : public DesktopPointerSettings {
 public:
  bool Holds(PointerPreference) const override { return false; }
  std::optional<int> Read(PointerPreference) override { return std::nullopt; }
  bool Apply(PointerPreference, int) override { return false; }
};

}  // namespace

PointerRange RangeOf(PointerPreference which) {
  switch (which) {
    case PointerPreference::Speed:
    case PointerPreference::WheelLines:
      return {1, 20};
    case PointerPreference::DoubleClick:
      return {200, 900};
    case PointerPreference::Acceleration:
    case PointerPreference::ScrollByPage:
      return {0, 1};
  }
  // Reached only for a value outside the enum; clamping against this range then yields 0.
  return {0, 0};
}

int ClampPointerValue(PointerPreference which, int value) {
  const PointerRange range = RangeOf(which);
  return std::clamp(value, range.lowest, range.highest);
}

int PageSpeedFromUnit(double unit) {
  if (!std::isfinite(unit)) return kDefaultSpeed;
  unit = std::clamp(unit, -1.0, 1.0);
  // Below 0 the scale spans 9 steps (speeds 1-10), above 0 it spans 10 steps (10-20). Unit -0.5
  // gives lround(-4.5) = -5, so speed 5; unit 0.5 gives 5, so speed 15. Non-finite input gives 10.
  const double steps = unit < 0 ? unit * (kDefaultSpeed - 1) : unit * kDefaultSpeed;
  return kDefaultSpeed + static_cast<int>(std::lround(steps));
}

double UnitFromPageSpeed(int speed) {
  speed = ClampPointerValue(PointerPreference::Speed, speed);
  // Inverse of PageSpeedFromUnit after clamping: speed 1 gives -9/9 = -1.0, speed 20 gives 10/10 =
  // 1.0, and speed 5 gives -5/9.
  const int steps = speed - kDefaultSpeed;
  return steps < 0 ? static_cast<double>(steps) / (kDefaultSpeed - 1)
                   : static_cast<double>(steps) / kDefaultSpeed;
}

std::unique_ptr<DesktopPointerSettings> OpenDesktopPointerSettings() {
  switch (CurrentDesktopFamily()) {
    case DesktopFamily::Gnome:
      // A GNOME-family session without the mouse schema falls through to the empty store, because
      // GSettings aborts on a missing schema.
      if (GSettingsPointerSettings::SchemaInstalled())
        return std::make_unique<GSettingsPointerSettings>();
      break;
    case DesktopFamily::Kde:
      // KDE gets no installed check; its store is opened on the user's configuration folder.
      return std::make_unique<KdePointerSettings>(KdePointerSettings::UserConfigFolder());
    default:
      break;
  }
  return std::make_unique<NoDesktopPointerSettings>();
}

}  // namespace velmora::platform
