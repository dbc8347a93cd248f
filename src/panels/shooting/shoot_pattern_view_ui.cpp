/*
 * Turns a pattern's bullets into the running aim positions and paints them. ShootPath sums each
 * bullet's signed moves into a list of points. SetBullets stores that list and SetSelectedBullet
 * the index to highlight, and both ask for a repaint. PaintStatusImage draws a cross, then fits
 * the points' bounding box into the control with one scale for both axes and strokes the path,
 * with a dot per point and a larger dot for the selection.
 */
#include "panels/shooting/shoot_pattern_view_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/core/render_engine.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

using toolkit::CRenderEngine;
using toolkit::UiColor;

constexpr UiColor kGridColour = 0xFF2C313B;
constexpr UiColor kPathColour = 0xFF5A6270;
constexpr UiColor kDotColour = 0xFFE6E8EE;
constexpr UiColor kSelectedColour = 0xFF2DD4BF;

void Dot(cairo_t* cr, double x, double y, double radius, UiColor colour) {
  CRenderEngine::SetSourceColor(cr, colour);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, radius, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

}  // namespace

std::vector<ShootPoint> ShootPath(const std::vector<profiles::ShootBullet>& bullets) {
  std::vector<ShootPoint> path;
  ShootPoint at;
  for (const profiles::ShootBullet& bullet : bullets) {
    // The point is pushed before the move, so path[i] is where bullet i starts and the last
    // bullet's move adds no point: bullets (3 right) then (2 left) give (0,0), (3,0).
    path.push_back(at);
    // A set left flag negates the distance, and up does the same for y, so a left move of 3 adds
    // -3.
    at.x += bullet.left ? -bullet.x : bullet.x;
    at.y += bullet.up ? -bullet.y : bullet.y;
  }
  return path;
}

std::string CShootPatternViewUI::GetClass() const { return kShootPatternViewClass; }

void* CShootPatternViewUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kShootPatternViewClass)) return this;
  return CControlUI::GetInterface(name);
}

void CShootPatternViewUI::SetBullets(const std::vector<profiles::ShootBullet>& bullets) {
  path_ = ShootPath(bullets);
  Invalidate();
}

void CShootPatternViewUI::SetSelectedBullet(int bullet) {
  selected_ = bullet;
  Invalidate();
}

void CShootPatternViewUI::PaintStatusImage(cairo_t* cr) {
  const toolkit::UiRect area = m_rcItem_;
  // A control with no area paints nothing.
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const double margin = Scale(12);
  const double centreX = area.left + area.Width() / 2.0;
  cairo_save(cr);
  // A cross through the start.
  CRenderEngine::DrawLine(cr, {static_cast<int>(centreX), area.top},
                          {static_cast<int>(centreX), area.bottom}, Scale(1), kGridColour);
  // The horizontal line sits a margin below the top, which is the start's height only when no
  // point lies above the start.
  const int startY = area.top + static_cast<int>(margin);
  CRenderEngine::DrawLine(cr, {area.left, startY}, {area.right, startY}, Scale(1), kGridColour);
  if (!path_.empty()) {
    // Bounds start at 0, so the box always holds the start and top is never above 0.
    int left = 0, right = 0, top = 0, bottom = 0;
    for (const ShootPoint& p : path_) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    // One scale for both axes, the start kept on the centre line.
    const double halfWidth = std::max({-left, right, 1});
    const double height = std::max(bottom - top, 1);
    const double scale =
        std::min((area.Width() / 2.0 - margin) / halfWidth, (area.Height() - 2 * margin) / height);
    // The topmost point (y = top) lands at area.top + margin.
    const double originY = area.top + margin - top * scale;
    auto X = [&](const ShootPoint& p) { return centreX + p.x * scale; };
    auto Y = [&](const ShootPoint& p) { return originY + p.y * scale; };
    CRenderEngine::SetSourceColor(cr, kPathColour);
    cairo_set_line_width(cr, Scale(1));
    cairo_new_path(cr);
    for (const ShootPoint& p : path_) cairo_line_to(cr, X(p), Y(p));
    cairo_stroke(cr);
    // Dots keep a radius of at least 1.5 however small the scale factor.
    const double radius = std::max(1.5, Scale(3) / 1.0);
    for (size_t i = 0; i < path_.size(); ++i) Dot(cr, X(path_[i]), Y(path_[i]), radius, kDotColour);
    // A selection of -1 or one past the path's end draws no highlight.
    if (selected_ >= 0 && static_cast<size_t>(selected_) < path_.size())
      Dot(cr, X(path_[selected_]), Y(path_[selected_]), radius * 1.8, kSelectedColour);
  }
  cairo_restore(cr);
}

}  // namespace velmora::panels
