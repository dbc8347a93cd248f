#pragma once

// The SVG decoder of the image cache: skin images written as SVG are drawn by librsvg at the
// pixel size they are painted at. Files are read whole within the document limit and parsed
// without a base location, so an image cannot pull in other files.

#include <cairo.h>

#include <string>

#include "toolkit/core/ui_types.h"

namespace velmora::toolkit {

// Makes SVG the image cache's scalable format (see image_cache.h). Safe to call again.
void InstallSvgDecoder();

// The SVG's own size in pixels at 96 DPI (its width and height, else its view box); false when
// the file cannot be read or parsed or gives no size.
[[nodiscard]] bool SvgNaturalSize(const std::string& path, UiSize& size);
// The SVG stretched to width x height pixels as a premultiplied ARGB surface the caller owns;
// null when it cannot be read or drawn, or a side is not in 1..kMaxScalableImageSide.
cairo_surface_t* RenderSvg(const std::string& path, int width, int height);

}  // namespace velmora::toolkit
