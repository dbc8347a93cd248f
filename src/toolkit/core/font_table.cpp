/*
 * Keeps a window's fonts in two layers, its own map and a process-wide shared set, and turns them
 * into cached Pango descriptions. A lookup tries the window's own entry, then the shared one, then
 * the default. The default is the window's own when set, else the shared one, else a built-in face
 * at 12 px. Each change to the shared set bumps a generation counter. Describe compares that
 * counter with the one its cache was built against, so every table drops stale descriptions on its
 * next Describe call.
 */
#include "toolkit/core/font_table.h"

#include <pango/pango.h>

#include <algorithm>
#include <cstdint>

#include "platform/input_limits.h"

namespace velmora::toolkit {
namespace {

// Describe maps negative ids to this key, so it can never clash with a font id.
constexpr int kDefaultKey = -0x7FFFFFFF;

// A single instance per process, held by Shared, and used by every FontTable.
struct SharedFonts {
  std::map<int, TFontInfo> fonts;
  TFontInfo defaultFont;
  bool hasDefault = false;
  uint64_t generation = 0;  // bumped on every change, so each table drops stale caches
};

SharedFonts& Shared() {
  static SharedFonts shared;
  return shared;
}

TFontInfo BuiltInDefault() {
  TFontInfo font;
  font.face = kFallbackFaces;
  font.size = 12;
  return font;
}

// The font with its size cut to the range text layout handles.
TFontInfo WithSaneSize(TFontInfo font) {
  // For example, a size of 0 becomes kMinFontSize.
  font.size = std::clamp(font.size, platform::kMinFontSize, platform::kMaxFontSize);
  return font;
}

}  // namespace

FontTable::FontTable() : ownDefault_(BuiltInDefault()) {}

FontTable::~FontTable() { ResetCache(); }

void FontTable::AddFont(int id, const TFontInfo& given) {
  const TFontInfo font = WithSaneSize(given);
  // A shared font replaces any earlier one with the same id for every window; an own font affects
  // only this table.
  if (font.shared) {
    Shared().fonts[id] = font;
    ++Shared().generation;
  } else {
    own_[id] = font;
  }
  ResetCache();
}

void FontTable::SetDefaultFont(const TFontInfo& given) {
  const TFontInfo font = WithSaneSize(given);
  if (font.shared) {
    Shared().defaultFont = font;
    Shared().hasDefault = true;
    ++Shared().generation;
  } else {
    ownDefault_ = font;
    hasOwnDefault_ = true;
  }
  ResetCache();
}

const TFontInfo& FontTable::GetDefaultFontInfo() const {
  // The window's own default wins over the shared one. Without either, the built-in default set by
  // the constructor serves.
  if (hasOwnDefault_) return ownDefault_;
  if (Shared().hasDefault) return Shared().defaultFont;
  return ownDefault_;
}

const TFontInfo& FontTable::GetFontInfo(int id) const {
  auto own = own_.find(id);
  if (own != own_.end()) return own->second;
  auto shared = Shared().fonts.find(id);
  if (shared != Shared().fonts.end()) return shared->second;
  return GetDefaultFontInfo();
}

bool FontTable::HasFont(int id) const {
  return own_.count(id) != 0 || Shared().fonts.count(id) != 0;
}

void FontTable::RemoveAllFonts(bool shared) {
  if (shared) {
    Shared().fonts.clear();
    Shared().hasDefault = false;
    ++Shared().generation;
  } else {
    own_.clear();
    hasOwnDefault_ = false;
    ownDefault_ = BuiltInDefault();
  }
  ResetCache();
}

PangoFontDescription* FontTable::Describe(int id, int dpi) {
  // A change of DPI or of the shared set invalidates every cached description.
  if (dpi != cacheDpi_ || Shared().generation != cacheGeneration_) {
    ResetCache();
    cacheDpi_ = dpi;
    cacheGeneration_ = Shared().generation;
  }
  // Undefined and negative ids share the default's cache entry, so they all get one description.
  const int key = (id < 0 || !HasFont(id)) ? kDefaultKey : id;
  auto cached = cache_.find(key);
  if (cached != cache_.end()) return cached->second;
  const TFontInfo& info = key == kDefaultKey ? GetDefaultFontInfo() : GetFontInfo(id);
  PangoFontDescription* description = pango_font_description_new();
  // Named faces are followed by the fallback chain, so glyphs the face lacks can still be found.
  std::string families =
      info.face.empty() ? std::string(kFallbackFaces) : info.face + ", " + kFallbackFaces;
  pango_font_description_set_family(description, families.c_str());
  // Size is in pixels at 96 DPI: size 12 at 144 DPI gives 18 px, which is then scaled to Pango
  // units.
  const double pixels = static_cast<double>(info.size) * dpi / 96.0;
  pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
  pango_font_description_set_weight(description,
                                    info.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description,
                                   info.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // The table owns the description. It stays valid until the next ResetCache, so callers must not
  // free it.
  cache_[key] = description;
  return description;
}

void FontTable::ResetCache() {
  for (auto& [key, description] : cache_) pango_font_description_free(description);
  cache_.clear();
}

void FontTable::ResetSharedFonts() {
  // No table's cache is freed here; the bumped generation makes each table rebuild on its next
  // Describe call.
  Shared().fonts.clear();
  Shared().hasDefault = false;
  ++Shared().generation;
}

}  // namespace velmora::toolkit
