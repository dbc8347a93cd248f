/*
 * A macro panel that keeps a name list in step with the macro list document in a data folder,
 * loads and saves each macro's event file through an action list, records live key and mouse
 * events into that list, and edits its rows. Sub-controls are looked up by name on each call, and
 * a missing one makes a method return early. SetDataFolder must come before LoadMacroList, which
 * then fills the name list and macroNames_ together. Selecting and calling LoadSelectedMacro shows
 * a macro, and SaveSelectedMacro writes it back. StartRecording, then the Record*Event calls, then
 * StopRecording form a recording, sharing timeMode_, fixedDelay_, lastEventTime_ and
 * eventRecorded_. Attributes ending in "_style" fill styles_, which styles both name items and
 * action rows.
 */
#include "panels/macro/macro_control_ui.h"

#include <algorithm>
#include <cstdlib>

#include "devices/keys/key_code_table.h"
#include "panels/macro/macro_name_rules.h"
#include "panels/macro/macro_recording.h"
#include "panels/macro/mouse_action_table.h"
#include "platform/clock.h"
#include "profiles/json_access.h"
#include "profiles/macro_list_document.h"
#include "profiles/time_stamp_name.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/option.h"
#include "toolkit/core/host.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

using namespace profiles;

constexpr const char* kNameList = "macro_name_list";
constexpr const char* kActionList = "macro_action_list";
constexpr const char* kRenameEdit = "macro_edit_macroname";
constexpr const char* kNameTab = "macro_name_tab";
constexpr const char* kActionEditTab = "macro_tab_macroaction_edit";
constexpr const char* kDelayEditTab = "macro_tab_macrodelay_edit";
constexpr const char* kStartButton = "macro_btn_starredio";
constexpr const char* kStopButton = "macro_btn_stopredio";
constexpr const char* kTimeCheck = "macro_check_time";
constexpr const char* kFixedTimeEdit = "macro_fixed_time_edit";
// Enabled while a macro is selected.
constexpr const char* kMacroControls[] = {"macro_action_layout", "mouse_move_layout",
                                          "macro_btn_export", "macro_btn_name_sub",
                                          "macro_btn_name_edit"};
// The distance edits of the four move directions (left, right, up, down).
constexpr const char* kMoveEdits[] = {"mouse_x_left_edit", "mouse_x_right_edit", "mouse_y_up_edit",
                                      "mouse_y_down_edit"};
// Height and skin style of every item in the name list.
constexpr int kNameItemHeight = 30;
constexpr const char* kNameItemStyle = "macro_name_item_style";

// The leading digits of text as a number (none: 0), held at limit.
uint64_t LeadingNumber(const std::string& text, uint64_t limit) {
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // Held at the limit at every digit, so a long string cannot overflow. Example with limit
    // 65535: "70000x" goes 7, 70, 700, 7000, then 70000 is held at 65535, and 'x' stops the scan.
    // "" and "-5" give 0.
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), limit);
  }
  return value;
}

// Delays a row holds are decimal strings, the same form SaveSelectedMacro writes.
Json::Value DelayString(uint32_t delay) { return Json::Value(std::to_string(delay)); }

}  // namespace

CMacroControlUI::CMacroControlUI() = default;

CMacroControlUI::~CMacroControlUI() {
  // Kills the scroll timer so it cannot fire into a destroyed control.
  if (GetManager() != nullptr) GetManager()->KillTimer(this, kMacroScrollTimerId);
}

std::string CMacroControlUI::GetClass() const { return kMacroControlClass; }

void* CMacroControlUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kMacroControlClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

void CMacroControlUI::SetAttribute(const std::string& name, const std::string& value) {
  // Names longer than six characters that end in "_style" are kept as row and item styles instead
  // of reaching the base class; a bare "_style" falls through to the base.
  if (name.size() > 6 && name.ends_with("_style")) {
    styles_[name] = value;
    return;
  }
  CHorizontalLayoutUI::SetAttribute(name, value);
}

void CMacroControlUI::DoEvent(toolkit::TEventUI& event) {
  // Killing the timer on its first tick makes the scroll one-shot.
  if (event.Type == toolkit::UiEventType::Timer && event.wParam == kMacroScrollTimerId) {
    if (GetManager() != nullptr) GetManager()->KillTimer(this, kMacroScrollTimerId);
    ScrollToSelection();
    return;
  }
  CHorizontalLayoutUI::DoEvent(event);
}

