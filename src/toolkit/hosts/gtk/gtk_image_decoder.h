#pragma once

// The GTK host's image decoder: every format gdk-pixbuf reads, as a cairo surface for the
// image cache.

#include <cairo.h>

#include <string>

namespace velmora::toolkit {

// The image at path as a premultiplied ARGB surface (the caller owns it); null when gdk-pixbuf
// cannot read the file.
cairo_surface_t* DecodeWithPixbuf(const std::string& path);

}  // namespace velmora::toolkit
