/*
 * Decodes an image file with gdk-pixbuf and copies its pixels into a new cairo ARGB32 surface that
 * the caller owns. DecodeWithPixbuf loads the pixbuf and hands it to SurfaceFromPixbuf, which
 * converts it row by row and premultiplies each pixel by its alpha; the pixbuf is released once
 * the copy is made.
 */
#include "toolkit/hosts/gtk/gtk_image_decoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>
#include <cstdint>

namespace velmora::toolkit {
namespace {

// Copies a pixbuf into a premultiplied ARGB surface.
cairo_surface_t* SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // Cairo must be flushed before its pixel data is written directly, and marked dirty afterwards.
  cairo_surface_flush(surface);
  unsigned char* out = cairo_image_surface_get_data(surface);
  const int outStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by each buffer's own stride, since rows may be padded.
    const guchar* in = pixels + static_cast<ptrdiff_t>(y) * stride;
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * outStride);
    for (int x = 0; x < width; ++x) {
      const guchar* p = in + x * channels;
      // A three-channel pixbuf has no alpha, so every pixel is opaque.
      const uint32_t a = channels == 4 ? p[3] : 255;
      // Premultiplying: red 200 at alpha 128 becomes 200 * 128 / 255 = 100.
      const uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

cairo_surface_t* DecodeWithPixbuf(const std::string& path) {
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
  if (pixbuf == nullptr) {
    if (error != nullptr) g_error_free(error);
    return nullptr;
  }
  cairo_surface_t* surface = SurfaceFromPixbuf(pixbuf);
  g_object_unref(pixbuf);
  return surface;
}

}  // namespace velmora::toolkit
