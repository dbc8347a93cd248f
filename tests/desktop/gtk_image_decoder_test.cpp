/*
 * Tests DecodeWithPixbuf, which turns an image file into a cairo image surface. Each parameter
 * case writes a 2×1 PNG with gdk-pixbuf into a fresh temporary folder, decodes it, and checks the
 * size and the premultiplied ARGB pixels, with and without an alpha channel. A separate test
 * checks that a missing file and a file of junk bytes both give null.
 */
#include "toolkit/hosts/gtk/gtk_image_decoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::toolkit {
namespace {

// PNG is what every gdk-pixbuf reads; with and without alpha it covers both pixel layouts.
struct DecodeCase {
  const char* name;      // file name
  bool alpha;            // saved with an alpha channel
  uint32_t secondPixel;  // expected premultiplied ARGB of the second pixel
};

class DecodeWithPixbufTest : public ::testing::TestWithParam<DecodeCase> {
 protected:
  DecodeWithPixbufTest() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/velmora-img-XXXXXX";
    // mkdtemp fills in the X's of the pattern in place, hence the writable data() buffer, and
    // returns the created folder's path.
    folder_ = mkdtemp(pattern.data());
  }
  ~DecodeWithPixbufTest() override {
    // The error_code overload keeps cleanup from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Two pixels: opaque red, then blue at half opacity (opaque when the format has no alpha).
  std::string SaveTwoPixels(const DecodeCase& c) const {
    // The channel count is 3 or 4 depending on alpha; one row of two pixels.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, c.alpha, 8, 2, 1);
    guchar* p = gdk_pixbuf_get_pixels(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar first[4] = {255, 0, 0, 255}, second[4] = {0, 0, 255, 128};
    // Only the first `channels` bytes of each colour are copied, so without alpha the 128 is
    // dropped and the blue pixel is opaque.
    for (int i = 0; i < channels; ++i) p[i] = first[i], p[channels + i] = second[i];
    std::string path = folder_ + "/" + c.name;
    EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(pixbuf);
    return path;
  }

  std::string folder_;
};

uint32_t PixelAt(cairo_surface_t* surface, int x) {
  // cairo requires a flush before its raw data is read directly.
  cairo_surface_flush(surface);
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface))[x];
}

TEST_P(DecodeWithPixbufTest, GivesPremultipliedArgb) {
  cairo_surface_t* surface = DecodeWithPixbuf(SaveTwoPixels(GetParam()));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(surface), 2);
  EXPECT_EQ(cairo_image_surface_get_height(surface), 1);
  EXPECT_EQ(PixelAt(surface, 0), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(surface, 1), GetParam().secondPixel);
  cairo_surface_destroy(surface);
}

INSTANTIATE_TEST_SUITE_P(PixelLayouts, DecodeWithPixbufTest,
                         ::testing::Values(DecodeCase{"rgb.png", false, 0xFF0000FFu},
                                           DecodeCase{"rgba.png", true, 0x80000080u}));

TEST(DecodeWithPixbuf, UnreadableFilesGiveNull) {
  EXPECT_EQ(DecodeWithPixbuf("/nonexistent/velmora/image.bmp"), nullptr);
  std::string path = std::filesystem::temp_directory_path().string() + "/velmora-garbage.bmp";
  // A file that starts like a BMP but holds text must fail to decode rather than give a surface.
  std::ofstream(path, std::ios::binary) << "BM not really an image";
  EXPECT_EQ(DecodeWithPixbuf(path), nullptr);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace velmora::toolkit
