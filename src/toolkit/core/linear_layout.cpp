/*
 * Lays children out one after another in a column or a row. ArrangeLinear estimates each visible,
 * non-floating child and fixes those with a nonzero main-axis estimate within their limits.
 * ResolveStretch splits what is left among the rest, then each child is placed in turn with its
 * padding and the gap to its neighbour. Axis lets one code path serve both directions by mapping
 * main and cross to height and width, or to width and height. Main-axis sums run in 64 bits and
 * are cut to int only where a rectangle is set or a size returned.
 */
#include "toolkit/core/linear_layout.h"

#include <algorithm>
#include <climits>

#include "toolkit/core/control.h"
#include "toolkit/core/render_engine.h"

namespace velmora::toolkit {
namespace {

// Reads and writes sizes along the layout's main and cross axes.
struct Axis {
  bool vertical;
  int Main(UiSize s) const { return vertical ? s.cy : s.cx; }
  int Cross(UiSize s) const { return vertical ? s.cx : s.cy; }
  int MainLead(const UiRect& r) const { return vertical ? r.top : r.left; }
  int MainTrail(const UiRect& r) const { return vertical ? r.bottom : r.right; }
  int CrossLead(const UiRect& r) const { return vertical ? r.left : r.top; }
  int CrossTrail(const UiRect& r) const { return vertical ? r.right : r.bottom; }
  int MinMain(CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
  int MaxMain(CControlUI* c) const { return vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
  int MinCross(CControlUI* c) const { return vertical ? c->GetMinWidth() : c->GetMinHeight(); }
  int MaxCross(CControlUI* c) const { return vertical ? c->GetMaxWidth() : c->GetMaxHeight(); }
  // Puts lead and size into the rect's left, top, right and bottom order for either direction; the
  // far edges come from SaturatedAdd, not plain addition.
  UiRect Make(int mainLead, int mainSize, int crossLead, int crossSize) const {
    const int mainEnd = SaturatedAdd(mainLead, mainSize),
              crossEnd = SaturatedAdd(crossLead, crossSize);
    if (vertical) return {crossLead, mainLead, crossEnd, mainEnd};
    return {mainLead, crossLead, mainEnd, crossEnd};
  }
};

struct Slot {
  CControlUI* control;
  UiSize estimate;
  UiRect padding;
  int main = 0;  // resolved main size
  // Set when the child estimates zero along the main axis; its main size then comes from
  // ResolveStretch.
  bool stretch = false;
};

// Sums along the main axis are kept in 64 bits (many large children could overflow int) and
// cut to int where a position or size is handed on.
int ToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A maximum below the minimum is raised to it, so the minimum wins: ClampSize(50, 80, 60) gives
// 80.
int ClampSize(int value, int minimum, int maximum) {
  return std::max(minimum, std::min(value, std::max(minimum, maximum)));
}

// Resolves the stretched children's main sizes: each takes an equal share of what the fixed
// ones leave, but a share outside a child's minimum or maximum fixes that child and the rest
// is shared again.
void ResolveStretch(std::vector<Slot>& slots, const Axis& axis, long long space) {
  std::vector<Slot*> open;
  for (Slot& slot : slots) {
    if (slot.stretch)
      open.push_back(&slot);
    else
      space -= slot.main;
  }
  // Each pass recomputes the equal share and fixes at most one child whose limits reject it,
  // because removing that child changes the share for the others. For example, 300 pixels over
  // three children, one with maximum 50: the share is 100, that child is fixed at 50, and the
  // other two then share 250 as 125 each.
  bool changed = true;
  while (changed && !open.empty()) {
    changed = false;
    // Negative space, where the fixed children already overflow, counts as zero, so a stretched
    // child gets its minimum, or zero when its minimum is zero.
    const int share = ToInt(std::max(0LL, space) / static_cast<long long>(open.size()));
    for (auto it = open.begin(); it != open.end(); ++it) {
      const int clamped =
          ClampSize(share, axis.MinMain((*it)->control), axis.MaxMain((*it)->control));
      if (clamped != share) {
        (*it)->main = clamped;
        space -= clamped;
        // Erasing invalidates the iterator, hence the break straight after it.
        open.erase(it);
        changed = true;
        break;
      }
    }
  }
  if (open.empty()) return;
  // The share goes to every child no limit fixed; the division's remainder goes to the last one so
  // the sizes add up to the space exactly: 100 over three gives 33, 33 and 34.
  const int share = ToInt(std::max(0LL, space) / static_cast<long long>(open.size()));
  const int remainder = ToInt(std::max(0LL, space) -
                              static_cast<long long>(share) * static_cast<long long>(open.size()));
  for (Slot* slot : open) {
    slot->main = share;
    if (slot == open.back()) slot->main += remainder;  // the last stretched child fills up
  }
}

}  // namespace

UiSize ArrangeLinear(const std::vector<CControlUI*>& items, const UiRect& rc,
                     const LinearLayoutParams& params) {
  const Axis axis{params.vertical};
  const int mainSpace = axis.MainTrail(rc) - axis.MainLead(rc);
  const int crossSpace = axis.CrossTrail(rc) - axis.CrossLead(rc);

  std::vector<Slot> slots;
  long long used = 0;
  for (CControlUI* item : items) {
    // Hidden and floating children take no space and are not positioned here.
    if (!item->IsVisible() || item->IsFloat()) continue;
    // Every child is estimated against the whole rectangle, not against what earlier children
    // leave.
    Slot slot{item, item->EstimateSize({rc.Width(), rc.Height()}), item->GetPadding()};
    const int estimated = axis.Main(slot.estimate);
    slot.stretch = estimated == 0;
    if (!slot.stretch) slot.main = ClampSize(estimated, axis.MinMain(item), axis.MaxMain(item));
    // Main-axis padding counts as used space for every child, stretched or not.
    used += axis.MainLead(slot.padding) + axis.MainTrail(slot.padding);
    slots.push_back(slot);
  }
  // n children have n-1 gaps between them.
  if (!slots.empty())
    used += static_cast<long long>(params.childPadding) * static_cast<long long>(slots.size() - 1);
  ResolveStretch(slots, axis, mainSpace - used);

  long long total = used;
  for (const Slot& slot : slots) total += slot.main;
  // Content scrolled by N pixels starts N pixels before the leading edge.
  long long position = static_cast<long long>(axis.MainLead(rc)) - axis.Main(params.scrollPos);
  // Alignment applies only when the content is shorter than the area; content that overflows
  // starts at the leading edge. Centred with mainSpace 100 and total 60, the start moves by 20.
  if (total < mainSpace) {
    const uint32_t centre = params.vertical ? DT_VCENTER : DT_CENTER;
    const uint32_t trail = params.vertical ? DT_BOTTOM : DT_RIGHT;
    if (params.mainAlign == centre)
      position += (mainSpace - total) / 2;
    else if (params.mainAlign == trail)
      position += mainSpace - total;
  }

  int crossExtent = 0;
  for (const Slot& slot : slots) {
    const int padLead = axis.CrossLead(slot.padding), padTrail = axis.CrossTrail(slot.padding);
    const int room = crossSpace - padLead - padTrail;
    int cross = axis.Cross(slot.estimate);
    // A zero cross estimate fills the cross room left after the child's own cross padding.
    if (cross == 0) cross = room;
    cross = ClampSize(cross, axis.MinCross(slot.control), axis.MaxCross(slot.control));
    int crossLead = axis.CrossLead(rc) + padLead - axis.Cross(params.scrollPos);
    const uint32_t centre = params.vertical ? DT_CENTER : DT_VCENTER;
    const uint32_t trail = params.vertical ? DT_RIGHT : DT_BOTTOM;
    if (params.crossAlign == centre)
      crossLead += (room - cross) / 2;
    else if (params.crossAlign == trail)
      crossLead += room - cross;
    // The widest child with its padding becomes the content's cross size.
    crossExtent = std::max(crossExtent, padLead + cross + padTrail);

    position += axis.MainLead(slot.padding);
    slot.control->SetPos(axis.Make(ToInt(position), slot.main, crossLead, cross), false);
    // The gap is added after every child, the last one included; the position is not read after
    // the loop.
    position += slot.main + axis.MainTrail(slot.padding) + params.childPadding;
  }
  // The main size is total: children, their padding and the gaps, whatever the rectangle's length.
  return params.vertical ? UiSize{crossExtent, ToInt(total)} : UiSize{ToInt(total), crossExtent};
}

}  // namespace velmora::toolkit
