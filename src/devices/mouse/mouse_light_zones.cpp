// The mouse's light zones: LEDs chosen on its picture wear a colour of their own over the
// running effect.
#include <algorithm>

#include "devices/light_tables.h"
#include "devices/mouse/mouse_device.h"

namespace velmora::devices {
namespace {

// The light mode that switches every LED off: zone colours stay dark with it.
constexpr uint8_t kMouseOffMode = 9;

bool HasZoneColor(const profiles::CustomLightColor& color) { return color.alpha != 0; }

}  // namespace

bool COrvaneMouseDevice::PaintZone(std::span<const int> leds) {
  std::vector<profiles::CustomLightColor> colors = ZoneColors();
  std::vector<int> chosen;
  for (const int led : leds) {
    if (led >= 0 && static_cast<size_t>(led) < colors.size()) chosen.push_back(led);
  }
  if (chosen.empty()) return false;
  GetLightColor();
  const profiles::CustomLightColor brush{static_cast<uint8_t>(currentColour_[0]),
                                         static_cast<uint8_t>(currentColour_[1]),
                                         static_cast<uint8_t>(currentColour_[2]), 0xFF};
  // Choosing LEDs that all wear the brush's colour already is how they are given back.
  const bool giveBack =
      std::all_of(chosen.begin(), chosen.end(), [&](int led) { return colors[led] == brush; });
  for (const int led : chosen) colors[led] = giveBack ? profiles::CustomLightColor{} : brush;
  profile_.SetZoneColors(colors);
  SaveProfile();
  {
    platform::CriticalSectionLock lock(frameLock_);
    zoneColors_ = colors;
    OverlayZoneColors();
  }
  // The effect paints the LEDs given back (a settled one too), and the frames and the
  // picture take the change at their normal period.
  WakeLightThread();
  return true;
}

std::vector<profiles::CustomLightColor> COrvaneMouseDevice::ZoneColors() const {
  platform::CriticalSectionLock lock(frameLock_);
  std::vector<profiles::CustomLightColor> colors = zoneColors_;
  colors.resize(ledColors_.size());
  return colors;
}

void COrvaneMouseDevice::OverlayZoneColors() {
  if (lightSettings_.mode == kMouseOffMode) return;
  const uint8_t brightness = BrightnessForLevel(lightSettings_.brightness);
  const size_t count = std::min(zoneColors_.size(), ledColors_.size());
  for (size_t i = 0; i < count; ++i) {
    const profiles::CustomLightColor& zone = zoneColors_[i];
    if (HasZoneColor(zone)) ledColors_[i] = LedColor{zone.red, zone.green, zone.blue, brightness};
  }
}

}  // namespace velmora::devices