toolkit::CControlUI* CMacroControlUI::Named(const char* name) const {
  // FindSubControl is not const; the lookup changes nothing.
  return const_cast<CMacroControlUI*>(this)->FindSubControl(name);
}

toolkit::CListUI* CMacroControlUI::NameList() const {
  toolkit::CControlUI* control = Named(kNameList);
  return control != nullptr ? static_cast<toolkit::CListUI*>(control->GetInterface("List"))
                            : nullptr;
}

toolkit::CListUI* CMacroControlUI::ActionList() const {
  toolkit::CControlUI* control = Named(kActionList);
  return control != nullptr ? static_cast<toolkit::CListUI*>(control->GetInterface("List"))
                            : nullptr;
}

// Reads names from the list items rather than from macroNames_; these are the names a new or
// renamed macro is checked against.
std::vector<std::string> CMacroControlUI::ListedNames() const {
  std::vector<std::string> names;
  if (toolkit::CListUI* list = NameList()) {
    for (int i = 0; i < list->GetCount(); ++i) names.push_back(list->GetItemAt(i)->GetText());
  }
  return names;
}

void CMacroControlUI::EnableMacroControls(bool enabled) {
  for (const char* name : kMacroControls) {
    if (toolkit::CControlUI* control = Named(name)) control->SetEnabled(enabled);
  }
}

// ---- the macro list ----

void CMacroControlUI::SetDataFolder(const std::string& folder) { dataFolder_ = folder; }

void CMacroControlUI::LoadMacroList() {
  // Without a data folder nothing is read and the list is left as it was.
  if (dataFolder_.empty()) return;
  toolkit::CListUI* list = NameList();
  // Reading the list again shows it afresh rather than twice.
  macroNames_.clear();
  if (list != nullptr) list->RemoveAll();
  for (const MacroListEntry& entry : ReadMacroList(dataFolder_)) {
    // Without the list control, the names are still collected into macroNames_.
    if (list != nullptr) {
      auto* item = new toolkit::CListLabelElementUI();
      if (const auto style = styles_.find(kNameItemStyle); style != styles_.end())
        item->ApplyAttributeList(style->second);
      item->SetFixedHeight(kNameItemHeight);
      item->SetText(entry.name);
      item->SetUserData(entry.guid);
      list->Add(item);
    }
    macroNames_.push_back(entry.name);
  }
}

void CMacroControlUI::SetMacroNames(const std::vector<std::string>& names) { macroNames_ = names; }

int CMacroControlUI::GetSelectedMacroIndex() const {
  toolkit::CListUI* list = NameList();
  if (list == nullptr || list->GetCount() == 0) return -1;
  const int selected = list->GetCurSel();
  // Gives -1 both when nothing is selected and when the selection is out of range.
  return selected >= 0 && selected < list->GetCount() ? selected : -1;
}

std::string CMacroControlUI::GetSelectedMacroGuid() const {
  const int selected = GetSelectedMacroIndex();
  // Each name item holds its macro's Guid as user data.
  return selected < 0 ? std::string() : NameList()->GetItemAt(selected)->GetUserData();
}

void CMacroControlUI::LoadSelectedMacro() {
  const std::string guid = GetSelectedMacroGuid();
  // Without a selection the action list is cleared, but the macro controls keep their enabled
  // state.
  if (guid.empty()) {
    if (toolkit::CListUI* actions = ActionList()) actions->RemoveAll();
    return;
  }
  EnableMacroControls(true);
  // A Guid that is not a plain file name names no file: the macro shows empty.
  LoadMacroFile(MacroFilePath(dataFolder_, guid));
}

std::string CMacroControlUI::AddMacro(const std::string& name) {
  toolkit::CListUI* list = NameList();
  // A full list gives an empty name and changes nothing; the Guid comes from a time stamp.
  if (list == nullptr || list->GetCount() >= kMaxMacroCount) return {};
  const MacroListEntry entry{name, MakeTimeStampName()};
  // The list on disk first: a macro the document does not hold would not survive a restart.
  if (AppendMacroEntry(dataFolder_, entry) != WriteResult::Ok) return {};
  auto* item = new toolkit::CListLabelElementUI();
  if (const auto style = styles_.find(kNameItemStyle); style != styles_.end())
    item->ApplyAttributeList(style->second);
  item->SetFixedHeight(kNameItemHeight);
  item->SetText(name);
  item->SetUserData(entry.guid);
  list->Add(item);
  macroNames_.push_back(name);
  // The new macro is selected and loaded, so it shows at once.
  list->SelectItem(list->GetCount() - 1, false, true);
  LoadSelectedMacro();
  return name;
}

