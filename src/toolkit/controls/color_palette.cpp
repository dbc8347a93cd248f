/*
 * HSB colour picker. In the palette area x maps to hue and y to saturation, and in the bar below
 * it x maps to brightness. hue_, saturation_ and brightness_ hold the choice: mouse picks write
 * them and notify when the colour changes, and SetSelectColor sets them from a colour. Painting
 * rebuilds the cached gradient surfaces only when their rectangle or the values they depend on
 * change, then stretches them over their areas and draws the markers.
 */
#include "toolkit/controls/color_palette.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "platform/input_limits.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

// Unscaled gap between the palette and the bar; it is passed through Scale wherever it is used.
constexpr int kGap = 4;

// A surface of width x height pixels, each coloured by colorAt; null when it has no pixels or
// cannot be made.
cairo_surface_t* Fill(int width, int height, const std::function<UiColor(int, int)>& colorAt) {
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = colorAt(x, y);  // opaque: premultiplied equals plain
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// The pixels a gradient of this extent is drawn with; larger areas scale the drawing up.
int SurfaceSide(int extent) { return std::clamp(extent, 0, platform::kMaxPaletteSurfaceSide); }

void DestroySurface(cairo_surface_t*& surface) {
  if (surface != nullptr) cairo_surface_destroy(surface);
  surface = nullptr;
}

// Paints surface stretched over rc.
void PaintStretched(cairo_t* cr, cairo_surface_t* surface, const UiRect& rc) {
  if (surface == nullptr || rc.IsEmpty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
  cairo_clip(cr);
  cairo_translate(cr, rc.left, rc.top);
  // The scale maps the surface's pixels onto rc. For example, a 1-pixel-high bar surface drawn
  // into a 12-pixel-high bar gets a vertical scale of 12. EXTEND_PAD repeats the edge pixels, so
  // filtering does not fade the borders.
  cairo_scale(cr, static_cast<double>(rc.Width()) / cairo_image_surface_get_width(surface),
              static_cast<double>(rc.Height()) / cairo_image_surface_get_height(surface));
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

// Chroma c = brightness × saturation picks the two non-zero channels for the 60-degree sector, and
// m lifts all three channels. Example: hue 120, saturation 1, brightness 0.5 gives c 0.5, x 0 and
// sector 2, so g = lround(127.5) = 128 and the result is 0xFF008000.
UiColor HsbToColor(double hue, double saturation, double brightness) {
  // A negative hue counts as 0, and 360 wraps to 0. The default case covers sector 5.
  hue = std::fmod(std::max(0.0, hue), 360.0);
  saturation = std::clamp(saturation, 0.0, 1.0);
  brightness = std::clamp(brightness, 0.0, 1.0);
  const double c = brightness * saturation;
  const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
  const double m = brightness - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60.0)) {
    case 0:
      r = c;
      g = x;
      break;
    case 1:
      r = x;
      g = c;
      break;
    case 2:
      g = c;
      b = x;
      break;
    case 3:
      g = x;
      b = c;
      break;
    case 4:
      r = x;
      b = c;
      break;
    default:
      r = c;
      b = x;
      break;
  }
  auto channel = [m](double v) { return static_cast<uint32_t>(std::lround((v + m) * 255.0)); };
  return 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Alpha is ignored. A grey gives hue 0 and saturation 0. Adding 6 before fmod keeps a red-sector
// hue inside 0 to 360. Example: 0xFF0000FF gives hue 240, saturation 1, brightness 1.
void ColorToHsb(UiColor color, double& hue, double& saturation, double& brightness) {
  const double r = ((color >> 16) & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
               b = (color & 0xFF) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b}), delta = high - low;
  brightness = high;
  saturation = high > 0 ? delta / high : 0;
  if (delta == 0)
    hue = 0;
  else if (high == r)
    hue = 60 * std::fmod((g - b) / delta + 6, 6.0);
  else if (high == g)
    hue = 60 * ((b - r) / delta + 2);
  else
    hue = 60 * ((r - g) / delta + 4);
}

CColorPaletteUI::CColorPaletteUI() = default;

CColorPaletteUI::~CColorPaletteUI() {
  if (palette_ != nullptr) cairo_surface_destroy(palette_);
  if (bar_ != nullptr) cairo_surface_destroy(bar_);
}

std::string CColorPaletteUI::GetClass() const { return "ColorPaletteUI"; }

void* CColorPaletteUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "ColorPalette")) return this;
  return CControlUI::GetInterface(name);
}

