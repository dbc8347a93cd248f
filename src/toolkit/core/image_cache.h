#pragma once

// Decoded images by file path, shared by every window of the UI thread. PNG is read directly
// by cairo; other formats go to the decoder a host installs (the GTK host reads what
// gdk-pixbuf reads), so the toolkit itself needs no image library beyond cairo.

#include <cairo.h>

#include <map>
#include <string>

namespace velmora::toolkit {

// Reads an image file cairo cannot read itself; null when it cannot either.
using ImageDecoder = cairo_surface_t* (*)(const std::string& path);

class ImageCache {
 public:
  static ImageCache& Instance();
  ~ImageCache();

  // The decoded image (owned by the cache), or null when the file cannot be read. A failed
  // path is remembered so that a missing image is reported once, not on every paint.
  cairo_surface_t* Get(const std::string& path);
  void Clear();
  // The decoder for images that are not PNG; null leaves PNG the only format.
  void SetDecoder(ImageDecoder decoder) { decoder_ = decoder; }

 private:
  ImageCache() = default;
  std::map<std::string, cairo_surface_t*> images_;
  ImageDecoder decoder_ = nullptr;
};

}  // namespace velmora::toolkit