std::string CMacroControlUI::AddNewMacro() { return AddMacro(NewMacroName(ListedNames())); }

std::string CMacroControlUI::AddMacroNamed(const std::string& path) {
  const std::string base = MacroNameOfPath(path);
  const std::vector<std::string> names = ListedNames();
  // Uses the base name of the imported path made unique among listed names, or a fresh name when
  // the path gives none.
  return AddMacro(base.empty() ? NewMacroName(names) : ImportedMacroName(names, base));
}

MacroRenameResult CMacroControlUI::RenameSelectedMacro() {
  const int selected = GetSelectedMacroIndex();
  // No selection returns a default result.
  if (selected < 0) return {};
  toolkit::CControlUI* edit = Named(kRenameEdit);
  const std::string name = edit != nullptr ? edit->GetText() : std::string();
  if (IsBlankName(name)) return {kRenameNameEmpty, -1};
  // The comparison ignores case and includes the macro's own current name, so renaming to the same
  // name changes nothing and returns an empty name with the index.
  if (HasNameNoCase(ListedNames(), name)) return {std::string(), selected};
  if (RenameMacroEntry(dataFolder_, selected, name) != WriteResult::Ok)
    return {std::string(), selected};
  // Reached only after a successful write, so the list, macroNames_ and the document agree; the
  // edit is non-null here because an empty name has already returned.
  NameList()->GetItemAt(selected)->SetText(name);
  if (static_cast<size_t>(selected) < macroNames_.size()) macroNames_[selected] = name;
  edit->SetText(std::string());
  return {name, selected};
}

int CMacroControlUI::DeleteSelectedMacro() {
  const int selected = GetSelectedMacroIndex();
  if (selected < 0) return -1;
  toolkit::CListUI* list = NameList();
  // The file is deleted by the Guid read from the item before the item is removed.
  DeleteMacroFile(dataFolder_, list->GetItemAt(selected)->GetUserData());
  list->RemoveAt(selected);
  if (static_cast<size_t>(selected) < macroNames_.size())
    macroNames_.erase(macroNames_.begin() + selected);
  if (toolkit::CListUI* actions = ActionList()) actions->RemoveAll();
  (void)RemoveMacroEntry(dataFolder_, selected);
  // Selects and loads the first remaining macro, or disables the macro controls when none remain;
  // the returned value is the deleted index.
  if (list->GetCount() > 0) {
    list->SelectItem(0, false, true);
    LoadSelectedMacro();
  } else {
    EnableMacroControls(false);
  }
  return selected;
}

// ---- one macro's file ----

int CMacroControlUI::LoadMacroFile(const std::string& path) {
  toolkit::CListUI* actions = ActionList();
  // Returns 1 on every path; callers cannot tell a missing list or file from success by this
  // value.
  if (actions == nullptr) return 1;
  actions->RemoveAll();
  // An empty path reads nothing, so the action list stays empty.
  const Json::Value document = path.empty() ? Json::Value() : ReadJsonFile(path);
  const Json::Value* events = FindArray(document, "Events");
  if (events == nullptr) return 1;
  for (const Json::Value& event : *events) {
    // Array elements that are not objects still get a row, built from an empty object.
    actions->Add(
        BuildMacroActionRow(event.isObject() ? event : Json::Value(Json::objectValue), styles_));
  }
  return 1;
}

