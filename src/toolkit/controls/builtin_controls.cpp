// The toolkit's own control types by layout tag.

#include <functional>
#include <map>

#include "toolkit/controls/button.h"
#include "toolkit/controls/child_layout.h"
#include "toolkit/controls/color_palette.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/horizontal_layout.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/menu_window.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/controls/text.h"
#include "toolkit/controls/vertical_layout.h"
#include "toolkit/core/container.h"
#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

// Default-constructs T on the heap, and the raw pointer goes straight back to the caller of
// CreateBuiltinControl.
template <typename T>
CControlUI* Make() {
  return new T();
}

// Built once, on first use, as a function-local static. Keys are lowercase tags. Some tags share a
// type: "listheaderitem" makes a plain label, and both "listlabelelement" and "listelement" make
// CListLabelElementUI.
const std::map<std::string, CControlUI* (*)()>& BuiltinTable() {
  static const std::map<std::string, CControlUI* (*)()> table = {
      {"control", &Make<CControlUI>},
      {"container", &Make<CContainerUI>},
      {"verticallayout", &Make<CVerticalLayoutUI>},
      {"horizontallayout", &Make<CHorizontalLayoutUI>},
      {"tablayout", &Make<CTabLayoutUI>},
      {"childlayout", &Make<CChildLayoutUI>},
      {"label", &Make<CLabelUI>},
      {"text", &Make<CTextUI>},
      {"button", &Make<CButtonUI>},
      {"option", &Make<COptionUI>},
      {"checkbox", &Make<CCheckBoxUI>},
      {"edit", &Make<CEditUI>},
      {"richedit", &Make<CRichEditUI>},
      {"combo", &Make<CComboUI>},
      {"list", &Make<CListUI>},
      {"listheader", &Make<CListHeaderUI>},
      {"listheaderitem", &Make<CLabelUI>},
      {"listlabelelement", &Make<CListLabelElementUI>},
      {"listelement", &Make<CListLabelElementUI>},
      {"listcontainerelement", &Make<CListContainerElementUI>},
      {"slider", &Make<CSliderUI>},
      {"progress", &Make<CProgressUI>},
      {"colorpalette", &Make<CColorPaletteUI>},
      {"menu", &Make<CMenuUI>},
      {"menuelement", &Make<CMenuElementUI>},
  };
  return table;
}

}  // namespace

CControlUI* CreateBuiltinControl(const std::string& tag) {
  const auto& table = BuiltinTable();
  // The tag is lowered before lookup, so "VerticalLayout" matches. An unknown tag returns null,
  // and each match creates a new control.
  auto it = table.find(ToLowerAscii(tag));
  return it == table.end() ? nullptr : it->second();
}

}  // namespace velmora::toolkit
