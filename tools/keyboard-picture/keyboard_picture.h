// The keyboard page's key picture: its key and light buttons placed from the keyboard's
// layout grid, written as the skin layout the page includes.
#pragma once

#include <string>

namespace velmora::tools {

// The skin file the picture is written to, relative to the skin folder.
inline constexpr const char* kKeyboardPictureFile = "XML/DeviceXml/keyboard_key_light.xml";

// Geometry of the picture in 96-DPI pixels: one cell per grid position, the function row set
// apart from the rows under it, the key cap inset in its cell so the light shows around it.
struct KeyboardPictureGeometry {
  int inset = 10;          // panel edge to the first cell
  int pitch = 30;          // cell to cell
  int cellSize = 28;       // the light button
  int capInset = 3;        // light button edge to the key cap
  int functionRowGap = 8;  // extra space under the function row
};

// The layout: a "SelectPanel" named "keyboard_device_key_light" holding, for every key
// position of the grid in row order, a "DeviceKeyButton" "light_<position>" and over it a
// "DeviceKeyButton" "key_<position>".
std::string KeyboardPictureXml(const KeyboardPictureGeometry& geometry = {});

}  // namespace velmora::tools
