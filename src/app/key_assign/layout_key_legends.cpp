#include "app/key_assign/layout_key_legends.h"

#include "platform/debug_output.h"

namespace velmora::app {

std::string LayoutKeyLegends::Legend(uint8_t usage) const {
  if (!read_) {
    read_ = true;
    legends_ = platform::KeyboardLayoutLegends::FromDesktop();
    // Without a layout the keys keep the key table's names.
    if (legends_ == nullptr) platform::DebugOutput("keyboard layout: no keymap, key table names");
  }
  return legends_ != nullptr ? legends_->Legend(usage) : std::string();
}

}  // namespace velmora::app
