/*
 * Implements the profile panel: it chooses which feature tabs show for a device type, selects
 * tabs, and keeps the profile drop-down in step with a ProfileStore. The store only exists after
 * SetFolders, and it takes deviceType_ as it is then, so SetDeviceType has to come first. Every
 * profile operation goes to the store and then refills the drop-down from the store's Load.
 * ReloadProfileList finds the profile in selectedUuid_ again by its UUID, so the profile the
 * device runs stays selected when others move. Before SetFolders, or without the drop-down, the
 * operations return their empty or failing results.
 */
#include "panels/profile/device_profile_ui.h"

#include <tuple>

#include "platform/debug_output.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/list_element.h"
#include "toolkit/controls/option.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

// Tab numbers 1-8 as bits (bit n-1).
constexpr uint32_t Bit(int n) { return 1u << (n - 1); }
// With eight tabs this is 0xFF.
constexpr uint32_t kAllTabs = (1u << kFeatureTabCount) - 1;
// Tabs 6-8, 0xE0.
constexpr uint32_t kHeadsetTabs = Bit(6) | Bit(7) | Bit(8);
// Tab 7: the headset's voice changer, a mouse's shooting patterns.
constexpr int kShootingTab = 7;
// Tabs 2-5, 0x1E.
constexpr uint32_t kPadHides = Bit(2) | Bit(3) | Bit(4) | Bit(5);

}  // namespace

// Worked masks: keyboard 0xFF & ~0xE0 & ~0x10 = 0x0F (tabs 1-4); mouse 0x1F | 0x40 = 0x5F (tabs
// 1-5 and 7); the pads 0x1F & ~0x1E = 0x01 (tab 1 only); type 5 0x1F & ~0x16 = 0x09 (tabs 1 and
// 4); headset (0xFF & ~0x1E) | 0xE0 = 0xE1 (tabs 1, 6, 7, 8). Type 6 and any other type give known
// == false.
FeatureTabVisibility FeatureTabsFor(int deviceType) {
  uint32_t shown = 0;
  switch (deviceType) {
    case 1:  // keyboard: no pointer settings
      shown = kAllTabs & ~kHeadsetTabs & ~Bit(5);
      break;
    case 2:  // mouse: every tab it has a page for; tab 7 turns to its shooting patterns
      shown = (kAllTabs & ~kHeadsetTabs) | Bit(kShootingTab);
      break;
    case 3:  // mouse pad and the other pad kind: lighting only
    case 4:
      shown = kAllTabs & ~kHeadsetTabs & ~kPadHides;
      break;
    case 5:  // lighting and settings
      shown = kAllTabs & ~kHeadsetTabs & ~(Bit(2) | Bit(3) | Bit(5));
      break;
    case 7:  // headset: lighting and its three sound pages
      shown = (kAllTabs & ~kPadHides) | kHeadsetTabs;
      break;
    default:
      return {};
  }
  FeatureTabVisibility visibility{.known = true};
  for (int n = 1; n <= kFeatureTabCount; ++n) visibility.shown[n - 1] = (shown & Bit(n)) != 0;
  return visibility;
}

void* CDeviceProfileUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kDeviceProfileClass)) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

// The names are looked up only on the first call with a valid n, and a missing tab stays null from
// then on, even if the control appears later.
toolkit::COptionUI* CDeviceProfileUI::Tab(int n) {
  if (n < 1 || n > kFeatureTabCount) return nullptr;
  if (!tabsFound_) {
    for (int k = 0; k < kFeatureTabCount; ++k) {
      toolkit::CControlUI* control = FindSubControl(std::string(kFeatureTabNames[k]));
      tabs_[k] = control != nullptr
                     ? static_cast<toolkit::COptionUI*>(control->GetInterface("Option"))
                     : nullptr;
    }
    tabsFound_ = true;
  }
  return tabs_[n - 1];
}

