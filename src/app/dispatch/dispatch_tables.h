// The dispatch tables: for each event, which control names route to which operation, in the
// order they are tried.
#pragma once

#include <span>

#include "app/dispatch/route_call.h"

namespace velmora::app {

// "click": step 1 (fixed names and title buttons), step 2 (indexed names), step 3 (names,
// first match wins).
std::span<const ClickIdentityRow> ClickIdentityRows();
std::span<const IndexedRow> ClickIndexedRows();
std::span<const NamedRow> ClickNamedRows();

// "itemselect": the combo table, then the key assignment combos that apply at once.
std::span<const NamedRow> ComboRows();
std::span<const NamedRow> ApplyingComboRows();

// "selectchanged": indexed names, then names.
std::span<const IndexedRow> OptionIndexedRows();
std::span<const NamedRow> OptionNamedRows();

// "valuechanged": indexed names, then names; "movevaluechanged": indexed names only.
std::span<const IndexedRow> SliderIndexedRows();
std::span<const NamedRow> SliderNamedRows();
std::span<const IndexedRow> SliderDragRows();

// "killfocus": indexed names, then names, then the key assignment edits that apply at once.
std::span<const IndexedRow> EditIndexedRows();
std::span<const NamedRow> EditNamedRows();
std::span<const NamedRow> ApplyingEditRows();

// "colorchanged" and "click_select_end".
std::span<const NamedRow> PaletteRows();
std::span<const NamedRow> RubberBandRows();

// The message-map handlers: "itemactivate" and "setfocus".
std::span<const NamedRow> ItemActivateRows();
std::span<const NamedRow> SetFocusRows();

}  // namespace velmora::app
