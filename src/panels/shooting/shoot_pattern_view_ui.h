#pragma once

// CShootPatternViewUI ("ShootPatternView"): the picture of a shooting pattern, the path the aim
// takes as the bullets' moves add up, from the first bullet at the top centre; each bullet is
// a dot, the selected one larger and in the accent colour. The path is fitted into the
// control, so a pattern of small moves fills it as one of large moves does.

#include <vector>

#include "profiles/shoot_pattern_file.h"
#include "toolkit/core/control.h"

namespace velmora::panels {

inline constexpr const char* kShootPatternViewClass = "ShootPatternView";

// Where each bullet leaves the aim, in mouse counts from the start (x right, y down).
struct ShootPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ShootPoint&) const = default;
};
std::vector<ShootPoint> ShootPath(const std::vector<profiles::ShootBullet>& bullets);

class CShootPatternViewUI : public toolkit::CControlUI {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  void SetBullets(const std::vector<profiles::ShootBullet>& bullets);
  // -1: none.
  void SetSelectedBullet(int bullet);
  const std::vector<ShootPoint>& Path() const { return path_; }

  void PaintStatusImage(cairo_t* cr) override;

 private:
  std::vector<ShootPoint> path_;
  int selected_ = -1;
};

}  // namespace velmora::panels
