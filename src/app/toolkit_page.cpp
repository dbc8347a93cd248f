/*
 * Adapts toolkit controls to the devices' PageControl interface. ToolkitPage::Wrap hands out one
 * Control wrapper per toolkit control, created on first request and kept in wrappers_. Repeated
 * lookups and GetChildren therefore return the same pointer, and the page owns every wrapper until
 * it is destroyed. Each Control forwards plain calls to its control and reaches option, progress,
 * tab-layout, list and key-button behaviour through GetInterface by name. SetListRows rebuilds a
 * list's rows from strings, sizing cells from the header's column widths.
 */
#include "app/toolkit_page.h"

#include "devices/headset/headset_audio_panels.h"
#include "panels/controls/device_key_button_ui.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/control.h"
#include "toolkit/core/paint_manager.h"

namespace velmora::app {

// One toolkit control as a page control. Option, progress and tab-layout operations do
// nothing on controls of other kinds.
class ToolkitPage::Control : public devices::PageControl {
 public:
  // page_ lets children be wrapped through the same cache. control_ is dereferenced by every
  // member, and Wrap never builds a wrapper for null.
  Control(ToolkitPage& page, toolkit::CControlUI* control) : page_(page), control_(control) {}

  std::string GetName() const override { return control_->GetName(); }
  std::string GetClass() const override { return control_->GetClass(); }

  std::vector<devices::PageControl*> GetChildren() const override {
    std::vector<devices::PageControl*> children;
    // A control that is not a container has no children. Each child goes through Wrap, so it keeps
    // its one wrapper, and a null item yields a null entry.
    auto* container = As<toolkit::CContainerUI>("Container");
    if (container == nullptr) return children;
    for (int i = 0; i < container->GetCount(); ++i) {
      children.push_back(page_.Wrap(container->GetItemAt(i)));
    }
    return children;
  }

  void SetBkColor(uint32_t argb) override { control_->SetBkColor(argb); }
  void SetText(const std::string& text) override { control_->SetText(text); }
  std::string GetText() const override { return control_->GetText(); }
  void SetToolTip(const std::string& text) override { control_->SetToolTip(text); }
  void SetVisible(bool visible) override { control_->SetVisible(visible); }
  bool IsVisible() const override { return control_->IsVisible(); }
  void SetEnabled(bool enabled) override { control_->SetEnabled(enabled); }

  // Device pages set options and sliders without raising change notifications; a picture's
  // key button shows its selected frame.
  void SetCheck(bool checked) override {
    // Both interfaces are tried, so a control that offers both gets both updates.
    if (auto* option = As<toolkit::COptionUI>("Option")) option->Selected(checked, false);
    if (auto* key = As<panels::CDeviceKeyButtonUI>(panels::kDeviceKeyButtonClass))
      key->SetKeySelected(checked);
  }
  void SetValue(int value) override {
    if (auto* progress = As<toolkit::CProgressUI>("Progress")) progress->SetValue(value);
  }
  devices::HeadsetVoicePanel* AsHeadsetVoicePanel() const override {
    return dynamic_cast<devices::HeadsetVoicePanel*>(control_);
  }
  devices::HeadsetVoiceChangerPanel* AsHeadsetVoiceChangerPanel() const override {
    return dynamic_cast<devices::HeadsetVoiceChangerPanel*>(control_);
  }
  // False when the control is not a tab layout or SelectItem refuses the index.
  bool SelectTabPage(int index) override {
    auto* tabs = As<toolkit::CTabLayoutUI>("TabLayout");
    return tabs != nullptr && tabs->SelectItem(index);
  }
  // A control without the progress interface reads 0 for both its value and its maximum.
  int GetValue() const override {
    auto* progress = As<toolkit::CProgressUI>("Progress");
    return progress != nullptr ? progress->GetValue() : 0;
  }
  int GetMaximum() const override {
    auto* progress = As<toolkit::CProgressUI>("Progress");
    return progress != nullptr ? progress->GetMaxValue() : 0;
  }
  void SetRange(int minimum, int maximum) override {
    if (auto* progress = As<toolkit::CProgressUI>("Progress")) {
      progress->SetMinValue(minimum);
      progress->SetMaxValue(maximum);
    }
  }
  // The key button's state is checked first, so it wins over the option state for a control that
  // offers both.
  bool IsChecked() const override {
    if (auto* key = As<panels::CDeviceKeyButtonUI>(panels::kDeviceKeyButtonClass))
      return key->IsKeySelected();
    auto* option = As<toolkit::COptionUI>("Option");
    return option != nullptr && option->IsSelected();
  }
  bool IsEnabled() const override { return control_->IsEnabled(); }
  uint32_t GetBkColor() const override { return control_->GetBkColor(); }
  void SetAttribute(const std::string& name, const std::string& value) override {
    control_->SetAttribute(name, value);
    // Invalidate schedules a redraw so the attribute's effect is drawn.
    control_->Invalidate();
  }
  void SetListRows(const std::vector<std::vector<std::string>>& rows) override {
    auto* list = As<toolkit::CListUI>("List");
    if (list == nullptr) return;
    // Old rows are removed first, so the list shows exactly the given rows; an empty vector clears
    // it.
    list->RemoveAll();
    for (const std::vector<std::string>& row : rows) list->Add(MakeRow(*list, row));
  }

