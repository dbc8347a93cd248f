#include "toolkit/core/image_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin_fixture.h"

namespace velmora::toolkit {
namespace {

// A stand-in for a host's decoder: records the paths it is asked for and answers with a 3x2
// surface for files ending in ".bmp".
std::vector<std::string> decodedPaths;

cairo_surface_t* FakeDecoder(const std::string& path) {
  decodedPaths.push_back(path);
  if (!path.ends_with(".bmp")) return nullptr;
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
}

class ImageCacheTest : public ::testing::Test {
 protected:
  ImageCacheTest() {
    decodedPaths.clear();
    skin_.WriteSolidPng("plain.png", 4, 4, 0xFF102030);
    skin_.Write("picture.bmp", "not read by cairo");
    skin_.Write("broken.jpg", "not read by anyone");
  }
  ~ImageCacheTest() override { ImageCache::Instance().SetDecoder(nullptr); }

  testing::SkinFolder skin_;
};

TEST_F(ImageCacheTest, WithoutADecoderOnlyPngLoads) {
  ImageCache& cache = ImageCache::Instance();
  EXPECT_NE(cache.Get(skin_.File("plain.png")), nullptr);
  EXPECT_EQ(cache.Get(skin_.File("picture.bmp")), nullptr);
}

TEST_F(ImageCacheTest, OtherFormatsGoToTheInstalledDecoderOnce) {
  ImageCache& cache = ImageCache::Instance();
  cache.SetDecoder(&FakeDecoder);
  cairo_surface_t* picture = cache.Get(skin_.File("picture.bmp"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(picture), 3);
  EXPECT_EQ(cache.Get(skin_.File("picture.bmp")), picture);
  EXPECT_EQ(cache.Get(skin_.File("broken.jpg")), nullptr);
  EXPECT_EQ(cache.Get(skin_.File("broken.jpg")), nullptr);
  EXPECT_NE(cache.Get(skin_.File("plain.png")), nullptr);
  // PNG is read by cairo; the decoder saw each other file once, failures included.
  EXPECT_EQ(decodedPaths,
            (std::vector<std::string>{skin_.File("picture.bmp"), skin_.File("broken.jpg")}));
}

}  // namespace
}  // namespace velmora::toolkit
