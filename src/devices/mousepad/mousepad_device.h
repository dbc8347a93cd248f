// The mouse pad device family.
#pragma once

#include <string>

#include "devices/pad_light_device.h"

namespace velmora::devices {

// The mouse pad family: a pad with 15 LEDs and no programmable keys, on its cable only. All of
// its behaviour is the LED-row device's; its wave is the pad's own.
class COrvaneMousePadDevice : public CPadLightDevice {
 public:
  COrvaneMousePadDevice();
  // The light thread calls this object's virtual operations: it stops before any part of the
  // object is taken down.
  ~COrvaneMousePadDevice() override;

  std::string GetClass() const override { return "OrvaneMousePadDevice"; }
};

}  // namespace velmora::devices
