#pragma once

// CChartViewUI ("ChartView"): a chart of named values, drawn as a pie ("view" = "pie", the
// default) or as bars ("view" = "histpgram"). Pie slices start at the top and run clockwise in
// the colours of a fixed palette. Bars share the width equally, scaled to the largest value;
// each is drawn with the "pillarimage" ("pillarimagewidth" wide, else half its share) or in
// its palette colour, over a "shadowimage" strip "shadowimageheight" high under the bars.
// With "showtext" the names are written on the slices or under the bars, in font "font",
// with markup when "showhtml" is set.

#include <span>
#include <string>
#include <vector>

#include "toolkit/core/control.h"

namespace velmora::panels {

inline constexpr const char* kChartViewClass = "ChartView";

enum class ChartViewKind { Pie, Histogram };

struct ChartItem {
  std::string name;
  double value = 0;
};

class CChartViewUI : public toolkit::CControlUI {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // Values below 0 count as 0.
  void Add(const std::string& name, double value);
  void RemoveAll();
  const std::vector<ChartItem>& GetItems() const { return items_; }

  ChartViewKind GetViewKind() const { return kind_; }
  void SetViewKind(ChartViewKind kind);
  bool IsShowText() const { return showText_; }
  bool IsShowHtml() const { return showHtml_; }
  int GetFont() const { return font_; }
  const std::string& GetPillarImage() const { return pillarImage_; }
  int GetPillarImageWidth() const { return pillarImageWidth_; }
  const std::string& GetShadowImage() const { return shadowImage_; }
  int GetShadowImageHeight() const { return shadowImageHeight_; }

  // The colour of item index in the palette.
  static toolkit::UiColor ItemColor(size_t index);
  static std::span<const toolkit::UiColor> Palette();
  // The bar of item index in window pixels (histogram view); empty for a zero value.
  toolkit::UiRect BarRect(size_t index) const;

  void PaintStatusImage(cairo_t* cr) override;
  void SetAttribute(const std::string& name, const std::string& value) override;

 private:
  void PaintPie(cairo_t* cr);
  void PaintHistogram(cairo_t* cr);
  // Height of the text row under the bars (0 without text).
  int TextRowHeight() const;

  std::vector<ChartItem> items_;
  ChartViewKind kind_ = ChartViewKind::Pie;
  bool showText_ = false, showHtml_ = false;
  int font_ = -1;
  std::string pillarImage_, shadowImage_;
  int pillarImageWidth_ = 0, shadowImageHeight_ = 0;
};

}  // namespace velmora::panels