UiColor CColorPaletteUI::GetSelectColor() const {
  return HsbToColor(hue_, saturation_, brightness_);
}

void CColorPaletteUI::SetSelectColor(UiColor color) {
  ColorToHsb(color, hue_, saturation_, brightness_);
  Invalidate();
}

int CColorPaletteUI::GetPalletHeight() const { return Scale(palletHeight_); }
int CColorPaletteUI::GetBarHeight() const { return Scale(barHeight_); }

// With palletHeight_ set, the palette has that height from the top. Otherwise it reaches down to
// leave the bar and the gap below it. Example: an item from 0 to 200 with a bar height of 20 gives
// a bottom of 176 at scale 1. The bottom is always kept inside the item.
UiRect CColorPaletteUI::PaletteRect() const {
  UiRect rc = m_rcItem_;
  const int bottom =
      palletHeight_ > 0 ? rc.top + GetPalletHeight() : rc.bottom - GetBarHeight() - Scale(kGap);
  rc.bottom = std::clamp(bottom, rc.top, m_rcItem_.bottom);
  return rc;
}

// The bar starts one gap below the palette, and both its edges are clamped to the item's bottom.
// Continuing the example, the bar runs from 180 to 200.
UiRect CColorPaletteUI::BarRect() const {
  const UiRect palette = PaletteRect();
  const int top = std::min(m_rcItem_.bottom, palette.bottom + Scale(kGap));
  return {m_rcItem_.left, top, m_rcItem_.right, std::min(m_rcItem_.bottom, top + GetBarHeight())};
}

// Positions are divided by width − 1, so the last column maps to 1.0. Example: on a palette 101
// pixels wide, x = 50 gives hue 180. The top row is saturation 1. Hue 360 is kept at 359.999 so
// that the marker stays at the right edge instead of jumping to hue 0 on the left.
void CColorPaletteUI::PickAt(UiPoint point) {
  const UiColor before = GetSelectColor();
  if (dragging_ == Region::Palette) {
    const UiRect rc = PaletteRect();
    hue_ = 360.0 * std::clamp(static_cast<double>(point.x - rc.left) / std::max(1, rc.Width() - 1),
                              0.0, 1.0);
    saturation_ =
        1.0 -
        std::clamp(static_cast<double>(point.y - rc.top) / std::max(1, rc.Height() - 1), 0.0, 1.0);
    if (hue_ >= 360.0) hue_ = 359.999;
  } else if (dragging_ == Region::Bar) {
    const UiRect rc = BarRect();
    brightness_ =
        std::clamp(static_cast<double>(point.x - rc.left) / std::max(1, rc.Width() - 1), 0.0, 1.0);
  }
  Invalidate();
  // Notifies only when the resulting colour differs, since small moves can round to the same
  // colour.
  if (GetSelectColor() != before) Notify(kNotifyColorChanged, GetSelectColor());
}

void CColorPaletteUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UiEventType::ButtonDown:
      if (!IsEnabled()) return;
      // The region is chosen once, on the press. Later moves stay with that region even outside
      // it, clamped to its edges. A press outside both regions starts no drag.
      if (PaletteRect().Contains(event.ptMouse))
        dragging_ = Region::Palette;
      else if (BarRect().Contains(event.ptMouse))
        dragging_ = Region::Bar;
      else
        return;
      PickAt(event.ptMouse);
      return;
    case UiEventType::MouseMove:
      if (dragging_ != Region::None) PickAt(event.ptMouse);
      return;
    case UiEventType::ButtonUp:
      // The release picks its own position before ending the drag.
      if (dragging_ != Region::None) PickAt(event.ptMouse);
      dragging_ = Region::None;
      return;
    default:
      CControlUI::DoEvent(event);
  }
}

