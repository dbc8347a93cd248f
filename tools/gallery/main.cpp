// velmora-gallery: shows every control of the toolkit in one window and prints every
// notification, one line each, on standard output.
//
//   velmora-gallery [--host=gtk|headless] [--skin DIR] [--screenshot FILE.png]
//
// --screenshot renders the window once into the PNG file and exits (0 when written).

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "gallery_window.h"
#include "toolkit/hosts/gtk/gtk_host.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace {

// Parses the options, opens a GTK or headless host, sets the skin folder, builds the gallery
// window, and then either saves one screenshot or runs the host's loop until the window quits it.
// The exit code is 2 for bad options; it is 1 when no host opens, the skin cannot be built, or the
// screenshot is not written; otherwise it is the loop's result.
struct GalleryOptions {
  bool headless = false;
  std::string skinFolder = VELMORA_GALLERY_SKIN_DIR;
  std::string screenshot;
};

bool ParseOptions(int argc, char** argv, GalleryOptions& options) {
  // A later option overrides an earlier one; --skin or --screenshot with no value after it falls
  // through to the usage message.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--host=gtk") {
      options.headless = false;
    } else if (arg == "--host=headless") {
      options.headless = true;
    } else if ((arg == "--skin" || arg == "--screenshot") && i + 1 < argc) {
      (arg == "--skin" ? options.skinFolder : options.screenshot) = argv[++i];
    } else {
      std::fprintf(
          stderr,
          "usage: velmora-gallery [--host=gtk|headless] [--skin DIR] [--screenshot FILE.png]\n");
      return false;
    }
  }
  // The trailing slash lets skinFolder + "gallery.xml" name a file inside the folder; an empty
  // folder stays empty.
  if (!options.skinFolder.empty() && options.skinFolder.back() != '/') options.skinFolder += '/';
  return true;
}

std::unique_ptr<velmora::toolkit::Host> MakeHost(bool headless) {
  if (headless) return std::make_unique<velmora::toolkit::HeadlessHost>();
  return velmora::toolkit::GtkHost::Create();
}

bool SaveScreenshot(velmora::toolkit::HostWindow& window, const std::string& path) {
  cairo_surface_t* surface = window.Snapshot();
  // The surface is destroyed whether or not the write succeeds.
  bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  GalleryOptions options;
  if (!ParseOptions(argc, argv, options)) return 2;
  std::unique_ptr<velmora::toolkit::Host> host = MakeHost(options.headless);
  if (!host) {
    std::fprintf(stderr, "velmora-gallery: cannot open a display\n");
    return 1;
  }
  // The path is set before Create, which loads gallery.xml from it; InitWindow also reads the tray
  // icon from it.
  velmora::toolkit::CPaintManagerUI::SetResourcePath(options.skinFolder);
  velmora::gallery::GalleryWindow window(stdout);
  if (!window.Create(*host, nullptr, "VELMORA gallery")) {
    std::fprintf(stderr, "velmora-gallery: cannot build %sgallery.xml\n",
                 options.skinFolder.c_str());
    return 1;
  }
  window.CenterWindow();
  window.ShowWindow(true);
  if (!options.screenshot.empty()) {
    bool written = SaveScreenshot(*window.GetHWND(), options.screenshot);
    // Screenshot mode returns without running the loop.
    window.DestroyWindow();
    return written ? 0 : 1;
  }
  return host->Loop().Run();
}
