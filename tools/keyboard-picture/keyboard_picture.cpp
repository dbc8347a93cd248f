/*
 * Writes the keyboard picture as skin XML. For each grid row and column that holds a key, it
 * places a light button on the cell's rectangle and a smaller key cap button inset inside it. All
 * of them are floating children of one SelectPanel sized to the whole grid. Every position comes
 * from KeyboardPictureGeometry, so the same geometry always yields the same text.
 */
#include "keyboard_picture.h"

#include <string_view>

#include "devices/keyboard/keyboard_layout.h"

namespace velmora::tools {
namespace {

using devices::kGridColumns;
using devices::kGridRows;

// Colours of the dark skin: the picture's panel, the key caps and their labels.
constexpr std::string_view kPanelColour = "#FF101217";
constexpr std::string_view kLightColour = "#FFFFFFFF";
constexpr std::string_view kCapColour = "#E6181B22";
constexpr std::string_view kCapHotColour = "#E6262B35";
constexpr std::string_view kLabelColour = "#FFE6E8EE";
// The skin's accent frames the keys selected with the rubber band.
constexpr std::string_view kSelectedColour = "#FF2DD4BF";

// A rectangle in picture pixels, written by Pos as "left,top,right,bottom".
struct Cell {
  int left, top, right, bottom;
};

std::string Pos(const Cell& c) {
  return std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) +
         "," + std::to_string(c.bottom);
}

Cell CellAt(const KeyboardPictureGeometry& g, size_t row, size_t column) {
  const int left = g.inset + static_cast<int>(column) * g.pitch;
  // Every row below the function row (row 0) moves down by functionRowGap. With the default
  // geometry, row 1 column 2 gives left 10 + 2*30 = 70 and top 10 + 30 + 8 = 48, so the cell is
  // 70,48,98,76.
  const int top = g.inset + static_cast<int>(row) * g.pitch + (row > 0 ? g.functionRowGap : 0);
  return {left, top, left + g.cellSize, top + g.cellSize};
}

}  // namespace

std::string KeyboardPictureXml(const KeyboardPictureGeometry& g) {
  // The width is the right edge of the last column's cell plus one more inset. The height is
  // worked out the same way, plus the single function row gap.
  const int width = 2 * g.inset + static_cast<int>(kGridColumns - 1) * g.pitch + g.cellSize;
  const int height =
      2 * g.inset + static_cast<int>(kGridRows - 1) * g.pitch + g.cellSize + g.functionRowGap;
  std::string xml;
  xml += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  xml +=
      "<!-- Written by velmora-keyboard-picture from the keyboard's layout grid; regenerate it\n";
  xml +=
      "     instead of editing it. Every key position of the grid has a light button \"light_N\"\n";
  xml +=
      "     (its LED, painted in the LED's colour) and over it a key button \"key_N\" (the key\n";
  xml += "     cap, labelled with the key's assignment, framed while selected); N is the key\n";
  xml += "     position. -->\n";
  xml += "<SelectPanel name=\"keyboard_device_key_light\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" bkcolor=\"" + std::string(kPanelColour) +
         "\" borderround=\"10,10\">\n";
  for (size_t row = 0; row < kGridRows; ++row) {
    for (size_t column = 0; column < kGridColumns; ++column) {
      const uint8_t position = devices::GridKeyAt(row, column);
      // Grid cells without a key are skipped, so the button names use key positions, not cell
      // indices.
      if (position == devices::kNoKeyPosition) continue;
      const std::string n = std::to_string(position);
      const Cell cell = CellAt(g, row, column);
      // With capInset 3, the cell 70,48,98,76 gives the cap 73,51,95,73, leaving a 3-pixel rim of
      // the light visible.
      const Cell cap{cell.left + g.capInset, cell.top + g.capInset, cell.right - g.capInset,
                     cell.bottom - g.capInset};
      // The light is written before its cap so the cap lies over it; mouse="false" keeps the light
      // from taking pointer input.
      xml += "  <DeviceKeyButton name=\"light_" + n + "\" float=\"true\" pos=\"" + Pos(cell) +
             "\" bkcolor=\"" + std::string(kLightColour) +
             "\" borderround=\"6,6\" mouse=\"false\"/>\n";
      xml += "  <DeviceKeyButton name=\"key_" + n + "\" float=\"true\" pos=\"" + Pos(cap) +
             "\" bkcolor=\"" + std::string(kCapColour) + "\" hotbkcolor=\"" +
             std::string(kCapHotColour) + "\" selectedbordercolor=\"" +
             std::string(kSelectedColour) + "\" borderround=\"5,5\" textcolor=\"" +
             std::string(kLabelColour) + "\" font=\"10\" align=\"center\"/>\n";
    }
  }
  xml += "</SelectPanel>\n";
  return xml;
}

}  // namespace velmora::tools
