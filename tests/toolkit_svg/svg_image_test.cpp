// SVG skin images: found for a "name.png" reference, drawn at the painted size so that DPI 144
// is as sharp as 96, cached per size, and refused without harm when unreadable or too large.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "skin_fixture.h"
#include "snapshot.h"
#include "test_window.h"
#include "toolkit/core/image_cache.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/svg/svg_decoder.h"

namespace velmora::toolkit {
namespace {

using testing::SkinFolder;
using testing::Snapshot;
using testing::TestWindow;

constexpr UiColor kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A 24 x 24 icon: a white square from 4 to 20 on both axes, nothing around it.
constexpr const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">
         <rect x="4" y="4" width="16" height="16" fill="#FFFFFF"/></svg>)";

std::string SolidSvg(const std::string& colour) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill=")" +
         colour + R"("/></svg>)";
}

class SvgImages : public ::testing::Test {
 protected:
  SvgImages() { InstallSvgDecoder(); }
  ~SvgImages() override { ImageCache::Instance().SetScalableDecoder({}); }

  // A window of one 24 x 24 control (at 96 DPI) showing image on black.
  Snapshot* Paint(const std::string& image, int dpi = 96) {
    window_ = std::make_unique<TestWindow>(
        "<Window><HorizontalLayout bkcolor=\"#FF000000\"><Control name=\"icon\" width=\"24\" "
        "height=\"24\" bkimage=\"" +
        image + "\"/><Control/></HorizontalLayout></Window>");
    EXPECT_TRUE(window_->Open(host_, 120, 60));
    window_->GetPaintManager().SetDPI(dpi);
    shot_ = std::make_unique<Snapshot>(window_->Screen());
    return shot_.get();
  }

  SkinFolder skin_;
  HeadlessHost host_;
  std::unique_ptr<TestWindow> window_;
  std::unique_ptr<Snapshot> shot_;
};

TEST_F(SvgImages, APngReferenceFindsTheSvgOnlyWhenNoPngExists) {
  struct Case {
    const char* name;
    bool png, svg;
    UiColor expected;
  };
  const std::vector<Case> cases = {
      {"only_svg", false, true, kRed},
      {"both", true, true, kBlue},  // a real PNG wins
      {"only_png", true, false, kBlue},
      {"neither", false, false, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("img/") + c.name;
    if (c.png) skin_.WriteSolidPng(name + ".png", 8, 8, kBlue);
    if (c.svg) skin_.Write(name + ".svg", SolidSvg("#FF0000"));
    Snapshot* shot = Paint(name + ".png");
    EXPECT_EQ(shot->At(12, 12), c.expected);
    EXPECT_EQ(shot->At(23, 23), c.expected);  // stretched over the whole control
  }
  // Without the decoder a missing PNG stays missing.
  ImageCache::Instance().SetScalableDecoder({});
  EXPECT_EQ(Paint("img/only_svg.png")->At(12, 12), kBlack);
}

// The white span of row y from x = 0: [first, end) and whether every pixel is pure black or
// pure white (no blurred edge).
struct Span {
  int first = -1, end = -1;
  bool crisp = true;
};

Span WhiteSpan(const Snapshot& shot, int y, int width) {
  Span span;
  for (int x = 0; x < width; ++x) {
    const UiColor c = shot.At(x, y);
    if (c == kWhite) {
      if (span.first < 0) span.first = x;
      span.end = x + 1;
    } else if (c != kBlack) {
      span.crisp = false;
    }
  }
  return span;
}

TEST_F(SvgImages, At144DpiTheImageIsDrawnOneAndAHalfTimesAsLargeWithSharpEdges) {
  skin_.Write("square.svg", kSquareSvg);
  struct Case {
    int dpi;
    int first, end;  // the square's edges in pixels
  };
  for (const Case& c : {Case{96, 4, 20}, Case{144, 6, 30}, Case{192, 8, 40}}) {
    SCOPED_TRACE(c.dpi);
    Snapshot* shot = Paint("square.png", c.dpi);
    const int side = 24 * c.dpi / 96;
    for (int y : {c.first, (c.first + c.end) / 2, c.end - 1}) {
      const Span span = WhiteSpan(*shot, y, side + 4);
      EXPECT_EQ(span.first, c.first) << y;
      EXPECT_EQ(span.end, c.end) << y;
      EXPECT_TRUE(span.crisp) << y;
    }
    EXPECT_EQ(WhiteSpan(*shot, c.first - 1, side).first, -1);
    EXPECT_EQ(WhiteSpan(*shot, c.end, side).first, -1);
  }
}

TEST_F(SvgImages, CornersAndSourcePartsAreInTheImagesOwnPixelsAtEveryDpi) {
  // 20 x 10: left half red, right half blue.
  skin_.Write("split.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
      <rect width="10" height="10" fill="#FF0000"/><rect x="10" width="10" height="10" fill="#0000FF"/></svg>)");
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    Snapshot* part = Paint("file='split.png' source='10,0,20,10'", dpi);
    EXPECT_EQ(part->At(1, 1), kBlue);
    EXPECT_EQ(part->At(24 * dpi / 96 - 1, 24 * dpi / 96 - 1), kBlue);
    // Corners of 10 image pixels stay 10 pixels at 96 DPI and 15 at 144: the left corner is
    // red, the right one blue, nothing stretched between them blurs the edge of the corner.
    Snapshot* nine = Paint("file='split.png' corner='10,0,10,0'", dpi);
    const int corner = 10 * dpi / 96, side = 24 * dpi / 96;
    EXPECT_EQ(nine->At(corner - 1, 5), kRed);
    EXPECT_EQ(nine->At(side - corner, 5), kBlue);
  }
}

