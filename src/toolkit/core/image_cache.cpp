/*
 * Process-wide cache of decoded images keyed by path. PNGs, or images from a fallback decoder, are
 * loaded once, and a failure is kept as null so the path is not read again. Scalable images go
 * through a pluggable decoder: their natural size is probed once per path, and drawings at given
 * sizes are kept in a short most-recently-used list per image. Locate swaps a missing .png for a
 * scalable file of the same stem. Clear frees every surface, and setting a scalable decoder clears
 * everything first.
 */
#include "toolkit/core/image_cache.h"

#include <algorithm>
#include <filesystem>

#include "platform/debug_output.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

// Sizes of one scalable image kept at once: a control's states and a window being resized
// ask for a few; older drawings are drawn again when asked for.
constexpr size_t kKeptSizesPerImage = 4;

cairo_surface_t* LoadPng(const std::string& path) {
  // On failure cairo returns an error surface rather than null, so the status is checked and that
  // surface destroyed.
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_destroy(surface);
  return nullptr;
}

bool EndsWithNoCase(const std::string& text, std::string_view ending) {
  // Compares the tail of text with ending, ignoring case.
  return text.size() >= ending.size() &&
         EqualsNoCase(std::string_view(text).substr(text.size() - ending.size()), ending);
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Rejects zero, negative and oversized sides before anything is rendered.
bool WithinBound(UiSize size) {
  return size.cx > 0 && size.cy > 0 && size.cx <= kMaxScalableImageSide &&
         size.cy <= kMaxScalableImageSide;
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
  // A failure is stored as null too, so a missing image is reported once and not read again.
  images_[path] = surface;
  return surface;
}

void ImageCache::Clear() {
  for (auto& [path, surface] : images_) {
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
  images_.clear();
  for (auto& [path, entry] : scalable_) {
    for (ScaledEntry& drawn : entry.drawn) {
      if (drawn.surface != nullptr) cairo_surface_destroy(drawn.surface);
    }
  }
  scalable_.clear();
}

void ImageCache::SetScalableDecoder(const ScalableImageDecoder& decoder) {
  Clear();
  // A decoder lacking any of its three functions is replaced by an empty one, which turns scalable
  // images off: IsScalable then returns false.
  const bool complete =
      decoder.extension != nullptr && decoder.naturalSize != nullptr && decoder.render != nullptr;
  scalableDecoder_ = complete ? decoder : ScalableImageDecoder{};
}

bool ImageCache::IsScalable(const std::string& path) const {
  return scalableDecoder_.extension != nullptr && EndsWithNoCase(path, scalableDecoder_.extension);
}

std::string ImageCache::Locate(const std::string& path) const {
  // Only a .png path that is not an existing file is swapped for the same path with the decoder's
  // extension, and only when that file exists; otherwise the path comes back unchanged.
  if (scalableDecoder_.extension == nullptr || !EndsWithNoCase(path, ".png") || IsRegularFile(path))
    return path;
  std::string scalable = path.substr(0, path.size() - 4) + scalableDecoder_.extension;
  return IsRegularFile(scalable) ? scalable : path;
}

ImageCache::ScalableEntry& ImageCache::Scalable(const std::string& path) {
  auto it = scalable_.find(path);
  if (it != scalable_.end()) return it->second;
  // The entry is created even for paths that are not scalable or fail, so the probe and its
  // message happen once per path.
  ScalableEntry& entry = scalable_[path];
  if (!IsScalable(path)) return entry;
  UiSize natural;
  if (!scalableDecoder_.naturalSize(path, natural)) {
    platform::DebugOutputF("toolkit: cannot load image '%s'", path.c_str());
  } else if (!WithinBound(natural)) {
    platform::DebugOutputF("toolkit: image '%s' declares %dx%d pixels; not drawn", path.c_str(),
                           natural.cx, natural.cy);
  } else {
    entry.readable = true;
    entry.natural = natural;
  }
  return entry;
}

bool ImageCache::GetScalableSize(const std::string& path, UiSize& size) {
  const ScalableEntry& entry = Scalable(path);
  if (!entry.readable) return false;
  size = entry.natural;
  return true;
}

cairo_surface_t* ImageCache::GetScaled(const std::string& path, int width, int height) {
  ScalableEntry& entry = Scalable(path);
  const UiSize size{width, height};
  if (!entry.readable || !WithinBound(size)) return nullptr;
  for (auto it = entry.drawn.begin(); it != entry.drawn.end(); ++it) {
    if (it->size != size) continue;
    // A size already drawn moves to the front; rotating [begin, it + 1) shifts the entries before
    // it back by one.
    std::rotate(entry.drawn.begin(), it, it + 1);
    return entry.drawn.front().surface;
  }
  cairo_surface_t* surface = scalableDecoder_.render(path, width, height);
  if (surface == nullptr)
    platform::DebugOutputF("toolkit: cannot draw image '%s' at %dx%d", path.c_str(), width, height);
  // A failed render is kept as well, as null, so it is not retried until pushed out. Beyond
  // kKeptSizesPerImage the least recently used drawing is freed: with 4 kept, a fifth size drops
  // the oldest.
  entry.drawn.push_front({size, surface});
  if (entry.drawn.size() > kKeptSizesPerImage) {
    if (entry.drawn.back().surface != nullptr) cairo_surface_destroy(entry.drawn.back().surface);
    entry.drawn.pop_back();
  }
  // The cache keeps ownership of the surface. A later GetScaled on the same path may destroy it
  // once it falls off the list, and Clear always does.
  return surface;
}

}  // namespace velmora::toolkit
