#include "toolkit/core/font_aliases.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>

#include "platform/debug_output.h"

namespace velmora::toolkit {

bool LoadFontAliases(const std::string& path) {
  // fontconfig reads every file of a folder it is given; only the one file is wanted here.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    platform::DebugOutputF("fonts: no alias file '%s'", path.c_str());
    return false;
  }
  FcConfig* config = FcConfigGetCurrent();
  if (config == nullptr ||
      !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue)) {
    platform::DebugOutputF("fonts: alias file '%s' refused", path.c_str());
    return false;
  }
  PangoFontMap* fontMap = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(fontMap)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
  return true;
}

}  // namespace velmora::toolkit