 private:
  template <typename T>
  T* As(const char* interfaceName) const {
    // GetInterface answers by name, so the cast is to the type that name stands for. A null answer
    // makes As null, which callers test before use.
    return static_cast<T*>(control_->GetInterface(interfaceName));
  }

  // One list row: a cell per header column (the last one takes the rest of the row), drawn
  // in the list's item font, colour and padding.
  static toolkit::CControlUI* MakeRow(toolkit::CListUI& list,
                                      const std::vector<std::string>& cells) {
    // Every cell takes its font, text colour and padding from the list's item info.
    const toolkit::TListInfoUI* info = list.GetListInfo();
    const toolkit::CListHeaderUI* header = list.GetHeader();
    auto* item = new toolkit::CListContainerElementUI();
    item->SetFixedHeight(kListRowHeight);
    for (size_t i = 0; i < cells.size(); ++i) {
      auto* cell = new toolkit::CLabelUI();
      cell->SetText(cells[i]);
      cell->SetFont(info->font);
      cell->SetTextColor(info->textColor);
      cell->SetTextPadding(info->textPadding);
      // The label takes no mouse input, so clicks fall to the row element.
      cell->SetMouseEnabled(false);
      cell->SetAttribute("endellipsis", "true");
      const bool last = i + 1 == cells.size();
      // Only cells with a matching header column get a fixed width, and the last cell never does.
      // For example, three cells under a two-column header: cells 0 and 1 take the column widths,
      // and cell 2 fills the rest.
      if (!last && header != nullptr && static_cast<int>(i) < header->GetCount()) {
        cell->SetFixedWidth(WrittenWidth(*header->GetItemAt(static_cast<int>(i))));
      }
      item->Add(cell);
    }
    return item;
  }
  static constexpr int kListRowHeight = 26;
  // A control's fixed width as a layout writes it (at 96 DPI): the control reads it scaled to
  // its window.
  static int WrittenWidth(const toolkit::CControlUI& control) {
    const int dpi = control.GetManager() != nullptr ? control.GetManager()->GetDPI() : 96;
    // Adding dpi / 2 rounds to the nearest pixel. At 144 DPI a read width of 150 gives (14400 +
    // 72) / 144 = 100. At 96 DPI, or with no manager, the width comes back unchanged; a
    // non-positive DPI returns it as read.
    return dpi > 0 ? (control.GetFixedWidth() * 96 + dpi / 2) / dpi : control.GetFixedWidth();
  }

  ToolkitPage& page_;
  toolkit::CControlUI* control_;
};

ToolkitPage::ToolkitPage(toolkit::CControlUI* root) : root_(root) {}

ToolkitPage::~ToolkitPage() = default;

// Null maps to null. operator[] makes an empty slot on first lookup, which is filled once, so the
// Control object for a toolkit control is built only once and its address stays the same while the
// page lives.
devices::PageControl* ToolkitPage::Wrap(toolkit::CControlUI* control) {
  if (control == nullptr) return nullptr;
  std::unique_ptr<Control>& wrapper = wrappers_[control];
  if (!wrapper) wrapper = std::make_unique<Control>(*this, control);
  return wrapper.get();
}

}  // namespace velmora::app
