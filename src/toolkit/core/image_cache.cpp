#include "toolkit/core/image_cache.h"

#include "platform/debug_output.h"

namespace velmora::toolkit {
namespace {

cairo_surface_t* LoadPng(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_destroy(surface);
  return nullptr;
}

}  // namespace

ImageCache& ImageCache::Instance() {
  static ImageCache cache;
  return cache;
}

ImageCache::~ImageCache() { Clear(); }

cairo_surface_t* ImageCache::Get(const std::string& path) {
  auto it = images_.find(path);
  if (it != images_.end()) return it->second;
  cairo_surface_t* surface = LoadPng(path);
  if (surface == nullptr && decoder_ != nullptr) surface = decoder_(path);
  if (surface == nullptr) platform::DebugOutputF("toolkit: cannot load image '%s'", path.c_str());
  images_[path] = surface;
  return surface;
}

void ImageCache::Clear() {
  for (auto& [path, surface] : images_) {
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
  images_.clear();
}

}  // namespace velmora::toolkit
