#pragma once

// A snapshot of a headless window's pixels for the toolkit's rendering tests.

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "toolkit/hosts/headless/headless_window.h"

namespace velmora::toolkit::testing {

// The largest difference of one colour component (alpha included) between two pixels.
inline int ComponentDifference(UiColor a, UiColor b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int difference =
        static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    largest = std::max(largest, std::abs(difference));
  }
  return largest;
}

// A snapshot that frees itself.
class Snapshot {
 public:
  explicit Snapshot(HeadlessWindow* window) : surface_(window->Snapshot()) {}
  ~Snapshot() { cairo_surface_destroy(surface_); }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  UiColor At(int x, int y) const { return ReadPixel(surface_, x, y); }
  // Pixels in rc that differ from the background colour.
  int CountNot(const UiRect& rc, UiColor background) const {
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
      for (int x = rc.left; x < rc.right; ++x) count += At(x, y) != background ? 1 : 0;
    }
    return count;
  }
  int Width() const { return cairo_image_surface_get_width(surface_); }

 private:
  cairo_surface_t* surface_;
};

}  // namespace velmora::toolkit::testing
