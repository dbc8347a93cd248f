#pragma once

// CDeviceKeyButtonUI ("DeviceKeyButton"): one key or light of a device picture. Device logic
// finds these buttons by class and colours them; the selection panel sets their selected flag.
// The light colour is the button's background colour, so a device that colours its buttons
// with SetBkColor sets the light colour. In lighting view a button with a "lightimage" shows
// that colour through the image (moved by the light offsets) instead of filling its
// background; the "keysetimage" is drawn over it unless hidden. A selected button with a
// "selectedbordercolor" is framed in that colour. A double click sends "dbclick".

#include "toolkit/controls/button.h"

namespace velmora::panels {

inline constexpr const char* kDeviceKeyButtonClass = "DeviceKeyButton";

class CDeviceKeyButtonUI : public toolkit::CButtonUI {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // Set by the selection panel's rubber band.
  bool IsKeySelected() const { return keySelected_; }
  void SetKeySelected(bool selected);
  bool IsLightingView() const { return lightingView_; }
  void SetLightingView(bool on);
  toolkit::UiColor GetLightColor() const { return GetBkColor(); }
  void SetLightColor(toolkit::UiColor color) { SetBkColor(color); }
  // Where the light image is drawn relative to the button (96-DPI pixels).
  toolkit::UiPoint GetLightOffset() const { return lightOffset_; }
  void SetLightOffset(toolkit::UiPoint offset);
  bool IsKeySetImageHidden() const { return hideKeySetImage_; }
  void HideKeySetImage(bool hide);
  const std::string& GetLightImage() const { return lightImage_; }
  void SetLightImage(const std::string& image);
  const std::string& GetKeySetImage() const { return keySetImage_; }
  void SetKeySetImage(const std::string& image);

  void DoEvent(toolkit::TEventUI& event) override;
  void PaintBkColor(cairo_t* cr) override;
  void PaintStatusImage(cairo_t* cr) override;
  void PaintBorder(cairo_t* cr) override;
  // A light without text or images paints its colour alone (most of a key picture).
  bool PaintsOverBackground() const override;
  // A cap with no image whose legend keeps off the rounded corners is not clipped to them.
  bool LayersClearOfCorners(cairo_t* cr) override;
  // A labelled cap without images keeps its look: the light under it changes at every step.
  bool KeepsLook() const override;
  void SetAttribute(const std::string& name, const std::string& value) override;

 private:
  // True while the light colour goes to the light image rather than the background.
  bool ShowsLightImage() const { return lightingView_ && !lightImage_.empty(); }

  bool keySelected_ = false, lightingView_ = false, hideKeySetImage_ = false;
  toolkit::UiPoint lightOffset_;
  toolkit::UiColor selectedBorderColor_ = 0;  // 0: the selection is not shown
  std::string lightImage_, keySetImage_;
};

}  // namespace velmora::panels