bool CMacroControlUI::SaveSelectedMacro() {
  const int selected = GetSelectedMacroIndex();
  const std::string guid = GetSelectedMacroGuid();
  toolkit::CListUI* actions = ActionList();
  if (guid.empty() || actions == nullptr) return false;
  Json::Value events(Json::arrayValue);
  // Each row's delay comes from its edit: an empty edit becomes "0", and leading digits are held
  // at kMaxMacroDelay and written back, so "0123" shows "123" and "99999" shows "65535". The user
  // data is refreshed to match.
  for (int i = 0; i < actions->GetCount(); ++i) {
    toolkit::CControlUI* row = actions->GetItemAt(i);
    toolkit::CControlUI* edit = RowDelayEdit(*row);
    if (edit != nullptr && edit->GetText().empty()) edit->SetText("0");
    const uint64_t delay =
        edit != nullptr ? LeadingNumber(edit->GetText(), kMaxMacroDelay) : uint64_t{0};
    Json::Value event = RowEvent(*row);
    // Saving stops at the first row whose user data is not JSON; rows after it are not written.
    if (event.isNull()) break;
    event["Delay"] = std::to_string(delay);
    if (edit != nullptr) edit->SetText(std::to_string(delay));
    row->SetUserData(StyledJsonText(event));
    events.append(event);
  }
  // A non-empty Guid means the selection is valid, so the item exists.
  const std::string name = NameList()->GetItemAt(selected)->GetText();
  return WriteMacroFile(dataFolder_, guid, name, events) == WriteResult::Ok;
}

bool CMacroControlUI::ExportMacro(const std::string& path) {
  const std::string guid = GetSelectedMacroGuid();
  return !guid.empty() && ExportMacroFile(dataFolder_, guid, path);
}

MacroImportResult CMacroControlUI::ImportMacro(const std::string& path) {
  if (path.empty()) return {};
  // A file from elsewhere is checked before the list changes.
  Json::Value document;
  // The file is checked first, and then the list capacity, before anything is added.
  if (const MacroFileProblem problem = ReadCheckedMacroFile(path, document);
      problem != MacroFileProblem::None)
    return {std::string(), problem};
  toolkit::CListUI* list = NameList();
  if (list == nullptr || list->GetCount() >= kMaxMacroCount)
    return {std::string(), MacroFileProblem::ListFull};
  const int previous = GetSelectedMacroIndex();
  const std::string name = AddMacroNamed(path);
  if (name.empty()) return {std::string(), MacroFileProblem::NotWritten};
  // AddMacroNamed selected the new entry, so the import copies into its Guid.
  const MacroFileProblem problem = ImportMacroFile(path, dataFolder_, GetSelectedMacroGuid());
  if (problem != MacroFileProblem::None) {
    // The file changed or could not be copied: the new entry goes again.
    DeleteSelectedMacro();
    // The new entry was at the end, so earlier indices are unchanged after its removal and
    // previous still names the same macro.
    if (previous >= 0 && previous < list->GetCount()) {
      list->SelectItem(previous, false, true);
      LoadSelectedMacro();
    }
    return {std::string(), problem};
  }
  LoadSelectedMacro();
  return {name, MacroFileProblem::None};
}

// ---- recording ----

bool CMacroControlUI::IsRecordTimeChecked() const {
  toolkit::CControlUI* control = Named(kTimeCheck);
  auto* check = control != nullptr
                    ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                    : nullptr;
  return check != nullptr && check->IsSelected();
}

void CMacroControlUI::CommitFixedDelay() {
  toolkit::CControlUI* edit = Named(kFixedTimeEdit);
  if (edit == nullptr) return;
  // The value is read up to UINT32_MAX and then held at kMaxMacroDelay when stored.
  const uint64_t value = LeadingNumber(edit->GetText(), UINT32_MAX);
  const std::string text = edit->GetText();
  const bool plain = !text.empty() && text == std::to_string(value);
  // Returns only when the value is unchanged and the edit already shows plain digits; "00250" is
  // rewritten to "250", and "80000" is stored and shown as "65535".
  if (value == fixedDelay_ && plain) return;
  fixedDelay_ = static_cast<uint32_t>(std::min<uint64_t>(value, kMaxMacroDelay));
  edit->SetText(std::to_string(fixedDelay_));
  if (auto* field = static_cast<toolkit::CEditUI*>(edit->GetInterface("Edit"))) {
    // The caret goes to the end; its position counts UTF-8 characters, not bytes.
    const int end = static_cast<int>(toolkit::Utf8Length(field->GetText()));
    field->SetSel(end, end);
  }
}

