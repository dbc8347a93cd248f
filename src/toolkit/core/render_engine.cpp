#include "toolkit/core/render_engine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/input_limits.h"
#include "toolkit/core/image_cache.h"
#include "toolkit/core/image_string.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/text_markup.h"
#include "toolkit/core/ui_string.h"

// Fontconfig keeps its font patterns in process-lifetime caches that Pango never releases.
// Under LeakSanitizer they would fail every program that renders text, so they are named
// here; leaks of our own code are still reported. Weak, so that a test program may give its
// own list instead.
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(VELMORA_ADDRESS_SANITIZER)
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace velmora::toolkit {
namespace {

void ClipTo(cairo_t* cr, const UiRect& rc) {
  cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
  cairo_clip(cr);
}

// The corner radii RoundRectPath draws for rc: half the round's width and height, at most half
// the rectangle's.
std::pair<double, double> CornerRadii(const UiRect& rc, int width, int height) {
  return {std::min(width / 2.0, rc.Width() / 2.0), std::min(height / 2.0, rc.Height() / 2.0)};
}

// True when one unit of user space is one device pixel along each axis and (x, y) falls on a
// pixel corner: then a mask drawn once for a shape covers the same pixels as its path would.
bool PixelAligned(cairo_t* cr, double x, double y) {
  double ax = 1, ay = 0, bx = 0, by = 1;
  cairo_user_to_device_distance(cr, &ax, &ay);
  cairo_user_to_device_distance(cr, &bx, &by);
  if (ax != 1 || ay != 0 || bx != 0 || by != 1) return false;
  cairo_user_to_device(cr, &x, &y);
  return x == std::floor(x) && y == std::floor(y);
}

// Rounded fills drawn once on the kind of surface they are painted on (server-side for an X
// window): an alpha mask per size and radii, and a filled tile per size, radii and colour.
// Filling a rounded path tessellates its curves and composites the pieces on every paint; a
// key picture fills a few hundred rounded buttons at each step of an animated effect. Through
// a mask each fill is one composite; painting a filled tile is cheaper still (no source is
// made for the colour, nothing is masked), and an effect's colours come back at every turn of
// it. A fill seen for the first time goes through the mask and its tile is made when the same
// fill comes again, so colours that never repeat cost no more than the mask. UI thread only.
class RoundFillCache {
 public:
  RoundFillCache() = default;
  RoundFillCache(const RoundFillCache&) = delete;
  RoundFillCache& operator=(const RoundFillCache&) = delete;
  ~RoundFillCache() {
    Clear(masks_);
    Clear(tiles_);
  }

  // The mask of a width x height rectangle with corner radii rx and ry, made like target;
  // nullptr when cairo cannot make it. The cache owns it.
  cairo_surface_t* Mask(cairo_surface_t* target, int width, int height, double rx, double ry) {
    const Key key = KeyFor(target, width, height, rx, ry, 0);
    if (auto found = masks_.find(key); found != masks_.end()) return found->second;
    if (masks_.size() >= kMaxMasks) Clear(masks_);
    cairo_surface_t* mask = Similar(target, CAIRO_CONTENT_ALPHA, width, height);
    if (mask == nullptr) return nullptr;
    cairo_t* cr = cairo_create(mask);
    CRenderEngine::RoundRectPath(cr, {0, 0, width, height}, static_cast<int>(2 * rx),
                                 static_cast<int>(2 * ry));
    cairo_fill(cr);
    cairo_destroy(cr);
    Keep(masks_, key, mask);
    return mask;
  }

  // The tile of that rectangle filled with color through its mask, made like target; nullptr
  // the first time the fill is asked for (and where cairo cannot make it or tiles are off).
  cairo_surface_t* Tile(cairo_surface_t* target, int width, int height, double rx, double ry,
                        UiColor color) {
    if (!keepTiles_ || width * height > kMaxTileArea) return nullptr;
    const Key key = KeyFor(target, width, height, rx, ry, color);
    if (auto found = tiles_.find(key); found != tiles_.end()) {
      if (found->second == nullptr) found->second = MakeTile(target, width, height, rx, ry, color);
      return found->second;
    }
    if (tiles_.size() >= kMaxTiles) Clear(tiles_);
    Keep(tiles_, key, nullptr);  // seen once: a tile is made if it comes again
    return nullptr;
  }

  // Off, no tile is looked up or made; the ones made stay for when they are on again.
  void KeepTiles(bool keep) { keepTiles_ = keep; }
  size_t TileCount() const {
    return static_cast<size_t>(std::count_if(tiles_.begin(), tiles_.end(),
                                             [](const auto& entry) { return entry.second; }));
  }

 private:
  // Sizes in a window are few; the limit only bounds a window that is resized without end.
  static constexpr size_t kMaxMasks = 256;
  // An effect's colours times the few sizes of a picture's buttons; at 28 x 28 pixels a full
  // cache holds about 3 MB. Larger fills (panels) are masked and never tiled.
  static constexpr size_t kMaxTiles = 1024;
  static constexpr int kMaxTileArea = 48 * 48;
  // The surface's device and type, the size, the radii and (for a tile) the colour.
  struct Key {
    cairo_device_t* device;
    cairo_surface_type_t type;
    int width, height;
    double rx, ry;
    UiColor color;
    bool operator==(const Key&) const = default;
  };
  // Looked up for every light of a picture at every step: hashed rather than ordered.
  struct KeyHash {
    size_t operator()(const Key& key) const {
      size_t hash = std::hash<const void*>()(key.device);
      const auto mix = [&hash](size_t value) {
        hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
      };
      mix(static_cast<size_t>(key.type));
      mix(static_cast<size_t>(key.width) << 32 | static_cast<uint32_t>(key.height));
      mix(std::hash<double>()(key.rx));
      mix(std::hash<double>()(key.ry));
      mix(key.color);
      return hash;
    }
  };
  using Surfaces = std::unordered_map<Key, cairo_surface_t*, KeyHash>;

  static Key KeyFor(cairo_surface_t* target, int width, int height, double rx, double ry,
                    UiColor color) {
    return {cairo_surface_get_device(target),
            cairo_surface_get_type(target),
            width,
            height,
            rx,
            ry,
            color};
  }

  // A surface made like target; nullptr when cairo cannot make it.
  static cairo_surface_t* Similar(cairo_surface_t* target, cairo_content_t content, int width,
                                  int height) {
    cairo_surface_t* surface = cairo_surface_create_similar(target, content, width, height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
  }

  cairo_surface_t* MakeTile(cairo_surface_t* target, int width, int height, double rx, double ry,
                            UiColor color) {
    cairo_surface_t* mask = Mask(target, width, height, rx, ry);
    if (mask == nullptr) return nullptr;
    cairo_surface_t* tile = Similar(target, CAIRO_CONTENT_COLOR_ALPHA, width, height);
    if (tile == nullptr) return nullptr;
    cairo_t* cr = cairo_create(tile);
    CRenderEngine::SetSourceColor(cr, color);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_destroy(cr);
    return tile;
  }

  // The device stays referenced while a key names it, so that no other display can come to
  // have the same address and be given this one's surfaces.
  static void Keep(Surfaces& surfaces, const Key& key, cairo_surface_t* surface) {
    if (key.device != nullptr) cairo_device_reference(key.device);
    surfaces.emplace(key, surface);
  }

  static void Clear(Surfaces& surfaces) {
    for (auto& [key, surface] : surfaces) {
      if (surface != nullptr) cairo_surface_destroy(surface);
      if (key.device != nullptr) cairo_device_destroy(key.device);
    }
    surfaces.clear();
  }

  Surfaces masks_, tiles_;
  bool keepTiles_ = true;
};

RoundFillCache& RoundFills() {
  static RoundFillCache cache;
  return cache;
}

// Draws src of the image scaled into dst.
void DrawImagePart(cairo_t* cr, cairo_surface_t* image, const UiRect& src, const UiRect& dst,
                   double alpha) {
  if (src.IsEmpty() || dst.IsEmpty()) return;
  cairo_save(cr);
  ClipTo(cr, dst);
  cairo_translate(cr, dst.left, dst.top);
  cairo_scale(cr, static_cast<double>(dst.Width()) / src.Width(),
              static_cast<double>(dst.Height()) / src.Height());
  cairo_set_source_surface(cr, image, -src.left, -src.top);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  // Cairo's default filter convolves every down-scaled paint, which made a full repaint of a
  // skin page several times slower; a plain copy where nothing scales, bilinear elsewhere.
  const bool unscaled = src.Width() == dst.Width() && src.Height() == dst.Height();
  cairo_pattern_set_filter(cairo_get_source(cr),
                           unscaled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// The part src of image with one extra row or column on each side of the axes given (copied
// from the image around src, as an unrepeated drawing would smooth with), so that a repeating
// pattern stretched along those axes does not smooth with the opposite edge.
cairo_surface_t* TilePiece(cairo_surface_t* image, const UiRect& src, int padX, int padY) {
  cairo_surface_t* piece = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, src.Width() + 2 * padX,
                                                      src.Height() + 2 * padY);
  cairo_t* cr = cairo_create(piece);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image, padX - src.left, padY - src.top);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  return piece;
}

// Repeats src unscaled across dst along the tiled axes (stretching along the others). One
// repeating pattern paints it, so the cost follows the painted area, not the tile count.
void DrawTiled(cairo_t* cr, cairo_surface_t* image, const UiRect& src, const UiRect& dst,
               bool xtiled, bool ytiled, double alpha) {
  if (src.IsEmpty() || dst.IsEmpty()) return;
  const int padX = xtiled ? 0 : 1, padY = ytiled ? 0 : 1;
  cairo_surface_t* piece = TilePiece(image, src, padX, padY);
  cairo_save(cr);
  ClipTo(cr, dst);
  cairo_translate(cr, dst.left, dst.top);
  cairo_scale(cr, xtiled ? 1.0 : static_cast<double>(dst.Width()) / src.Width(),
              ytiled ? 1.0 : static_cast<double>(dst.Height()) / src.Height());
  cairo_set_source_surface(cr, piece, -padX, -padY);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(cairo_get_source(cr),
                           xtiled && ytiled ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(piece);
}

// Nine-part drawing: corners unscaled, edges stretched along one axis, the middle both ways.
void DrawNinePart(cairo_t* cr, cairo_surface_t* image, const UiRect& src, const UiRect& dst,
                  const UiRect& srcCorner, const UiRect& dstCorner, bool hole, double alpha) {
  const int sx[4] = {src.left, src.left + srcCorner.left, src.right - srcCorner.right, src.right};
  const int sy[4] = {src.top, src.top + srcCorner.top, src.bottom - srcCorner.bottom, src.bottom};
  const int dx[4] = {dst.left, dst.left + dstCorner.left, dst.right - dstCorner.right, dst.right};
  const int dy[4] = {dst.top, dst.top + dstCorner.top, dst.bottom - dstCorner.bottom, dst.bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (hole && row == 1 && col == 1) continue;
      DrawImagePart(cr, image, {sx[col], sy[row], sx[col + 1], sy[row + 1]},
                    {dx[col], dy[row], dx[col + 1], dy[row + 1]}, alpha);
    }
  }
}

// The image surface one paint draws from, with the source rectangle and the unscaled corner
// widths in that surface's pixels.
struct PreparedImage {
  cairo_surface_t* surface = nullptr;
  UiRect source;
  UiRect corner;
};

int ScaleRounded(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

UiRect ScaleRounded(const UiRect& rc, double fx, double fy) {
  return {ScaleRounded(rc.left, fx), ScaleRounded(rc.top, fy), ScaleRounded(rc.right, fx),
          ScaleRounded(rc.bottom, fy)};
}

// A scalable image drawn at the size this paint shows it: a stretched image so that its
// source part covers dest pixel for pixel; a nine-part or tiled image at the window's DPI, so
// that its corners and tiles keep their size as PNG ones do. False when it cannot be drawn.
bool PrepareScalable(ImageCache& cache, const std::string& path, UiSize natural,
                     const TDrawInfo& info, const UiRect& dest, CPaintManagerUI* manager,
                     PreparedImage& prepared) {
  const UiRect whole{0, 0, natural.cx, natural.cy};
  const UiRect source = info.source.IsEmpty() ? whole : info.source.Intersect(whole);
  if (source.IsEmpty()) return true;
  const bool stretched = !info.xtiled && !info.ytiled && info.corner == UiRect{} && !info.hole;
  double fx = (manager != nullptr ? manager->GetDPI() : 96) / 96.0, fy = fx;
  if (stretched) {
    fx = static_cast<double>(dest.Width()) / source.Width();
    fy = static_cast<double>(dest.Height()) / source.Height();
  }
  UiSize size{ScaleRounded(natural.cx, fx), ScaleRounded(natural.cy, fy)};
  prepared.source = ScaleRounded(source, fx, fy);
  if (stretched && source == whole) {  // exact, whatever the rounding
    size = {dest.Width(), dest.Height()};
    prepared.source = {0, 0, size.cx, size.cy};
  }
  prepared.corner = ScaleRounded(info.corner, fx, fy);
  prepared.surface = cache.GetScaled(path, size.cx, size.cy);
  return prepared.surface != nullptr;
}

std::string ImagePath(const TDrawInfo& info) {
  std::string file = info.file;
  if (info.fromResource) {
    std::string mapped = CResourceManager::GetInstance().GetImagePath(file);
    if (!mapped.empty()) file = mapped;
  }
  return ResolveSkinPath(file);
}

int ScaleBy(CPaintManagerUI* manager, int value) {
  return manager != nullptr ? manager->ScaleValue(value) : value;
}

UiRect ScaleBy(CPaintManagerUI* manager, const UiRect& rc) {
  return {ScaleBy(manager, rc.left), ScaleBy(manager, rc.top), ScaleBy(manager, rc.right),
          ScaleBy(manager, rc.bottom)};
}

// A context for measuring text when no painting context is at hand.
cairo_t* MeasuringContext() {
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  return cr;
}

// How much of text is laid out: all of it up to kMaxTextBytes, else the whole characters
// within that length.
size_t ShownLength(const std::string& text) {
  if (text.size() <= platform::kMaxTextBytes) return text.size();
  return Utf8PrevBoundary(text, platform::kMaxTextBytes + 1);
}

PangoLayout* CreateTextLayout(cairo_t* cr, CPaintManagerUI* manager, const std::string& text,
                              int font, uint32_t style, int width, int height, bool html) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* ownDescription = nullptr;
  PangoFontDescription* description = nullptr;
  bool underline = false;
  if (manager != nullptr) {
    description = manager->GetFont(font);
    underline = manager->GetFontInfo(font).underline;
  } else {
    ownDescription = pango_font_description_from_string(kFallbackFaces);
    pango_font_description_set_absolute_size(ownDescription, 12 * PANGO_SCALE);
    description = ownDescription;
  }
  pango_layout_set_font_description(layout, description);
  if (ownDescription != nullptr) pango_font_description_free(ownDescription);

  const bool single = (style & DT_SINGLELINE) != 0 && (style & DT_WORDBREAK) == 0;
  std::string shown = text.substr(0, ShownLength(text));
  if (single) std::replace(shown.begin(), shown.end(), '\n', ' ');
  if (!html || !ApplyTextMarkup(layout, shown)) pango_layout_set_text(layout, shown.c_str(), -1);
  if (underline) {
    PangoAttrList* attributes = pango_layout_get_attributes(layout);
    PangoAttrList* list =
        attributes != nullptr ? pango_attr_list_copy(attributes) : pango_attr_list_new();
    pango_attr_list_insert_before(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
  }
  if (width > 0 && (style & DT_WORDBREAK) != 0) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if ((style & DT_CENTER) != 0)
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    else if ((style & DT_RIGHT) != 0)
      pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
    if ((style & DT_END_ELLIPSIS) != 0 && height > 0) {
      pango_layout_set_height(layout, height * PANGO_SCALE);
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
  } else if (width > 0 && (style & DT_END_ELLIPSIS) != 0) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  return layout;
}

// Laid-out texts by everything that decides their layout. Shaping is most of what drawing a
// text costs, and a picture repainted at each step of an animated effect draws the same labels
// every time. A layout found here is brought up to date with the context it is drawn on, which
// lays it out again only when that context's font options or matrix differ. UI thread only.
class TextLayoutCache {
 public:
  TextLayoutCache() = default;
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;
  ~TextLayoutCache() {
    Clear();
    cairo_font_options_destroy(surfaceOptions_);
    cairo_font_options_destroy(drawOptions_);
  }

  // The glyphs of one run of a laid-out text in one font, placed as Pango's renderer places
  // them: x and y in Pango units from the layout's origin, each glyph at the run's point plus
  // its own offset (also in Pango units).
  struct GlyphRun {
    cairo_scaled_font_t* font = nullptr;
    int x = 0, y = 0;
    struct Glyph {
      unsigned long index;
      int x, y;
    };
    std::vector<Glyph> glyphs;
  };

  // A kept layout with its pixel size and ink extents (Pango works them out anew at each ask),
  // and, for a text without attributes, its glyph runs: Pango's renderer walks the layout's
  // lines, runs and attributes at every draw to end in the same cairo_show_glyphs calls.
  struct Laid {
    PangoLayout* layout = nullptr;
    int width = 0, height = 0;
    PangoRectangle ink{};
    bool plain = false;  // drawn from runs alone
    std::vector<GlyphRun> runs;
  };

  // The layout of text as CreateTextLayout makes it, ready to draw on cr. The cache owns it.
  const Laid& Layout(cairo_t* cr, CPaintManagerUI* manager, const std::string& text, int font,
                     uint32_t style, int width, int height, bool html) {
    const PangoFontDescription* face = manager != nullptr ? manager->GetFont(font) : nullptr;
    const bool underline = manager != nullptr && manager->GetFontInfo(font).underline;
    Key key{text,      face != nullptr ? pango_font_description_hash(face) : 0u,
            underline, style,
            width,     height,
            html};
    auto found = layouts_.find(key);
    // Two faces of the same hash take turns in one entry.
    if (found != layouts_.end() && SameFace(found->second.face, face)) {
      BringUpToDate(cr, found->second);
      return found->second.laid;
    }
    if (found != layouts_.end()) {
      Release(found->second);
      layouts_.erase(found);
    }
    if (layouts_.size() >= kMaxLayouts) Clear();
    Entry entry;
    entry.laid.layout = CreateTextLayout(cr, manager, text, font, style, width, height, html);
    entry.face = face != nullptr ? pango_font_description_copy(face) : nullptr;
    Remember(cr, entry);
    return layouts_.emplace(std::move(key), entry).first->second.laid;
  }

 private:
  // A window shows a few hundred texts; the limit bounds texts that change without end.
  static constexpr size_t kMaxLayouts = 1024;
  // The font is known by its description's hash (making its text at each lookup cost as much
  // as the rest of a cap's drawing); the entry keeps the description to tell faces apart.
  using Key = std::tuple<std::string, guint, bool, uint32_t, int, int, bool>;

  // What Pango takes from a drawing context to lay a text out: the target's and the
  // context's font options and the matrix without its translation.
  struct Entry {
    Laid laid;
    PangoFontDescription* face = nullptr;
    cairo_font_options_t* surfaceOptions = nullptr;
    cairo_font_options_t* drawOptions = nullptr;
    double xx = 1, yx = 0, xy = 0, yy = 1;
  };

  // Pango's own update marks the layout changed at every call (its context's matrix is set
  // anew each time), which shapes every text of a repaint again; it is only called when what
  // it reads from cr differs from what the layout was laid out with.
  void BringUpToDate(cairo_t* cr, Entry& entry) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (surfaceOptions_ == nullptr) surfaceOptions_ = cairo_font_options_create();
    if (drawOptions_ == nullptr) drawOptions_ = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), surfaceOptions_);
    cairo_get_font_options(cr, drawOptions_);
    if (matrix.xx == entry.xx && matrix.yx == entry.yx && matrix.xy == entry.xy &&
        matrix.yy == entry.yy && cairo_font_options_equal(surfaceOptions_, entry.surfaceOptions) &&
        cairo_font_options_equal(drawOptions_, entry.drawOptions)) {
      return;
    }
    pango_cairo_update_layout(cr, entry.laid.layout);
    Remember(cr, entry);
  }

  static void Remember(cairo_t* cr, Entry& entry) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    entry.xx = matrix.xx;
    entry.yx = matrix.yx;
    entry.xy = matrix.xy;
    entry.yy = matrix.yy;
    if (entry.surfaceOptions == nullptr) entry.surfaceOptions = cairo_font_options_create();
    if (entry.drawOptions == nullptr) entry.drawOptions = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), entry.surfaceOptions);
    cairo_get_font_options(cr, entry.drawOptions);
    pango_layout_get_pixel_size(entry.laid.layout, &entry.laid.width, &entry.laid.height);
    pango_layout_get_pixel_extents(entry.laid.layout, &entry.laid.ink, nullptr);
    KeepRuns(entry.laid);
  }

  // The runs as Pango's renderer draws them (its draw of a layout, of a line and of a glyph
  // string), for a layout it draws with nothing but glyphs: no attributes (so no colours,
  // lines, shapes or rises), no box for a missing glyph and no vertical text.
  static void KeepRuns(Laid& laid) {
    ReleaseRuns(laid);
    laid.plain = pango_layout_get_attributes(laid.layout) == nullptr;
    PangoLayoutIter* iter = pango_layout_get_iter(laid.layout);
    do {
      PangoRectangle line{};
      pango_layout_iter_get_line_extents(iter, nullptr, &line);
      const int baseline = pango_layout_iter_get_baseline(iter);
      int offset = 0;
      for (GSList* l = pango_layout_iter_get_line_readonly(iter)->runs; l != nullptr && laid.plain;
           l = l->next) {
        const auto* run = static_cast<const PangoGlyphItem*>(l->data);
        laid.plain = KeepRun(*run, line.x + offset + run->start_x_offset, baseline - run->y_offset,
                             laid.runs);
        offset +=
            run->start_x_offset + pango_glyph_string_get_width(run->glyphs) + run->end_x_offset;
      }
    } while (laid.plain && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (!laid.plain) ReleaseRuns(laid);
  }

  static bool KeepRun(const PangoGlyphItem& run, int x, int y, std::vector<GlyphRun>& runs) {
    if ((run.item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) != 0) return false;
    cairo_scaled_font_t* font =
        run.item->analysis.font != nullptr
            ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.item->analysis.font))
            : nullptr;
    if (font == nullptr || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return false;
    GlyphRun kept;
    kept.x = x;
    kept.y = y;
    int position = 0;
    for (int i = 0; i < run.glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& glyph = run.glyphs->glyphs[i];
      if (glyph.glyph != PANGO_GLYPH_EMPTY) {
        if ((glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) return false;
        kept.glyphs.push_back(
            {glyph.glyph, position + glyph.geometry.x_offset, glyph.geometry.y_offset});
      }
      position += glyph.geometry.width;
    }
    kept.font = cairo_scaled_font_reference(font);
    runs.push_back(std::move(kept));
    return true;
  }

  static void ReleaseRuns(Laid& laid) {
    for (GlyphRun& run : laid.runs) cairo_scaled_font_destroy(run.font);
    laid.runs.clear();
  }

  static bool SameFace(const PangoFontDescription* kept, const PangoFontDescription* face) {
    if (kept == nullptr || face == nullptr) return kept == face;
    return pango_font_description_equal(kept, face) != FALSE;
  }

  static void Release(Entry& entry) {
    ReleaseRuns(entry.laid);
    g_object_unref(entry.laid.layout);
    if (entry.face != nullptr) pango_font_description_free(entry.face);
    cairo_font_options_destroy(entry.surfaceOptions);
    cairo_font_options_destroy(entry.drawOptions);
  }

  void Clear() {
    for (auto& [key, entry] : layouts_) Release(entry);
    layouts_.clear();
  }

  std::map<Key, Entry> layouts_;
  // Scratch space for the options of the context being drawn on.
  cairo_font_options_t* surfaceOptions_ = nullptr;
  cairo_font_options_t* drawOptions_ = nullptr;
};

