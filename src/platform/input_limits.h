#pragma once

// The limits every reader of user-editable files (skins, language files, JSON documents)
// holds, so that no hand-made or foreign file can crash, hang or exhaust the program.

#include <cstddef>

namespace velmora::platform {

// Bytes of one file read whole (layout, resource, language or JSON document); the largest
// shipped document is 110 KB, and only regular files are read.
inline constexpr size_t kMaxDocumentBytes = 4u << 20;

// JSON nesting; shipped documents nest 5 deep and the parser recurses once per level.
inline constexpr unsigned kMaxJsonDepth = 64;
// Elements a reader takes from one JSON array: what the writers can store, above any device's
// key, LED, stage or effect-step count.
inline constexpr size_t kMaxJsonArrayElements = 4096;

// XML element nesting within one file; the element tree is freed recursively.
inline constexpr size_t kMaxXmlDepth = 256;
// Control nesting of a whole built tree, includes and child layouts counted; layout, paint
// and hit testing recurse once per level.
inline constexpr int kMaxControlDepth = 128;
// Include elements nested in each other; a file including itself stops here.
inline constexpr int kMaxIncludeDepth = 16;
// Copies one Include element makes ("count"); lists repeat a row file a few dozen times.
inline constexpr int kMaxIncludeCount = 256;
// Layout files one build expands (includes and child layouts together), so a file including
// itself several times cannot multiply; a skin page uses a few dozen.
inline constexpr int kMaxLayoutFilesPerBuild = 512;
// Controls one build creates; a full skin page has a few hundred.
inline constexpr int kMaxControlsPerBuild = 20000;

// Absolute value of any coordinate, size, padding or inset a layout gives, at 96 DPI: far
// beyond any screen, and sums of many of them after DPI scaling stay inside int.
inline constexpr int kMaxCoordinate = 1 << 16;
// DPI range (96 = 100 %): 50 % to 1000 %, what any display scaling uses.
inline constexpr int kMinDpi = 48;
inline constexpr int kMaxDpi = 960;
// Font size in pixels at 96 DPI; larger sizes only exhaust the glyph caches.
inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 400;

// Bytes of one text given to text layout (labels, language values, edits); layout time and
// memory grow with the text, and no control shows more.
inline constexpr size_t kMaxTextBytes = 64u << 10;
// Width and height of the colour palette's drawn gradient; it is scaled up to larger
// controls, which a smooth gradient allows without visible loss.
inline constexpr int kMaxPaletteSurfaceSide = 512;

}  // namespace velmora::platform