// While recording, the name tab and the action list ignore the mouse, including their children,
// the two edit tabs are disabled, and only the stop button shows; true restores all of it.
void CMacroControlUI::SetEditingEnabled(bool enabled) {
  for (const char* name : {kNameTab, kActionList}) {
    if (toolkit::CControlUI* control = Named(name)) {
      control->SetMouseEnabled(enabled);
      if (auto* container = static_cast<toolkit::CContainerUI*>(control->GetInterface("Container")))
        container->SetMouseChildEnabled(enabled);
    }
  }
  for (const char* name : {kActionEditTab, kDelayEditTab}) {
    if (toolkit::CControlUI* control = Named(name)) control->SetEnabled(enabled);
  }
  if (toolkit::CControlUI* start = Named(kStartButton)) start->SetVisible(enabled);
  if (toolkit::CControlUI* stop = Named(kStopButton)) stop->SetVisible(!enabled);
}

void CMacroControlUI::StartRecording(RecordTimeMode mode) {
  timeMode_ = mode;
  // The start time is the baseline for the gap before the first recorded event.
  lastEventTime_ = static_cast<uint32_t>(platform::TickCountMs());
  // The fixed delay is committed before any row is recorded, so rows use the edit's current value.
  if (mode == RecordTimeMode::FixedTime) CommitFixedDelay();
  SetEditingEnabled(false);
  recording_ = true;
}

void CMacroControlUI::StopRecording() {
  SetEditingEnabled(true);
  recording_ = false;
}

void CMacroControlUI::SetRowDelay(int row, uint32_t delay) {
  toolkit::CListUI* actions = ActionList();
  toolkit::CControlUI* item = actions != nullptr ? actions->GetItemAt(row) : nullptr;
  if (item == nullptr) return;
  Json::Value event = RowEvent(*item);
  if (!event.isObject()) return;
  event["Delay"] = std::to_string(delay);
  // The user data and the edit are both updated so they agree.
  item->SetUserData(StyledJsonText(event));
  if (toolkit::CControlUI* edit = RowDelayEdit(*item)) edit->SetText(std::to_string(delay));
}

void CMacroControlUI::PlaceRecordedRow(RecordPlacement placement, const Json::Value& recorded) {
  toolkit::CListUI* actions = ActionList();
  if (actions == nullptr) return;
  if (placement == RecordPlacement::ReplaceKey) {
    ReplaceSelectedKey(recorded);
    return;
  }
  // By default the event is appended: previous is the row before the new one, and the new row is
  // selected. Example: with three rows and row 1 selected, InsertAfter puts the event at 2 and
  // selects it, while InsertBefore puts it at 1 and selects 2, the row that was selected.
  const int count = actions->GetCount();
  const int selected = actions->GetCurSel();
  // When the list is full (kMaxMacroEvents), the event is dropped; both insert placements also
  // need a selection.
  if (count >= kMaxMacroEvents) return;
  int at = count;
  int previous = count - 1;
  int select = count;
  switch (placement) {
    case RecordPlacement::Append:
      break;
    case RecordPlacement::InsertBefore:
      if (selected < 0) return;
      at = selected;
      previous = selected - 1;
      select = selected + 1;
      break;
    case RecordPlacement::InsertAfter:
      if (selected < 0) return;
      at = selected + 1;
      previous = selected;
      select = selected + 1;
      break;
    case RecordPlacement::ReplaceKey:
      // ReplaceKey has already returned above; this case only keeps the switch complete.
      return;
  }
  // The gap since the last event, or the fixed delay, as RecordedDelay gives it for the time mode;
  // it goes to the row before the new one, not to the new row.
  const uint32_t delay = RecordedDelay(timeMode_, fixedDelay_, lastEventTime_,
                                       static_cast<uint32_t>(platform::TickCountMs()));
  Json::Value event = recorded;
  // The first action of a list waits for nothing recorded yet: an integer 0 until saved.
  if (at == 0)
    event["Delay"] = 0;
  else
    event["Delay"] =
        timeMode_ == RecordTimeMode::FixedTime ? DelayString(fixedDelay_) : Json::Value("0");
  actions->AddAt(BuildMacroActionRow(event, styles_), at);
  // Without an earlier recorded event there is no gap to give the previous row.
  if (eventRecorded_ && previous >= 0) SetRowDelay(previous, delay);
  eventRecorded_ = true;
  actions->SelectItem(select, false, false);
  ScheduleScroll();
}

