#include "toolkit/core/kept_look.h"

#include <cmath>

namespace velmora::toolkit {
namespace {

// UI thread only; the picture tests compare turn it off.
bool looksKept = true;
size_t picturesDrawn = 0;

// Text antialiased per colour component takes its colours from what lies under it; drawn over
// a transparent surface and copied, it would not look the same.
bool DrawsSubpixelText(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_t* drawOptions = cairo_font_options_create();
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  cairo_get_font_options(cr, drawOptions);
  cairo_font_options_merge(options, drawOptions);
  const bool subpixel = cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_SUBPIXEL;
  cairo_font_options_destroy(drawOptions);
  cairo_font_options_destroy(options);
  return subpixel;
}

// Whether cr draws in whole device pixels of its surface, as the window's painting does: a
// picture copied there lands on the pixels it was drawn for. A context that scales (a
// snapshot at another size) draws the layers themselves.
bool DrawsInWholePixels(cairo_t* cr) {
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(cairo_get_target(cr), &scaleX, &scaleY);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  const auto whole = [](double value) { return value == std::floor(value); };
  return matrix.xx * scaleX == 1 && matrix.yy * scaleY == 1 && matrix.xy == 0 && matrix.yx == 0 &&
         whole(matrix.x0 * scaleX) && whole(matrix.y0 * scaleY);
}

}  // namespace

KeptLook::~KeptLook() {
  Drop();
  if (fontOptions_ != nullptr) cairo_font_options_destroy(fontOptions_);
  if (drawOptions_ != nullptr) cairo_font_options_destroy(drawOptions_);
}

void KeptLook::Drop() {
  if (pattern_ != nullptr) cairo_pattern_destroy(pattern_);
  if (picture_ != nullptr) cairo_surface_destroy(picture_);
  pattern_ = nullptr;
  picture_ = nullptr;
  device_ = nullptr;
}

void KeptLook::KeepLooks(bool keep) { looksKept = keep; }

bool KeptLook::LooksKept() { return looksKept; }

size_t KeptLook::PicturesDrawn() { return picturesDrawn; }

bool KeptLook::Matches(cairo_t* cr, const Version& version) {
  if (picture_ == nullptr || !(version_ == version)) return false;
  cairo_surface_t* target = cairo_get_target(cr);
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  if (cairo_surface_get_device(target) != device_ || cairo_surface_get_type(target) != type_ ||
      scaleX != scaleX_ || scaleY != scaleY_) {
    return false;
  }
  // The text was drawn with the context's font options (antialiasing, hinting).
  if (drawOptions_ == nullptr) drawOptions_ = cairo_font_options_create();
  cairo_get_font_options(cr, drawOptions_);
  return cairo_font_options_equal(drawOptions_, fontOptions_) != 0;
}

bool KeptLook::Paint(cairo_t* cr, const UiRect& item, const UiRect& area, const Version& version,
                     const std::function<void(cairo_t*)>& draw) {
  if (!looksKept || item.IsEmpty() || area.IsEmpty() || !DrawsInWholePixels(cr)) return false;
  cairo_surface_t* target = cairo_get_target(cr);
  if (!Matches(cr, version)) {
    Drop();
    if (DrawsSubpixelText(cr)) return false;
    // A similar surface takes the target's device scale and counts its size in units of it;
    // the picture is then addressed in device pixels like the window it is copied to.
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_t* picture = cairo_surface_create_similar(
        target, CAIRO_CONTENT_COLOR_ALPHA, static_cast<int>(std::ceil(item.Width() / scaleX)),
        static_cast<int>(std::ceil(item.Height() / scaleY)));
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(picture);
      return false;
    }
    cairo_surface_set_device_scale(picture, 1, 1);
    if (fontOptions_ == nullptr) fontOptions_ = cairo_font_options_create();
    cairo_get_font_options(cr, fontOptions_);
    cairo_t* pictureCr = cairo_create(picture);
    cairo_set_font_options(pictureCr, fontOptions_);
    cairo_translate(pictureCr, -item.left, -item.top);
    draw(pictureCr);
    const bool drawn = cairo_status(pictureCr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(pictureCr);
    if (!drawn) {
      cairo_surface_destroy(picture);
      return false;
    }
    ++picturesDrawn;
    picture_ = picture;
    pattern_ = cairo_pattern_create_for_surface(picture);
    version_ = version;
    device_ = cairo_surface_get_device(target);
    type_ = cairo_surface_get_type(target);
    scaleX_ = scaleX;
    scaleY_ = scaleY;
  }
  // The pattern is kept with the picture: only its place changes from paint to paint.
  cairo_matrix_t place;
  cairo_matrix_init_translate(&place, -item.left, -item.top);
  cairo_pattern_set_matrix(pattern_, &place);
  cairo_save(cr);
  cairo_set_source(cr, pattern_);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_fill(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace velmora::toolkit