TEST_F(SvgImages, EachSizeIsDrawnOnceAndKeptUntilTheDpiChanges) {
  skin_.Write("square.svg", kSquareSvg);
  ImageCache& cache = ImageCache::Instance();
  const std::string path = skin_.File("square.svg");
  cairo_surface_t* at24 = cache.GetScaled(path, 24, 24);
  ASSERT_NE(at24, nullptr);
  cairo_surface_t* at36 = cache.GetScaled(path, 36, 36);
  ASSERT_NE(at36, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(at36), 36);
  EXPECT_EQ(cache.GetScaled(path, 24, 24), at24);
  EXPECT_EQ(cache.GetScaled(path, 36, 36), at36);
  UiSize natural;
  ASSERT_TRUE(cache.GetScalableSize(path, natural));
  EXPECT_EQ(natural, (UiSize{24, 24}));
  // Many sizes (a window being resized) keep only the last few drawings.
  for (int side = 40; side < 60; ++side) ASSERT_NE(cache.GetScaled(path, side, side), nullptr);
  EXPECT_NE(cache.GetScaled(path, 59, 59), nullptr);
}

TEST_F(SvgImages, UnreadableSvgFilesDrawNothing) {
  struct Case {
    const char* name;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"garbage", std::string("\x89\x01\xff\xfe garbage \x00\x07 bytes", 21)},
      {"truncated", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect wid)"},
      {"not_svg", "<html><body>not an image</body></html>"},
      {"no_size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="8" height="8"/></svg>)"},
      {"zero_size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="8"/>)"},
      {"outside_file",
       R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8">
            <image width="8" height="8" xlink:href="file:///etc/passwd"/></svg>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skin_.Write(std::string(c.name) + ".svg", c.content);
    Snapshot* shot = Paint(std::string(c.name) + ".png");
    EXPECT_EQ(shot->CountNot({0, 0, 24, 24}, kBlack), 0);
  }
  // A folder named like an image is not read either.
  std::filesystem::create_directories(skin_.File("folder.svg"));
  EXPECT_EQ(Paint("folder.svg")->CountNot({0, 0, 24, 24}, kBlack), 0);
}

TEST_F(SvgImages, AHugeDeclaredSizeIsRefusedWithoutDrawing) {
  struct Case {
    const char* name;
    const char* size;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"largest", R"(width="8192" height="8")", true},
      {"wide", R"(width="8193" height="8")", false},
      {"huge", R"(width="100000000" height="100000000")", false},
      {"huge_view_box", R"(viewBox="0 0 1e9 1e9")", false},
      {"infinite", R"(width="1e400" height="8")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skin_.Write(std::string(c.name) + ".svg",
                std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.size +
                    R"(><rect width="100%" height="100%" fill="#FF0000"/></svg>)");
    UiSize natural;
    EXPECT_EQ(
        ImageCache::Instance().GetScalableSize(skin_.File(std::string(c.name) + ".svg"), natural),
        c.drawn);
    Snapshot* shot = Paint(std::string(c.name) + ".png");
    EXPECT_EQ(shot->At(12, 4) == kRed, c.drawn);
  }
  // Drawings themselves are bounded too, whatever a caller asks for.
  skin_.Write("square.svg", kSquareSvg);
  EXPECT_EQ(ImageCache::Instance().GetScaled(skin_.File("square.svg"), 100000, 10), nullptr);
  EXPECT_EQ(RenderSvg(skin_.File("square.svg"), kMaxScalableImageSide + 1, 1), nullptr);
  EXPECT_EQ(RenderSvg(skin_.File("square.svg"), 0, 10), nullptr);
}

}  // namespace
}  // namespace velmora::toolkit
