// CMpDevicePowerUI: a device's power indicator in the selector area (battery level and bar,
// charging picture, wireless logo and, for the mouse pad, the phone on its charger), filled
// from the power status the device reads.
#pragma once

#include <cstdint>
#include <span>

#include "devices/device_links.h"
#include "toolkit/controls/horizontal_layout.h"

namespace velmora::app {

inline constexpr const char* kPowerIndicatorClass = "MpDevicePower";
inline constexpr const char* kPowerIndicatorFactoryName = "CMpDevicePowerUI";

class CMpDevicePowerUI : public toolkit::CHorizontalLayoutUI, public devices::PowerIndicatorLink {
 public:
  std::string GetClass() const override { return kPowerIndicatorClass; }
  void* GetInterface(std::string_view name) override;
  // A click sends "selectchanged" for the indicator after the container's own activation.
  bool Activate() override;

  // The family code of the indicator's device (2 mouse, 3 mouse pad, ...) and a second value
  // discovery gives and nothing uses.
  void SetIndicatorFamily(int family, int second);
  int Family() const { return family_; }
  void ShowPowerLayout(bool shown);
  // Bytes: 0 level (percent), 1 charging state, 3 wireless flag, 5 phone kind (pad).
  void ShowPowerStatus(std::span<const uint8_t, 6> status) override;
  void ShowPowerStatus(const uint8_t* block, size_t length);

 private:
  int family_ = 0;
  int second_ = 0;
};

toolkit::CControlUI* CreateMpDevicePowerControl();

}  // namespace velmora::app