void CMacroControlUI::ReplaceSelectedKey(const Json::Value& recorded) {
  toolkit::CListUI* actions = ActionList();
  // Called only after PlaceRecordedRow has checked the list.
  toolkit::CControlUI* row = actions->GetItemAt(actions->GetCurSel());
  if (row == nullptr) return;
  Json::Value event = RowEvent(*row);
  if (!event.isObject()) return;
  // Keeps the row's Action and Delay and takes only the key from the recording.
  event["Button"] = recorded["Button"];
  event["Type"] = recorded["Type"];
  SetRowEvent(*row, event, styles_);
}

void CMacroControlUI::RecordKeyEvent(RecordPlacement placement, uint32_t message,
                                     const platform::LowLevelKeyRecord& record) {
  // Key down and system key down count as down; every other message counts as up.
  const bool down =
      message == platform::kKeyMessageDown || message == platform::kKeyMessageSystemDown;
  const bool extended = (record.flags & platform::kKeyRecordExtended) != 0;
  if (!PassKeyRepeatFilter(placement, down, record.scanCode, extended)) return;
  const std::optional<size_t> found = devices::FindCaptureRow(record.scanCode, extended);
  if (!found) return;
  const devices::KeyCodeRow& key = devices::KeyCodeRows()[*found];
  // Modifier rows have code1 set, as KeyTextOf expects: they are recorded as modifiers with code1,
  // and other keys as plain keys with code2.
  const bool modifier = key.code1 != 0;
  PlaceRecordedRow(placement,
                   MakeMacroEvent(down, modifier ? key.code1 : key.code2,
                                  modifier ? kMacroTypeModifier : kMacroTypeKey, Json::Value("0")));
}