// The palette surface depends on its rectangle and on brightness. The bar surface depends on its
// rectangle, hue and saturation. Each one is rebuilt only when one of its inputs differs from the
// values it was last built with.
void CColorPaletteUI::RebuildSurfaces() {
  const UiRect palette = PaletteRect(), bar = BarRect();
  if (!(builtPalette_ == palette) || builtBrightness_ != brightness_) {
    DestroySurface(palette_);
    const int w = SurfaceSide(palette.Width()), h = SurfaceSide(palette.Height());
    const double b = brightness_;
    palette_ = Fill(w, h, [w, h, b](int x, int y) {
      return HsbToColor(359.999 * x / std::max(1, w - 1),
                        1.0 - static_cast<double>(y) / std::max(1, h - 1), b);
    });
    builtPalette_ = palette;
    builtBrightness_ = brightness_;
  }
  if (!(builtBar_ == bar) || builtHue_ != hue_ || builtSaturation_ != saturation_) {
    DestroySurface(bar_);
    const int w = SurfaceSide(bar.Width());
    const double hue = hue_, saturation = saturation_;
    // The bar needs one row, since the gradient runs only along x. A bar with no height gets
    // height 0, so Fill returns null.
    bar_ = Fill(w, SurfaceSide(bar.Height()) > 0 ? 1 : 0, [w, hue, saturation](int x, int) {
      return HsbToColor(hue, saturation, static_cast<double>(x) / std::max(1, w - 1));
    });
    builtBar_ = bar;
    builtHue_ = hue_;
    builtSaturation_ = saturation_;
  }
}

// Drawn over the base background image and clipped to m_rcPaint_. The surfaces are refreshed
// first, so they always match the current values.
void CColorPaletteUI::PaintBkImage(cairo_t* cr) {
  CControlUI::PaintBkImage(cr);
  RebuildSurfaces();
  const UiRect palette = PaletteRect(), bar = BarRect();
  cairo_save(cr);
  cairo_rectangle(cr, m_rcPaint_.left, m_rcPaint_.top, m_rcPaint_.Width(), m_rcPaint_.Height());
  cairo_clip(cr);
  PaintStretched(cr, palette_, palette);
  PaintStretched(cr, bar_, bar);
  // Markers: a ring at the chosen hue and saturation, a line at the brightness.
  const double x = palette.left + hue_ / 360.0 * std::max(1, palette.Width() - 1);
  const double y = palette.top + (1.0 - saturation_) * std::max(1, palette.Height() - 1);
  cairo_set_line_width(cr, 1.5);
  CRenderEngine::SetSourceColor(cr, 0xFFFFFFFF);
  cairo_arc(cr, x, y, Scale(5), 0, 2 * M_PI);
  cairo_stroke(cr);
  const double bx = bar.left + brightness_ * std::max(1, bar.Width() - 1);
  // The line is black over the brighter part of the bar and white over the darker part, so it
  // stays visible.
  CRenderEngine::SetSourceColor(cr, brightness_ > 0.5 ? 0xFF000000 : 0xFFFFFFFF);
  cairo_move_to(cr, bx, bar.top);
  cairo_line_to(cr, bx, bar.bottom);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CColorPaletteUI::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = ToLowerAscii(name);
  // These attributes end with Invalidate below, while unknown ones go to CControlUI and return. A
  // negative height is stored as 0.
  if (key == "palletheight")
    palletHeight_ = std::max(0, ParseCoordinate(value));
  else if (key == "barheight")
    barHeight_ = std::max(0, ParseCoordinate(value));
  else if (key == "selectcolor" || key == "color")
    SetSelectColor(ParseColor(value));
  else if (key == "thumbimage")
    AddCustomAttribute(name, value);
  else {
    CControlUI::SetAttribute(name, value);
    return;
  }
  Invalidate();
}

}  // namespace velmora::toolkit