TextLayoutCache& TextLayouts() {
  static TextLayoutCache cache;
  return cache;
}

// Whether DrawText draws a kept text without attributes from its glyph runs (UI thread only).
bool drawKeptGlyphs = true;

// The glyphs of the run being drawn, kept between draws so that a draw allocates nothing.
std::vector<cairo_glyph_t>& ShownGlyphs() {
  static std::vector<cairo_glyph_t> glyphs;
  return glyphs;
}

}  // namespace

void CRenderEngine::SetSourceColor(cairo_t* cr, UiColor color) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                        (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0);
}

void CRenderEngine::DrawColor(cairo_t* cr, const UiRect& rc, UiColor color) {
  if (rc.IsEmpty() || (color >> 24) == 0) return;
  cairo_save(cr);
  SetSourceColor(cr, color);
  cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
  cairo_fill(cr);
  cairo_restore(cr);
}

void CRenderEngine::DrawGradient(cairo_t* cr, const UiRect& rc, UiColor first, UiColor second,
                                 bool vertical) {
  if (rc.IsEmpty()) return;
  cairo_pattern_t* pattern = vertical ? cairo_pattern_create_linear(0, rc.top, 0, rc.bottom)
                                      : cairo_pattern_create_linear(rc.left, 0, rc.right, 0);
  auto stop = [pattern](double offset, UiColor c) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xFF) / 255.0,
                                      ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                      ((c >> 24) & 0xFF) / 255.0);
  };
  stop(0, first);
  stop(1, second);
  cairo_save(cr);
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
}