bool CMacroControlUI::InsideStopButton(int32_t screenX, int32_t screenY) const {
  toolkit::CControlUI* stop = Named(kStopButton);
  if (stop == nullptr || GetManager() == nullptr || GetManager()->GetHostWindow() == nullptr)
    return false;
  const toolkit::HostRect window = GetManager()->GetHostWindow()->Bounds();
  const toolkit::UiRect rect = stop->GetPos();
  // Screen coordinates are shifted by the host window's origin and then tested against the button
  // rectangle, including left and top and excluding right and bottom.
  const int32_t x = screenX - window.left;
  const int32_t y = screenY - window.top;
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

void CMacroControlUI::RecordMouseEvent(RecordPlacement placement, uint32_t message,
                                       const platform::LowLevelMouseRecord& record) {
  std::optional<size_t> found;
  if (message == platform::kMouseMessageExtraDown || message == platform::kMouseMessageExtraUp) {
    // For extra buttons the high word of mouseData is 1 or 2; 2 picks the second button, and any
    // other value is ignored.
    const uint32_t extra = record.mouseData >> 16;
    if (extra != 1 && extra != 2) return;
    found = FindMouseButtonRow(message, extra == 2);
  } else {
    found = FindMouseButtonRow(message, false);
  }
  if (!found) return;
  if (!PassMouseRepeatFilter(placement, message)) return;
  // The click that stops the recording is not part of it.
  if ((message == platform::kMouseMessageLeftDown || message == platform::kMouseMessageLeftUp) &&
      InsideStopButton(record.x, record.y))
    return;
  const MouseActionRow& row = MouseActionRows()[*found];
  // The down flag is the action byte's kActionDownBit, and the type is the byte without it.
  PlaceRecordedRow(placement, MakeMacroEvent((row.actionByte & kActionDownBit) != 0, row.buttonBit,
                                             row.actionByte & ~kActionDownBit, Json::Value("0")));
}

// ---- editing rows ----

void CMacroControlUI::InsertMouseAction(uint32_t message, int variant) {
  toolkit::CListUI* actions = ActionList();
  if (actions == nullptr) return;
  std::optional<size_t> found;
  int button = 0;
  if (message == kMouseMoveMessage) {
    // Variants 0-3 are left, right, up and down, in the order of kMoveEdits and the move rows
    // after kFirstMoveRow.
    if (variant < 0 || variant > 3) return;
    found = kFirstMoveRow + static_cast<size_t>(variant);
    toolkit::CControlUI* edit = Named(kMoveEdits[variant]);
    // The device takes one byte of distance: the low eight bits of what was typed.
    button = static_cast<int>(
        LeadingNumber(edit != nullptr ? edit->GetText() : std::string(), UINT32_MAX) & 0xFF);
  } else {
    found = FindMouseButtonRow(message, variant == 0);
    if (found) button = MouseActionRows()[*found].buttonBit;
  }
  if (!found) return;
  const MouseActionRow& row = MouseActionRows()[*found];
  const Json::Value event =
      MakeMacroEvent((row.actionByte & kActionDownBit) != 0, button,
                     row.actionByte & ~kActionDownBit, DelayString(fixedDelay_));
  // The row goes after the selection; with nothing selected in a non-empty list it goes at 1, and
  // in an empty list at 0. It takes the fixed delay.
  const int selected = std::max(actions->GetCurSel(), 0);
  actions->SelectItem(-1, false, false);
  const int at = actions->GetCount() > 0 ? selected + 1 : 0;
  actions->AddAt(BuildMacroActionRow(event, styles_), at);
  actions->SelectItem(at, false, false);
  ScrollToSelection();
}

void CMacroControlUI::MoveSelectedRow(int to) {
  toolkit::CListUI* actions = ActionList();
  const int from = actions->GetCurSel();
  toolkit::CControlUI* row = actions->GetItemAt(from);
  if (row == nullptr) return;
  // The row is rebuilt at the new place rather than moved; a row whose user data is not JSON does
  // not move.
  Json::Value event = RowEvent(*row);
  if (!event.isObject()) return;
  // The row keeps the delay its edit shows.
  if (toolkit::CControlUI* edit = RowDelayEdit(*row); edit != nullptr && !edit->GetText().empty())
    event["Delay"] = std::to_string(LeadingNumber(edit->GetText(), kMaxMacroDelay));
  actions->RemoveAt(from);
  actions->AddAt(BuildMacroActionRow(event, styles_), to);
  actions->SelectItem(to, false, false);
}

void CMacroControlUI::MoveActionUp() {
  toolkit::CListUI* actions = ActionList();
  if (actions == nullptr || actions->GetCurSel() <= 0) return;
  MoveSelectedRow(actions->GetCurSel() - 1);
  ScrollToSelection();
}

void CMacroControlUI::MoveActionDown() {
  toolkit::CListUI* actions = ActionList();
  if (actions == nullptr) return;
  const int selected = actions->GetCurSel();
  // The last row and no selection cannot move down.
  if (selected < 0 || selected >= actions->GetCount() - 1) return;
  MoveSelectedRow(selected + 1);
  ScrollToSelection();
}

void CMacroControlUI::MoveActionToTop() {
  toolkit::CListUI* actions = ActionList();
  if (actions == nullptr || actions->GetCurSel() <= 0) return;
  MoveSelectedRow(0);
  ScrollToSelection();
}

void CMacroControlUI::MoveActionToBottom() {
  toolkit::CListUI* actions = ActionList();
  if (actions == nullptr) return;
  const int selected = actions->GetCurSel();
  if (selected < 0 || selected >= actions->GetCount() - 1) return;
  MoveSelectedRow(actions->GetCount() - 1);
  ScrollToSelection();
}

void CMacroControlUI::DeleteAction() {
  toolkit::CListUI* actions = ActionList();
  // Removes only the selected row, if there is one.
  if (actions == nullptr || actions->GetCurSel() < 0) return;
  actions->RemoveAt(actions->GetCurSel());
}

void CMacroControlUI::DeleteAllActions() {
  if (toolkit::CListUI* actions = ActionList()) actions->RemoveAll();
}

void CMacroControlUI::ScheduleScroll() {
  // The timer calls ScrollToSelection once from DoEvent; without a manager, or when the timer
  // cannot be set, it scrolls at once.
  if (GetManager() == nullptr ||
      !GetManager()->SetTimer(this, kMacroScrollTimerId, kMacroScrollDelayMs))
    ScrollToSelection();
}

void CMacroControlUI::ScrollToSelection() {
  toolkit::CListUI* actions = ActionList();
  if (actions == nullptr) return;
  // Scrolls only when the selection names a row.
  if (toolkit::CControlUI* row = actions->GetItemAt(actions->GetCurSel()))
    actions->EnsureVisible(row);
}

}  // namespace velmora::panels
