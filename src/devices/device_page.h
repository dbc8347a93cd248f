// The interface device logic uses to reach the controls of its page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/indexed_name.h"

namespace velmora::devices {

class HeadsetVoicePanel;
class HeadsetVoiceChangerPanel;

// The handful of things device logic needs from a control of its page. The toolkit binds its
// controls to this interface with a thin adapter; tests use an in-memory tree.
class PageControl {
 public:
  virtual ~PageControl() = default;

  virtual std::string GetName() const = 0;
  // The control's class as the toolkit's class query answers it, e.g. "DeviceKeyButton".
  virtual std::string GetClass() const = 0;

  // The direct children, in layout order.
  virtual std::vector<PageControl*> GetChildren() const = 0;

  // 32-bit ARGB.
  virtual void SetBkColor(uint32_t argb) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;
  virtual void SetToolTip(const std::string& text) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Option and check controls; on a picture's key button, whether it is marked as selected.
  virtual void SetCheck(bool checked) = 0;
  // Sliders and progress controls.
  virtual void SetValue(int value) = 0;
  // Tab layouts: shows page index; false when the control has no such page.
  [[nodiscard]] virtual bool SelectTabPage(int index) = 0;

  // What pages with value controls read back and set beyond the above (the mouse's DPI and
  // pointer controls). A control of another kind answers 0 or false and ignores the setters.
  virtual int GetValue() const { return 0; }
  virtual int GetMaximum() const { return 0; }
  // Sliders and progress controls: the range of their values.
  virtual void SetRange(int minimum, int maximum) {
    (void)minimum;
    (void)maximum;
  }
  virtual bool IsChecked() const { return false; }
  virtual bool IsEnabled() const { return true; }
  virtual uint32_t GetBkColor() const { return 0; }
  // A skin attribute of the control, as a layout would give it (e.g. a slider's
  // "thumbimage").
  virtual void SetAttribute(const std::string& name, const std::string& value) {
    (void)name;
    (void)value;
  }
  // Lists: replaces the rows, each given as its cells from the first column on (a list with a
  // header shows cell i under header column i).
  virtual void SetListRows(const std::vector<std::vector<std::string>>& rows) { (void)rows; }
  // The headset's panels: the control as the interface the device drives it through, or
  // nullptr for a control that is no such panel.
  virtual HeadsetVoicePanel* AsHeadsetVoicePanel() const { return nullptr; }
  virtual HeadsetVoiceChangerPanel* AsHeadsetVoiceChangerPanel() const { return nullptr; }
};

// Depth-first search below root (root itself excluded); nullptr when absent. Control names
// compare without regard to ASCII case.
PageControl* FindChildByName(const PageControl& root, const std::string& name);
PageControl* FindChildByClass(const PageControl& root, const std::string& className);
// Every descendant of the class, in depth-first order.
std::vector<PageControl*> FindChildrenByClass(const PageControl& root,
                                              const std::string& className);

// The ARGB colour of a control from red, green, blue and an alpha.
constexpr uint32_t MakeArgb(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
}

}  // namespace velmora::devices