// deviceType_ is stored even for an unknown type, but then neither visibility nor tab 7's text
// changes.
void CDeviceProfileUI::SetDeviceType(int32_t type) {
  deviceType_ = type;
  const FeatureTabVisibility visibility = FeatureTabsFor(type);
  if (!visibility.known) return;
  for (int n = 1; n <= kFeatureTabCount; ++n) {
    if (toolkit::COptionUI* tab = Tab(n)) tab->SetVisible(visibility.shown[n - 1]);
  }
  // The page a mouse shows for tab 7 is its shooting pattern panel, the headset's its voice
  // changer: the tab is named after what it shows.
  if (toolkit::COptionUI* tab = Tab(kShootingTab)) {
    const char* text = type == 2 ? "%[feature_tab_shooting_text]" : "%[feature_tab_voice_text]";
    tab->SetText(text);
    tab->SetToolTip(text);
  }
}

// Clearing goes through Tab, so this also fills the tab cache that GetSelectedTab reads.
void CDeviceProfileUI::SelectTab(int n) {
  for (int k = 1; k <= kFeatureTabCount; ++k) {
    if (toolkit::COptionUI* tab = Tab(k)) tab->Selected(k == n, false);
  }
}

// Reads tabs_ directly, so it reports 0 until Tab has run once, through SetDeviceType or
// SelectTab.
int CDeviceProfileUI::GetSelectedTab() const {
  for (int k = 0; k < kFeatureTabCount; ++k) {
    if (tabs_[k] != nullptr && tabs_[k]->IsSelected()) return k + 1;
  }
  return 0;
}

// ----- Profiles -----

toolkit::CComboUI* CDeviceProfileUI::Combo() const {
  // FindSubControl is not const, so the const accessor casts the const away to search.
  toolkit::CControlUI* control =
      const_cast<CDeviceProfileUI*>(this)->FindSubControl(kProfileComboName);
  return control != nullptr ? static_cast<toolkit::CComboUI*>(control->GetInterface("Combo"))
                            : nullptr;
}

// emplace replaces any earlier store, along with the device type it was given.
void CDeviceProfileUI::SetFolders(const std::string& dataFolder,
                                  const std::string& defaultDocument) {
  store_.emplace(dataFolder, defaultDocument, deviceType_);
}

// Each item keeps the profile name as both its text and its user data.
void CDeviceProfileUI::FillCombo(const profiles::ProfileList& list) {
  toolkit::CComboUI* combo = Combo();
  if (combo == nullptr) return;
  combo->RemoveAll();
  for (const profiles::ProfileEntry& entry : list.entries) {
    auto* item = new toolkit::CListLabelElementUI();
    item->SetFixedHeight(kProfileItemHeight);
    // A profile name is the user's text, never a language key.
    item->SetResourceText(false);
    item->SetText(entry.name);
    item->SetUserData(entry.name);
    combo->Add(item);
  }
}

// The store's selected index goes through SelectProfile, which ignores it when it is outside the
// drop-down.
void CDeviceProfileUI::LoadProfileList() {
  if (!store_ || Combo() == nullptr) return;
  const profiles::ProfileList list = store_->Load();
  FillCombo(list);
  SelectProfile(list.selected, false);
}

