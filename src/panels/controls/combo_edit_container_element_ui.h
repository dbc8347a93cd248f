#pragma once

// CComboEditContainerElementUI ("ComboEditContainerElement"): a list row built from its own
// layout file when it joins a window, holding two texts ("text1", "text2") and an edit
// ("delay_edit"). Return while it has the focus sends "return"; releasing the button over it
// sends "itemclick"; a press selects it through its list, and a press with Ctrl toggles its
// selection. Its timers arrive as "timer" notifications. It is hot and framed like the
// program's other list rows; state images given by a layout are ignored.

#include "panels/controls/hot_border_list_element.h"

namespace velmora::toolkit {
class CEditUI;
class CLabelUI;
}  // namespace velmora::toolkit

namespace velmora::panels {

inline constexpr const char* kComboEditContainerElementClass = "ComboEditContainerElement";
inline constexpr const char* kComboEditElementLayout =
    "XML\\CustomControlXML\\ComboEditElementItem.xml";
inline constexpr const char* kComboEditText1 = "text1";
inline constexpr const char* kComboEditText2 = "text2";
inline constexpr const char* kComboEditDelayEdit = "delay_edit";

class CComboEditContainerElementUI : public CHotBorderListElementUI {
 public:
  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // The sub-controls of the layout file; null until built or when the file lacks them.
  toolkit::CLabelUI* GetText1() const { return text1_; }
  toolkit::CLabelUI* GetText2() const { return text2_; }
  toolkit::CEditUI* GetDelayEdit() const { return delayEdit_; }

  void DoInit() override;
  void DoEvent(toolkit::TEventUI& event) override;
  void SetAttribute(const std::string& name, const std::string& value) override;

 private:
  // Selects the row through its list, or clears the selection when it is selected and
  // toggle is set.
  void SelectByPress(bool toggle);

  bool built_ = false;
  toolkit::CLabelUI* text1_ = nullptr;
  toolkit::CLabelUI* text2_ = nullptr;
  toolkit::CEditUI* delayEdit_ = nullptr;
};

}  // namespace velmora::panels
