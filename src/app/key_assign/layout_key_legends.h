// The key legends of the user's keyboard layout, as the keyboard picture asks for them: the
// layout is read the first time a legend is wanted, so a program without keyboards never
// compiles one.
#pragma once

#include <memory>
#include <string>

#include "devices/device_links.h"
#include "platform/keyboard_layout_legends.h"

namespace velmora::app {

class LayoutKeyLegends : public devices::KeyLegendSource {
 public:
  std::string Legend(uint8_t usage) const override;

 private:
  mutable bool read_ = false;
  mutable std::unique_ptr<platform::KeyboardLayoutLegends> legends_;
};

}  // namespace velmora::app