void CRenderEngine::DrawRect(cairo_t* cr, const UiRect& rc, int size, UiColor color) {
  if (rc.IsEmpty() || size <= 0) return;
  cairo_save(cr);
  SetSourceColor(cr, color);
  cairo_set_line_width(cr, size);
  const double half = size / 2.0;
  cairo_rectangle(cr, rc.left + half, rc.top + half, rc.Width() - size, rc.Height() - size);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CRenderEngine::RoundRectPath(cairo_t* cr, const UiRect& rc, int width, int height) {
  const auto [rx, ry] = CornerRadii(rc, width, height);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
    return;
  }
  // Each corner is a quarter ellipse drawn as one cubic curve, whose control points sit at
  // kQuarter of the radius from the corner's ends: what cairo_arc makes for a quarter turn,
  // without its trigonometry and matrix changes for every corner of every control.
  constexpr double kQuarter = 0.5522847498307936;  // 4/3 (sqrt(2) - 1)
  const double kx = rx * kQuarter, ky = ry * kQuarter;
  const double left = rc.left, top = rc.top, right = rc.right, bottom = rc.bottom;
  cairo_move_to(cr, right - rx, top);
  cairo_curve_to(cr, right - rx + kx, top, right, top + ry - ky, right, top + ry);
  cairo_line_to(cr, right, bottom - ry);
  cairo_curve_to(cr, right, bottom - ry + ky, right - rx + kx, bottom, right - rx, bottom);
  cairo_line_to(cr, left + rx, bottom);
  cairo_curve_to(cr, left + rx - kx, bottom, left, bottom - ry + ky, left, bottom - ry);
  cairo_line_to(cr, left, top + ry);
  cairo_curve_to(cr, left, top + ry - ky, left + rx - kx, top, left + rx, top);
  cairo_close_path(cr);
}

