#pragma once

// Decoded images by file path, shared by every window of the UI thread. PNG is read directly
// by cairo; other formats go to the decoder a host installs (the GTK host reads what
// gdk-pixbuf reads), so the toolkit itself needs no image library beyond cairo.
//
// Scalable images (SVG) go to a scalable decoder a program installs: such an image is drawn
// at the pixel size it is painted at, so it stays sharp at any DPI. The cache keeps each
// drawing per (path, size). A skin path "name.png" with no such file finds "name.svg" beside
// it while a scalable decoder is installed.

#include <cairo.h>

#include <deque>
#include <map>
#include <string>

#include "toolkit/core/ui_types.h"

namespace velmora::toolkit {

// Reads an image file cairo cannot read itself; null when it cannot either.
using ImageDecoder = cairo_surface_t* (*)(const std::string& path);

// Width and height, in pixels, of any scalable image: its own size and every drawing of it.
// Beyond every screen at the largest DPI; a larger image would only exhaust memory.
inline constexpr int kMaxScalableImageSide = 8192;

struct ScalableImageDecoder {
  // The file name ending this decoder reads (".svg"), compared without regard to case.
  const char* extension = nullptr;
  // The image's own size in pixels at 96 DPI; false when the file cannot be read.
  bool (*naturalSize)(const std::string& path, UiSize& size) = nullptr;
  // The whole image drawn to fill width x height pixels (the caller owns it); null when the
  // file cannot be read or drawn.
  cairo_surface_t* (*render)(const std::string& path, int width, int height) = nullptr;
};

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

  // The scalable decoder; one without both functions removes it. Drops every image.
  void SetScalableDecoder(const ScalableImageDecoder& decoder);
  // The file to read for a skin path: a missing "name.png" becomes "name.svg" when that
  // exists and the scalable decoder reads it; otherwise path itself.
  std::string Locate(const std::string& path) const;
  // True when the installed scalable decoder reads path (by its ending).
  bool IsScalable(const std::string& path) const;
  // The own size of a scalable image at 96 DPI; false when it cannot be read or is larger
  // than kMaxScalableImageSide either way. Remembered per path.
  bool GetScalableSize(const std::string& path, UiSize& size);
  // The scalable image drawn at width x height (owned by the cache until the next call for
  // another size of the same path evicts it, or Clear); null when it cannot be drawn or the
  // size is empty or beyond kMaxScalableImageSide. Each path keeps its last few sizes.
  cairo_surface_t* GetScaled(const std::string& path, int width, int height);

 private:
  ImageCache() = default;

  struct ScaledEntry {
    UiSize size;
    cairo_surface_t* surface = nullptr;
  };
  struct ScalableEntry {
    bool readable = false;
    UiSize natural;
    std::deque<ScaledEntry> drawn;  // most recent first
  };
  ScalableEntry& Scalable(const std::string& path);

  std::map<std::string, cairo_surface_t*> images_;
  std::map<std::string, ScalableEntry> scalable_;
  ImageDecoder decoder_ = nullptr;
  ScalableImageDecoder scalableDecoder_;
};

}  // namespace velmora::toolkit
