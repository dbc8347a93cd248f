#pragma once

// CHandImgButtonUI ("HandImgButton"): a button showing a picture (the "handimage") with a
// delete mark in its lower right corner. The mark is drawn, and a click on it sends
// "click_handdelete" instead of "click", only while deletion is allowed; it shows its hot
// image while the pointer is over it. A double click presses the button again, so its release
// clicks (or deletes) once more. Entering and leaving the button send "msenter" and
// "msleave".

#include "toolkit/controls/button.h"

namespace velmora::panels {

inline constexpr const char* kHandImgButtonClass = "HandImgButton";
inline constexpr const char* kNotifyHandDelete = "click_handdelete";

class CHandImgButtonUI : public toolkit::CButtonUI {
 public:
  // The delete mark: kDeleteRight from the control's right edge and kDeleteBottom from its
  // bottom edge to the mark's top left corner, kDeleteSize square (96-DPI pixels).
  static constexpr int kDeleteRight = 30;
  static constexpr int kDeleteBottom = 29;
  static constexpr int kDeleteSize = 20;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // Deletion starts disallowed.
  bool IsDeleteAllowed() const { return deleteAllowed_; }
  void SetDeleteAllowed(bool allowed);
  const std::string& GetHandImage() const { return handImage_; }
  void SetHandImage(const std::string& image);
  // The delete image shown now: the hot one while the pointer is over the mark.
  const std::string& GetCurrentDeleteImage() const;
  // The delete mark's rectangle in window pixels.
  toolkit::UiRect DeleteZone() const;

  void DoEvent(toolkit::TEventUI& event) override;
  void PaintStatusImage(cairo_t* cr) override;
  void SetAttribute(const std::string& name, const std::string& value) override;

 private:
  void SetOverDeleteZone(bool over);

  bool deleteAllowed_ = false, overDeleteZone_ = false;
  std::string handImage_, deleteNormalImage_, deleteHotImage_;
};

// Hover handling the hand image buttons share: mouse enter and leave set and clear the hot
// state in state, repaint and send "msenter" and "msleave". True when the event was one of
// them.
bool HandleHandImageHover(toolkit::CControlUI& control, const toolkit::TEventUI& event,
                          uint32_t& state);

}  // namespace velmora::panels
