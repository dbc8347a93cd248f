/*
 * Fills a TDrawInfo from an image string. Text without '=' is a bare file name with its
 * surrounding spaces trimmed. Anything else goes through ParseAttributeList, and each recognised
 * attribute overwrites its field. Fields the string does not name keep the value the caller left
 * in info.
 */
#include "toolkit/core/image_string.h"

#include <algorithm>

#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {

bool ParseImageString(const std::string& text, TDrawInfo& info) {
  if (text.find('=') == std::string::npos) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return true;  // blank: no image
    const size_t last = text.find_last_not_of(' ');
    // Only spaces are trimmed: "  bk.png " gives first 2 and last 7, so the 6 characters "bk.png".
    info.file = text.substr(first, last - first + 1);
    info.fromResource = false;
    return true;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  const bool ok = ParseAttributeList(text, pairs);
  for (const auto& [rawName, value] : pairs) {
    const std::string name = ToLowerAscii(rawName);
    // Whichever of file and res comes last decides both the name and fromResource.
    if (name == "file" || name == "res") {
      info.file = value;
      info.fromResource = name == "res";
    } else if (name == "source") {
      info.source = ParseRect(value);
    } else if (name == "dest") {
      info.dest = ParseRect(value);
    } else if (name == "corner") {
      info.corner = ParseRect(value);
    } else if (name == "fade") {
      info.fade = std::clamp(ParseInt(value), 0, 255);
    } else if (name == "hole") {
      info.hole = ParseBool(value);
    } else if (name == "xtiled") {
      info.xtiled = ParseBool(value);
    } else if (name == "ytiled") {
      info.ytiled = ParseBool(value);
    }
    // Other attributes (restype, mask, hsl) do not change how the image is drawn here.
  }
  // The pairs are applied whatever ok is; ok only reports whether the list parsed.
  return ok;
}

}  // namespace velmora::toolkit