void CRenderEngine::DrawRoundRect(cairo_t* cr, const UiRect& rc, int size, int width, int height,
                                  UiColor color) {
  if (rc.IsEmpty() || size <= 0) return;
  cairo_save(cr);
  const double half = size / 2.0;
  const UiRect inner{rc.left, rc.top, rc.right, rc.bottom};
  cairo_translate(cr, half, half);
  RoundRectPath(cr, {inner.left, inner.top, inner.right - size, inner.bottom - size}, width,
                height);
  SetSourceColor(cr, color);
  cairo_set_line_width(cr, size);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CRenderEngine::FillRoundRect(cairo_t* cr, const UiRect& rc, int width, int height,
                                  UiColor color) {
  if (rc.IsEmpty()) return;
  const auto [rx, ry] = CornerRadii(rc, width, height);
  if (rx <= 0 || ry <= 0) {
    DrawColor(cr, rc, color);
    return;
  }
  cairo_save(cr);
  RoundFillCache& fills = RoundFills();
  cairo_surface_t* target = cairo_get_target(cr);
  const bool aligned = PixelAligned(cr, rc.left, rc.top);
  if (cairo_surface_t* tile =
          aligned ? fills.Tile(target, rc.Width(), rc.Height(), rx, ry, color) : nullptr) {
    cairo_set_source_surface(cr, tile, rc.left, rc.top);
    cairo_paint(cr);
  } else if (cairo_surface_t* mask =
                 aligned ? fills.Mask(target, rc.Width(), rc.Height(), rx, ry) : nullptr) {
    SetSourceColor(cr, color);
    cairo_mask_surface(cr, mask, rc.left, rc.top);
  } else {
    SetSourceColor(cr, color);
    RoundRectPath(cr, rc, width, height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void CRenderEngine::KeepFillTiles(bool keep) { RoundFills().KeepTiles(keep); }

size_t CRenderEngine::KeptFillTiles() { return RoundFills().TileCount(); }

void CRenderEngine::DrawLine(cairo_t* cr, UiPoint from, UiPoint to, int size, UiColor color) {
  cairo_save(cr);
  SetSourceColor(cr, color);
  cairo_set_line_width(cr, std::max(1, size));
  cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
  cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

UiSize CRenderEngine::MeasureText(CPaintManagerUI* manager, const std::string& text, int font,
                                  uint32_t style, int width, bool html) {
  PangoLayout* layout =
      CreateTextLayout(MeasuringContext(), manager, text, font, style, width, 0, html);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return {w, h};
}

size_t CRenderEngine::HitTestText(CPaintManagerUI* manager, const std::string& text, int font,
                                  uint32_t style, int width, UiPoint point) {
  PangoLayout* layout =
      CreateTextLayout(MeasuringContext(), manager, text, font, style, width, 0, false);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout, point.x * PANGO_SCALE, point.y * PANGO_SCALE, &index, &trailing);
  g_object_unref(layout);
  size_t offset = std::min(static_cast<size_t>(std::max(0, index)), text.size());
  // trailing counts characters past the one hit: step over that many UTF-8 characters.
  for (int i = 0; i < trailing && offset < text.size(); ++i) {
    ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80)
      ++offset;
  }
  return offset;
}

UiRect CRenderEngine::CaretRectAt(CPaintManagerUI* manager, const std::string& text, int font,
                                  uint32_t style, int width, size_t offset) {
  PangoLayout* layout =
      CreateTextLayout(MeasuringContext(), manager, text, font, style, width, 0, false);
  PangoRectangle strong{}, weak{};
  pango_layout_get_cursor_pos(layout, static_cast<int>(std::min(offset, ShownLength(text))),
                              &strong, &weak);
  int h = 0;
  if (text.empty()) pango_layout_get_pixel_size(layout, nullptr, &h);
  g_object_unref(layout);
  const int x = PANGO_PIXELS(strong.x), y = PANGO_PIXELS(strong.y);
  const int height = std::max(PANGO_PIXELS(strong.height), h);
  return {x, y, x + 1, y + height};
}

namespace {

// Where DrawText puts a laid-out text's origin in rc.
void PlaceText(const TextLayoutCache::Laid& laid, const UiRect& rc, uint32_t style, double& x,
               double& y) {
  x = rc.left;
  if (pango_layout_get_width(laid.layout) < 0) {  // not wrapped: align by hand
    if ((style & DT_CENTER) != 0)
      x += (rc.Width() - laid.width) / 2;
    else if ((style & DT_RIGHT) != 0)
      x += rc.Width() - laid.width;
  }
  y = rc.top;
  if ((style & DT_VCENTER) != 0)
    y += (rc.Height() - laid.height) / 2;
  else if ((style & DT_BOTTOM) != 0)
    y += rc.Height() - laid.height;
  x = std::floor(x);
  y = std::floor(y);
}

// The pixels a laid-out text drawn at x, y may paint: its glyphs' extents with a pixel around,
// as antialiasing may reach a pixel past the outlines' extents; empty when it paints none.
UiRect InkRect(const TextLayoutCache::Laid& laid, double x, double y) {
  const PangoRectangle& ink = laid.ink;
  if (ink.width <= 0 || ink.height <= 0) return {};
  const int left = static_cast<int>(x) + ink.x, top = static_cast<int>(y) + ink.y;
  return {left - 1, top - 1, left + ink.width + 1, top + ink.height + 1};
}

// Draws the kept runs with the text's origin at x, y: the calls Pango's cairo renderer makes
// for them, in the same order, with the same fonts and glyph positions.
void ShowRuns(cairo_t* cr, const TextLayoutCache::Laid& laid, double x, double y) {
  std::vector<cairo_glyph_t>& glyphs = ShownGlyphs();
  for (const TextLayoutCache::GlyphRun& run : laid.runs) {
    const double baseX = x + static_cast<double>(run.x) / PANGO_SCALE;
    const double baseY = y + static_cast<double>(run.y) / PANGO_SCALE;
    glyphs.clear();
    for (const TextLayoutCache::GlyphRun::Glyph& glyph : run.glyphs) {
      glyphs.push_back({glyph.index, baseX + static_cast<double>(glyph.x) / PANGO_SCALE,
                        glyph.y == 0 ? baseY : baseY + static_cast<double>(glyph.y) / PANGO_SCALE});
    }
    cairo_save(cr);
    cairo_set_scaled_font(cr, run.font);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_restore(cr);
  }
}

}  // namespace

void CRenderEngine::DrawText(cairo_t* cr, CPaintManagerUI* manager, UiRect& rc,
                             const std::string& text, UiColor color, int font, uint32_t style,
                             bool html) {
  if ((style & DT_CALCRECT) != 0) {
    const UiSize size = MeasureText(manager, text, font, style, rc.Width(), html);
    rc.right = rc.left + size.cx;
    rc.bottom = rc.top + size.cy;
    return;
  }
  if (text.empty() || rc.IsEmpty() || cr == nullptr) return;
  const TextLayoutCache::Laid& laid =
      TextLayouts().Layout(cr, manager, text, font, style, rc.Width(), rc.Height(), html);
  double x = 0, y = 0;
  PlaceText(laid, rc, style, x, y);
  cairo_save(cr);
  const bool direct = drawKeptGlyphs && laid.plain;
  // A clip that cuts nothing off the glyphs changes no pixel.
  if (const UiRect ink = InkRect(laid, x, y); !direct || rc.Intersect(ink) != ink) ClipTo(cr, rc);
  SetSourceColor(cr, color == 0 ? 0xFF000000 : color);
  if (direct) {
    ShowRuns(cr, laid, x, y);
  } else {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, laid.layout);
  }
  cairo_restore(cr);
}

void CRenderEngine::DrawKeptGlyphs(bool draw) { drawKeptGlyphs = draw; }

UiRect CRenderEngine::TextInkRect(cairo_t* cr, CPaintManagerUI* manager, const UiRect& rc,
                                  const std::string& text, int font, uint32_t style, bool html) {
  if (text.empty() || rc.IsEmpty() || cr == nullptr) return {};
  const TextLayoutCache::Laid& laid =
      TextLayouts().Layout(cr, manager, text, font, style, rc.Width(), rc.Height(), html);
  double x = 0, y = 0;
  PlaceText(laid, rc, style, x, y);
  return InkRect(laid, x, y).Intersect(rc);
}

bool CRenderEngine::DrawImageString(cairo_t* cr, CPaintManagerUI* manager, const UiRect& rcItem,
                                    const UiRect& rcPaint, const std::string& image,
                                    const std::string& modify) {
  if (image.empty() || cr == nullptr) return false;
  TDrawInfo info;
  ParseImageString(image, info);
  if (!modify.empty()) ParseImageString(modify, info);
  if (info.file.empty()) return false;
  ImageCache& cache = ImageCache::Instance();
  const std::string path = cache.Locate(ImagePath(info));
  UiRect dest = rcItem;
  if (!info.dest.IsEmpty())
    dest = ScaleBy(manager, info.dest).Offset(rcItem.left, rcItem.top).Intersect(rcItem);
  const UiRect visible = dest.Intersect(rcPaint);
  PreparedImage prepared;
  if (cache.IsScalable(path)) {
    UiSize natural;
    if (!cache.GetScalableSize(path, natural)) return false;
    if (visible.IsEmpty()) return true;
    if (!PrepareScalable(cache, path, natural, info, dest, manager, prepared)) return false;
  } else {
    prepared.surface = cache.Get(path);
    if (prepared.surface == nullptr) return false;
    const UiRect whole{0, 0, cairo_image_surface_get_width(prepared.surface),
                       cairo_image_surface_get_height(prepared.surface)};
    prepared.source = info.source.IsEmpty() ? whole : info.source.Intersect(whole);
    prepared.corner = info.corner;
  }
  if (prepared.source.IsEmpty() || visible.IsEmpty()) return true;
  const double alpha = info.fade / 255.0;
  cairo_save(cr);
  ClipTo(cr, visible);
  if (info.xtiled || info.ytiled) {
    DrawTiled(cr, prepared.surface, prepared.source, dest, info.xtiled, info.ytiled, alpha);
  } else if (info.corner == UiRect{} && !info.hole) {
    DrawImagePart(cr, prepared.surface, prepared.source, dest, alpha);
  } else {
    DrawNinePart(cr, prepared.surface, prepared.source, dest, prepared.corner,
                 ScaleBy(manager, info.corner), info.hole, alpha);
  }
  cairo_restore(cr);
  return true;
}

}  // namespace velmora::toolkit
