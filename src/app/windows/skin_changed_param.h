// The message of the skin-change broadcaster: the main window's new background.
#pragma once

#include <string>
#include <utility>

#include "toolkit/core/ui_types.h"

namespace velmora::app {

struct SkinChangedParam {
  bool bColor = false;           // true: a plain colour; false: an image
  toolkit::UiColor bkcolor = 0;  // used when bColor is true
  // Used when bColor is false: a skin image name ("common/background.png") or a full path.
  std::string bgimage;

  static SkinChangedParam Colour(toolkit::UiColor colour) { return {true, colour, std::string()}; }
  static SkinChangedParam Image(std::string image) { return {false, 0, std::move(image)}; }

  bool operator==(const SkinChangedParam&) const = default;
};

}  // namespace velmora::app