// The index is checked against the drop-down first and then against a fresh Load from disk. When
// the disk list is shorter, the name edit changes but the store selection and selectedUuid_ do
// not. A failed store Select is only logged, and selectedUuid_ still moves to the chosen profile.
void CDeviceProfileUI::SelectProfile(int index, bool notify) {
  toolkit::CComboUI* combo = Combo();
  if (!store_ || combo == nullptr || index < 0 || index >= combo->GetCount()) return;
  // A selection that does not move sends nothing: the switch is asked for explicitly.
  if (notify && combo->GetCurSel() == index) {
    // Re-selecting the current item would not notify through SelectItem, so when notify is asked
    // the notice is sent by hand with the index as both parameters.
    if (toolkit::CPaintManagerUI* manager = combo->GetManager())
      manager->SendNotify(combo, toolkit::kNotifyItemSelect, static_cast<toolkit::UiWParam>(index),
                          index);
  } else {
    std::ignore = combo->SelectItem(index, false, notify);  // the index was checked above
  }
  if (toolkit::CControlUI* item = combo->GetItemAt(index)) SetNameText(item->GetText());
  const profiles::ProfileList list = store_->Load();
  if (static_cast<size_t>(index) >= list.entries.size()) return;
  if (!store_->Select(index))
    platform::DebugOutputF("the selected profile %d cannot be stored in the list", index);
  selectedUuid_ = list.entries[static_cast<size_t>(index)].uuid;
}

// Every selected-profile operation passes this to its *At form, which rejects a negative index, so
// with nothing selected they do nothing.
int CDeviceProfileUI::GetSelectedIndex() const {
  const toolkit::CComboUI* combo = Combo();
  return combo != nullptr ? combo->GetCurSel() : -1;
}

std::string CDeviceProfileUI::GetNameText() const {
  toolkit::CControlUI* edit =
      const_cast<CDeviceProfileUI*>(this)->FindSubControl(kProfileNameEditName);
  return edit != nullptr ? edit->GetText() : std::string();
}

void CDeviceProfileUI::SetNameText(const std::string& name) {
  if (toolkit::CControlUI* edit = FindSubControl(kProfileNameEditName)) edit->SetText(name);
}

void CDeviceProfileUI::ShowMenu(bool shown) {
  if (toolkit::CControlUI* menu = FindSubControl(kProfileMenuName)) menu->SetVisible(shown);
  // The tools take the place of the feature tabs while they are unfolded.
  if (toolkit::CControlUI* tabs = FindSubControl(kProfileTabsName)) tabs->SetVisible(!shown);
}

bool CDeviceProfileUI::IsMenuShown() const {
  toolkit::CControlUI* menu = const_cast<CDeviceProfileUI*>(this)->FindSubControl(kProfileMenuName);
  return menu != nullptr && menu->IsVisible();
}

// Reads the list from disk on every call.
int CDeviceProfileUI::GetProfileCount() const {
  return store_ ? static_cast<int>(store_->Load().entries.size()) : 0;
}

std::string CDeviceProfileUI::GetUUIDAt(int index) const {
  if (!store_ || index < 0) return {};
  const profiles::ProfileList list = store_->Load();
  if (static_cast<size_t>(index) >= list.entries.size()) return {};
  return list.entries[static_cast<size_t>(index)].uuid;
}

// An empty UUID covers both a missing store and an out-of-range index, so store_ is dereferenced
// only when GetUUIDAt found a profile, which needs the store.
std::string CDeviceProfileUI::GetProfilePathAt(int index) const {
  const std::string uuid = GetUUIDAt(index);
  return uuid.empty() ? std::string() : profiles::ProfileDocumentPath(store_->Folder(), uuid);
}

// The reload keeps the running profile selected by its UUID rather than selecting the new profile.
profiles::ProfileOutcome CDeviceProfileUI::AddProfile(std::string_view name) {
  if (!store_ || Combo() == nullptr) return {};
  const profiles::ProfileOutcome outcome = store_->Add(name);
  ReloadProfileList();
  return outcome;
}

profiles::ProfileOutcome CDeviceProfileUI::CopyProfile() {
  return CopyProfileAt(GetSelectedIndex());
}

profiles::ProfileOutcome CDeviceProfileUI::CopyProfileAt(int index) {
  if (!store_ || Combo() == nullptr || index < 0) return {};
  const profiles::ProfileOutcome outcome = store_->Copy(index);
  ReloadProfileList();
  return outcome;
}

profiles::ProfileOutcome CDeviceProfileUI::DeleteProfile() {
  return DeleteProfileAt(GetSelectedIndex());
}

