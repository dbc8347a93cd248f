// Fuzzes the layout builder: the input is the layout file "input.xml" of a skin folder (so it
// may include itself or name the folder's other files); the built tree is attached, laid out,
// painted into a small image and destroyed.
#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "fuzz_scratch.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/font_table.h"
#include "toolkit/core/image_cache.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"

namespace {

using namespace velmora::toolkit;

constexpr int kWidth = 160, kHeight = 120;

// The skin folder, holding a row layout and a small image beside the input.
const velmora::fuzzing::ScratchFolder& Skin() {
  static const velmora::fuzzing::ScratchFolder folder;
  static const bool filled = [] {
    folder.Write("row.xml",
                 R"(<HorizontalLayout><Label text="row"/><Button text="b"/></HorizontalLayout>)");
    cairo_surface_t* dot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_surface_write_to_png(dot, (folder.Path() + "/dot.png").c_str());
    cairo_surface_destroy(dot);
    return true;
  }();
  (void)filled;
  return folder;
}

void BuildAndPaint() {
  CPaintManagerUI manager;
  CDialogBuilder builder;
  CControlUI* root = builder.Create("input.xml", std::string(), nullptr, &manager);
  if (root == nullptr || !manager.AttachDialog(root)) {
    delete root;
    return;
  }
  manager.SetClientSize(kWidth, kHeight);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  manager.Paint(cr, {0, 0, kWidth, kHeight});
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Skin().Write("input.xml", data, size);
  CPaintManagerUI::SetResourcePath(Skin().Path());
  BuildAndPaint();
  CResourceManager::GetInstance().Release();
  ImageCache::Instance().Clear();
  FontTable::ResetSharedFonts();
  return 0;
}
