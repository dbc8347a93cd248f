#include "toolkit/svg/svg_decoder.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

#include "platform/document_file.h"
#include "toolkit/core/image_cache.h"

namespace velmora::toolkit {
namespace {

struct HandleRelease {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleRelease>;

// The parsed document, or null. Read through the document reader, so only a regular file
// within the document size limit is taken.
Handle OpenSvg(const std::string& path) {
  std::string content;
  if (!platform::ReadDocumentFile(path, content) || content.empty()) return nullptr;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(content.data()),
                                                 content.size(), &error);
  if (error != nullptr) g_error_free(error);
  return Handle(handle);
}

// Own size in CSS pixels (96 DPI): width and height in absolute units, else the view box.
bool DocumentSize(RsvgHandle* handle, double& width, double& height) {
  rsvg_handle_set_dpi(handle, 96.0);
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return true;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                       &viewBox);
  if (!hasViewBox) return false;
  width = viewBox.width;
  height = viewBox.height;
  return true;
}

// Whole pixels; a side beyond kMaxScalableImageSide (as a double, it may be far beyond int)
// stays beyond it, so that the cache refuses the image.
bool ToPixels(double width, double height, UiSize& size) {
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return false;
  auto side = [](double value) {
    return value > kMaxScalableImageSide ? kMaxScalableImageSide + 1
                                         : static_cast<int>(std::lround(value));
  };
  size = {side(width), side(height)};
  return true;
}

bool NaturalSizeForCache(const std::string& path, UiSize& size) {
  return SvgNaturalSize(path, size);
}

}  // namespace

void InstallSvgDecoder() {
  ImageCache::Instance().SetScalableDecoder(
      {.extension = ".svg", .naturalSize = &NaturalSizeForCache, .render = &RenderSvg});
}

bool SvgNaturalSize(const std::string& path, UiSize& size) {
  Handle handle = OpenSvg(path);
  double width = 0, height = 0;
  return handle != nullptr && DocumentSize(handle.get(), width, height) &&
         ToPixels(width, height, size);
}

cairo_surface_t* RenderSvg(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxScalableImageSide || height > kMaxScalableImageSide)
    return nullptr;
  Handle handle = OpenSvg(path);
  double naturalWidth = 0, naturalHeight = 0;
  if (handle == nullptr || !DocumentSize(handle.get(), naturalWidth, naturalHeight) ||
      !(naturalWidth > 0 && naturalHeight > 0))
    return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The document is laid out at its own size and the context stretches it, as a PNG of that
  // size would be stretched, but drawn as vectors at the final pixel size.
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, width / naturalWidth, height / naturalHeight);
  const RsvgRectangle viewport{0, 0, naturalWidth, naturalHeight};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error) != FALSE;
  if (error != nullptr) g_error_free(error);
  cairo_destroy(cr);
  if (!drawn) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace velmora::toolkit