// The UUID is compared before Delete, while index still names the deleted profile. A failed delete
// leaves the drop-down untouched. When the running profile was deleted, its UUID no longer matches
// anything, so ReloadProfileList would fall back without notifying. Instead the store's chosen
// index is selected with notification.
profiles::ProfileOutcome CDeviceProfileUI::DeleteProfileAt(int index) {
  if (!store_ || Combo() == nullptr || index < 0) return {};
  const bool running = GetUUIDAt(index) == selectedUuid_;
  const profiles::ProfileOutcome outcome = store_->Delete(index);
  if (outcome.change != profiles::ProfileChange::Done) return outcome;
  if (!running) {
    ReloadProfileList();
    return outcome;
  }
  FillCombo(store_->Load());
  // The device ran the deleted profile: it switches to the one now selected.
  SelectProfile(outcome.index, true);
  return outcome;
}

int CDeviceProfileUI::RenameProfile(const std::string& name) {
  return RenameProfileAt(GetSelectedIndex(), name);
}

// Only a successful rename refills the drop-down; a taken or blank name leaves it as it was.
int CDeviceProfileUI::RenameProfileAt(int index, const std::string& name) {
  if (!store_ || Combo() == nullptr || index < 0)
    return static_cast<int>(profiles::RenameResult::NotWritten);
  const profiles::RenameResult result = store_->Rename(index, name);
  if (result == profiles::RenameResult::Renamed) ReloadProfileList();
  return static_cast<int>(result);
}

// Without a selected item this reports Unreadable even though no file was read.
profiles::ProfileImportProblem CDeviceProfileUI::ImportProfile(const std::string& path) {
  if (GetSelectedIndex() < 0) return profiles::ProfileImportProblem::Unreadable;
  return ImportProfileFile(path).problem;
}

profiles::ProfileStore::ImportOutcome CDeviceProfileUI::ImportProfileFile(const std::string& path) {
  if (!store_ || Combo() == nullptr) return {profiles::ProfileImportProblem::Unreadable};
  const profiles::ProfileStore::ImportOutcome outcome = store_->Import(path);
  if (outcome.problem == profiles::ProfileImportProblem::None) ReloadProfileList();
  return outcome;
}

bool CDeviceProfileUI::ExportProfile(const std::string& path) const {
  return ExportProfileAt(GetSelectedIndex(), path);
}

// Unlike the other *At operations this does not need the drop-down, only the store and a
// non-negative index.
bool CDeviceProfileUI::ExportProfileAt(int index, const std::string& path) const {
  return store_ && index >= 0 && store_->Export(index, path);
}

profiles::ProfileChange CDeviceProfileUI::ResetProfile() {
  return ResetProfileAt(GetSelectedIndex());
}

// The drop-down is not refilled after a reset.
profiles::ProfileChange CDeviceProfileUI::ResetProfileAt(int index) {
  if (!store_ || index < 0) return profiles::ProfileChange::NotDone;
  return store_->Reset(index);
}

// Falls back to the list's own selected index when selectedUuid_ is not found. If a UUID appeared
// twice, the last match would win. The selection does not notify.
void CDeviceProfileUI::ReloadProfileList() {
  if (!store_ || Combo() == nullptr) return;
  const profiles::ProfileList list = store_->Load();
  FillCombo(list);
  // The profile the device runs stays selected wherever it now is in the list.
  int index = list.selected;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    if (list.entries[i].uuid == selectedUuid_) index = static_cast<int>(i);
  }
  SelectProfile(index, false);
}

// The number is checked against the count on disk, and a number equal to the current drop-down
// selection sends nothing.
void CDeviceProfileUI::DeviceSwitchedProfile(int number) {
  if (number < 0 || number >= GetProfileCount() || number == GetSelectedIndex()) return;
  SelectProfile(number, true);
}

}  // namespace velmora::panels
