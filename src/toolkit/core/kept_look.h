#pragma once

// KeptLook: what a control paints of itself (its background, images, text and border), drawn
// once into a surface like the window's and copied from there at each paint while none of it
// changed. A key cap over a light that changes colour at every step of an effect is repainted
// twenty times a second for the light's sake alone; kept, it costs one copy instead of a rounded
// fill, its legend's glyphs and the test of their ink against its corners.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "toolkit/core/ui_types.h"

namespace velmora::toolkit {

class KeptLook {
 public:
  // What the kept picture was drawn for: the control's own count of changes, its window's
  // count of changes to what every control draws with (fonts, DPI, default colours) and its
  // size in device pixels. A change to any of them draws the picture again.
  struct Version {
    uint64_t control = 0;
    uint64_t window = 0;
    int width = 0, height = 0;
    bool operator==(const Version&) const = default;
  };

  KeptLook() = default;
  ~KeptLook();
  KeptLook(const KeptLook&) = delete;
  KeptLook& operator=(const KeptLook&) = delete;

  // Paints the picture of version at item (its top-left corner on cr, in device pixels) within
  // area, drawing it first with draw (given a cairo_t whose coordinates are the window's) when
  // the kept one is of another version, of another kind of surface or drawn with other font
  // options. False, with nothing painted, where a kept picture would not look the same: on a
  // context that does not draw in whole device pixels, or with text antialiased per colour
  // component, which takes its colours from what lies under it.
  bool Paint(cairo_t* cr, const UiRect& item, const UiRect& area, const Version& version,
             const std::function<void(cairo_t*)>& draw);
  // Lets the kept picture go (the control no longer keeps one).
  void Drop();

  // Off: no control keeps its look; each paints every layer at each paint (to compare the
  // pictures). UI thread only.
  static void KeepLooks(bool keep);
  static bool LooksKept();
  // How many pictures were drawn since the start (tests see a picture reused or redrawn).
  static size_t PicturesDrawn();

 private:
  // Whether the kept picture is of version and was drawn like what cr draws.
  bool Matches(cairo_t* cr, const Version& version);

  cairo_surface_t* picture_ = nullptr;
  cairo_pattern_t* pattern_ = nullptr;  // of picture_
  Version version_;
  cairo_device_t* device_ = nullptr;  // of the surfaces the picture was made like
  cairo_surface_type_t type_ = CAIRO_SURFACE_TYPE_IMAGE;
  double scaleX_ = 1, scaleY_ = 1;
  cairo_font_options_t* fontOptions_ = nullptr;  // of the context the picture was drawn for
  cairo_font_options_t* drawOptions_ = nullptr;  // scratch for the comparison
};

}  // namespace velmora::toolkit
