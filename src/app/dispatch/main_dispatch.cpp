#include "app/dispatch/main_dispatch.h"

#include <span>
#include <string>
#include <string_view>

#include "app/dispatch/dispatch_tables.h"
#include "devices/indexed_name.h"
#include "platform/debug_output.h"
#include "toolkit/core/control.h"
#include "toolkit/core/notify_pump.h"
#include "toolkit/core/ui_string.h"

namespace velmora::app {
namespace {

// What the rows of one notification are tried with.
class RowRunner {
 public:
  RowRunner(MainWindowActions& window, const PanelRoutes& routes, toolkit::TNotifyUI& msg,
            toolkit::CControlUI& sender)
      : window_(window), routes_(routes), msg_(msg), sender_(sender), name_(sender.GetName()) {}

  const std::string& Name() const { return name_; }

  // The first row whose name matches runs, when the current device meets its need. True when
  // a row matched.
  bool RunNamed(std::span<const NamedRow> rows) {
    for (const NamedRow& row : rows) {
      if (!NameMatches(row.name, row.match, name_)) continue;
      Run(row.need, row.run, 0);
      return true;
    }
    return false;
  }

  // The first row whose prefix is the name's (up to its last underscore) runs with the index.
  bool RunIndexed(std::span<const IndexedRow> rows) {
    const devices::IndexedName split = devices::SplitIndexedName(name_);
    if (!split.found) return false;
    for (const IndexedRow& row : rows) {
      if (!NameMatches(row.prefix, NameMatch::CaseBlind, split.prefix)) continue;
      Run(row.need, row.run, split.index);
      return true;
    }
    return false;
  }

  // Step 1 of a click; true when the matched row ends the click's dispatch.
  bool RunClickIdentity(std::span<const ClickIdentityRow> rows) {
    for (const ClickIdentityRow& row : rows) {
      const bool matches = row.identity.has_value()
                               ? window_.GetTitleButton(*row.identity) == &sender_
                               : NameMatches(row.name, NameMatch::CaseBlind, name_);
      if (!matches) continue;
      Run(DeviceNeed::None, row.run, 0);
      return row.endsDispatch;
    }
    return false;
  }

 private:
  void Run(DeviceNeed need, RouteOperation run, int index) {
    devices::COrvaneUSBDevice* device =
        need == DeviceNeed::None ? nullptr : window_.GetCurrentDevice();
    if (!DeviceMeets(need, device)) return;
    run(RouteCall{.window = window_,
                  .routes = routes_,
                  .msg = msg_,
                  .sender = sender_,
                  .device = device,
                  .index = index});
  }

  MainWindowActions& window_;
  const PanelRoutes& routes_;
  toolkit::TNotifyUI& msg_;
  toolkit::CControlUI& sender_;
  std::string name_;
};

void RouteClick(RowRunner& rows) {
  if (rows.RunClickIdentity(ClickIdentityRows())) return;
  std::ignore = rows.RunIndexed(ClickIndexedRows());  // a name of no series goes on by name
  std::ignore = rows.RunNamed(ClickNamedRows());      // no match: nothing to do
}

void RouteCombo(RowRunner& rows) {
  std::ignore = rows.RunNamed(ComboRows());  // the applying combos are looked up either way
  std::ignore = rows.RunNamed(ApplyingComboRows());
}

void RouteOption(RowRunner& rows) {
  if (!rows.RunIndexed(OptionIndexedRows())) std::ignore = rows.RunNamed(OptionNamedRows());
}

void RouteSlider(RowRunner& rows) {
  if (!rows.RunIndexed(SliderIndexedRows())) std::ignore = rows.RunNamed(SliderNamedRows());
}

void RouteSliderDrag(RowRunner& rows) {
  std::ignore = rows.RunIndexed(SliderDragRows());  // other sliders have no drag handling
}

void RouteEdit(RowRunner& rows) {
  if (!rows.RunIndexed(EditIndexedRows())) std::ignore = rows.RunNamed(EditNamedRows());
  std::ignore = rows.RunNamed(ApplyingEditRows());  // independent of the tables above
}

void RoutePalette(RowRunner& rows) {
  std::ignore = rows.RunNamed(PaletteRows());  // other palettes have no handling
}

void RouteRubberBand(RowRunner& rows) {
  std::ignore = rows.RunNamed(RubberBandRows());  // other pictures have no handling
}

// One row of the event table: the event name (compared exactly), its routing (none: no
// action) and whether the toolkit's default handling follows.
struct EventRow {
  std::string_view event;
  void (*route)(RowRunner&) = nullptr;
  DefaultHandling after = DefaultHandling::Run;
};

const EventRow kEvents[] = {
    {.event = "windowinit"},
    {.event = "windowsize"},
    {.event = "colorchanged", .route = RoutePalette},
    {.event = "click", .route = RouteClick},
    {.event = "msleave"},
    {.event = "msenter"},
    {.event = "selectchanged", .route = RouteOption},
    {.event = "valuechanged", .route = RouteSlider},
    {.event = "movevaluechanged", .route = RouteSliderDrag},
    {.event = "itemselect", .route = RouteCombo},
    {.event = "itemclick"},
    {.event = "textchanged"},
    {.event = "click_wpremove", .after = DefaultHandling::Skip},
    {.event = "click_wpedit", .after = DefaultHandling::Skip},
    {.event = "click_wpadd"},
    {.event = "click_wpselect"},
    {.event = "killfocus", .route = RouteEdit},
    {.event = "click_select_end", .route = RouteRubberBand},
};

}  // namespace

MainDispatch::MainDispatch(MainWindowActions& window, PanelRoutes routes)
    : window_(window), routes_(routes) {}

DefaultHandling MainDispatch::Notify(toolkit::TNotifyUI& msg) {
  const std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
  if (!toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyTimer)) {
    platform::DebugOutput(msg.sType + " " + sender);
  }
  for (const EventRow& row : kEvents) {
    if (row.event != msg.sType) continue;
    if (row.event == toolkit::kNotifyWindowInit) {
      window_.RunWindowInit();
    } else if (row.event == toolkit::kNotifyWindowSize) {
      if (toolkit::EqualsNoCase(sender, "root")) window_.OnRootResized();
    } else if (row.route != nullptr && msg.pSender != nullptr) {
      RowRunner rows(window_, routes_, msg, *msg.pSender);
      row.route(rows);
    }
    return row.after;
  }
  return DefaultHandling::Run;
}

void MainDispatch::OnItemActivate(toolkit::TNotifyUI& msg) {
  if (msg.pSender == nullptr) return;
  RowRunner rows(window_, routes_, msg, *msg.pSender);
  std::ignore = rows.RunNamed(ItemActivateRows());  // other lists have no menu
}

void MainDispatch::OnSetFocus(toolkit::TNotifyUI& msg) {
  if (msg.pSender == nullptr) return;
  RowRunner rows(window_, routes_, msg, *msg.pSender);
  std::ignore = rows.RunNamed(SetFocusRows());  // other controls take focus without a hook
}

void MainDispatch::BindMessageMap(toolkit::CNotifyPump& pump) {
  pump.BindNotify(toolkit::kNotifyItemActivate,
                  [this](toolkit::TNotifyUI& msg) { OnItemActivate(msg); });
  pump.BindNotify(toolkit::kNotifySetFocus, [this](toolkit::TNotifyUI& msg) { OnSetFocus(msg); });
}

}  // namespace velmora::app
