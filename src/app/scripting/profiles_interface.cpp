// io.github.velmora.Q7Pro.Profiles: a device's profiles as its page's profile panel shows them,
// listed, switched, added, copied, renamed, deleted, reset, imported and exported by name
// through the panel's own operations, so the rules and what the page shows are the same.
#include <string>

#include "app/main_window.h"
#include "app/profile/profile_handlers.h"
#include "app/scripting/api_feature.h"
#include "devices/usb_device.h"
#include "panels/profile/device_profile_ui.h"
#include "profiles/profile_store.h"

namespace velmora::app {
namespace {

using platform::BusProperties;
using platform::BusReply;
using profiles::ProfileChange;

// Marks a fault in the caller's arguments, as opposed to kDeviceUnreachableError.
BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

// Builds a reply whose single value is the text.
BusReply Text(std::string text) { return {.values = {std::move(text)}}; }

// Every device whose page has a profile panel.
bool HasProfiles(const devices::COrvaneUSBDevice& device) {
  // Serves as the feature's appliesTo test: the device's profile panel must be a CDeviceProfileUI.
  return dynamic_cast<const panels::CDeviceProfileUI*>(device.GetProfilePanel()) != nullptr;
}

BusProperties ProfilesProperties(devices::COrvaneUSBDevice& device) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(device);
  // Reports 0 profiles when the device has no panel.
  return {{"ProfileCount", static_cast<uint32_t>(panel != nullptr ? panel->GetProfileCount() : 0)}};
}

// String argument n; nullopt when missing.
std::optional<std::string> StringArgument(const platform::BusCall& call, size_t n) {
  // An argument of any type other than string is treated the same as a missing one.
  const auto* text = call.args.size() > n ? std::get_if<std::string>(&call.args[n]) : nullptr;
  return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

// An absolute path argument: the program's working folder is not the caller's.
std::optional<std::string> PathArgument(const platform::BusCall& call, size_t n) {
  std::optional<std::string> path = StringArgument(call, n);
  // For example, "out.json" and "" give nullopt, while "/tmp/out.json" is kept.
  if (!path || path->empty() || path->front() != '/') return std::nullopt;
  return path;
}

// Holds either index -1 with error set, or a valid index with an empty error. Callers test only
// the index.
struct Named {
  int index = -1;
  BusReply error;
};

// The profile named by argument n.
Named FindNamed(const ApiCall& api, panels::CDeviceProfileUI& panel, size_t n) {
  const std::optional<std::string> name = StringArgument(api.call, n);
  if (!name) return {-1, Invalid("name: the profile's name")};
  // Find returns a negative index when no stored profile has the name.
  const int index = panel.Store()->Find(*name);
  if (index < 0) return {-1, Invalid("no profile named \"" + *name + "\"")};
  return {index, {}};
}

std::string NameAt(panels::CDeviceProfileUI& panel, int index) {
  // Reloads the list from the store, so it sees profiles that were just added. An out-of-range
  // index gives "".
  const profiles::ProfileList list = panel.Store()->Load();
  return index >= 0 && static_cast<size_t>(index) < list.entries.size()
             ? list.entries[static_cast<size_t>(index)].name
             : std::string();
}

// Used for the store and panel results that this interface does not tell apart.
BusReply NotWritten() { return Invalid("the profile could not be saved; nothing was changed"); }

// upload is -1 when the macros could not be built, and a positive count of the actions over the
// device's memory. 0 means success.
BusReply UploadReply(int upload) {
  if (upload == -1) return BusReply::Error(kDeviceUnreachableError, "the macros could not be made");
  if (upload > 0)
    return Invalid("the macros of the profile's keys are " + std::to_string(upload) +
                   " actions too many for the device's memory");
  return {};
}

// List() -> s: "*<TAB>name" for the profile the device runs, "<TAB>name" for the others.
BusReply List(devices::COrvaneUSBDevice& device, panels::CDeviceProfileUI& panel) {
  std::string text;
  for (const profiles::ProfileEntry& entry : panel.Store()->Load().entries)
    text += (entry.uuid == device.GetSettingsName() ? "*\t" : "\t") + entry.name + "\n";
  return Text(text);
}

BusReply Switch(const ApiCall& api, ProfileHandlers* handlers, panels::CDeviceProfileUI& panel) {
  const Named named = FindNamed(api, panel, 0);
  // The name is looked up before the handlers check, so a bad name gets an argument error even
  // while the program closes.
  if (named.index < 0) return named.error;
  if (handlers == nullptr)
    return BusReply::Error(kDeviceUnreachableError, "the program is closing");
  const std::optional<int> upload = handlers->SwitchTo(*api.device, named.index);
  // SwitchTo gives nullopt when it cannot use the index.
  if (!upload) return Invalid("no such profile");
  return UploadReply(*upload);
}

BusReply Add(const ApiCall& api, panels::CDeviceProfileUI& panel) {
  // A missing name becomes "", which AddProfile then reports as NameBlank.
  const std::string name = StringArgument(api.call, 0).value_or(std::string());
  const profiles::ProfileOutcome outcome = panel.AddProfile(name);
  switch (outcome.change) {
    case ProfileChange::Done:
      // Replies with the name read back at the new index.
      return Text(NameAt(panel, outcome.index));
    case ProfileChange::NameBlank:
      return Invalid("the name is blank");
    case ProfileChange::NameTaken:
      return Invalid("another profile is named \"" + name + "\"");
    // NotDone means the device already holds kMaxAddedProfiles added profiles.
    case ProfileChange::NotDone:
      return Invalid("the device has " + std::to_string(profiles::kMaxAddedProfiles) +
                     " profiles, the most that can be added");
    case ProfileChange::NotWritten:
      break;
  }
  return NotWritten();
}

BusReply Copy(const ApiCall& api, panels::CDeviceProfileUI& panel) {
  const Named named = FindNamed(api, panel, 0);
  if (named.index < 0) return named.error;
  const profiles::ProfileOutcome outcome = panel.CopyProfileAt(named.index);
  // Every outcome other than Done is reported as a failed save.
  if (outcome.change != ProfileChange::Done) return NotWritten();
  return Text(NameAt(panel, outcome.index));
}

BusReply Rename(const ApiCall& api, panels::CDeviceProfileUI& panel) {
  const Named named = FindNamed(api, panel, 0);
  if (named.index < 0) return named.error;
  // A missing new name becomes "" and is reported as Blank.
  const std::string name = StringArgument(api.call, 1).value_or(std::string());
  // RenameProfileAt returns an int, read here as a RenameResult.
  switch (static_cast<profiles::RenameResult>(panel.RenameProfileAt(named.index, name))) {
    case profiles::RenameResult::Renamed:
      return {};
    case profiles::RenameResult::Blank:
      return Invalid("the new name is blank");
    case profiles::RenameResult::Taken:
      return Invalid("another profile is named \"" + name + "\"");
    case profiles::RenameResult::NotWritten:
      break;
  }
  return NotWritten();
}

BusReply Delete(const ApiCall& api, ProfileHandlers* handlers, panels::CDeviceProfileUI& panel) {
  const Named named = FindNamed(api, panel, 0);
  if (named.index < 0) return named.error;
  // Worked out before the delete, while the index still names the deleted profile's uuid.
  const bool running = panel.GetUUIDAt(named.index) == api.device->GetSettingsName();
  const profiles::ProfileOutcome outcome = panel.DeleteProfileAt(named.index);
  // NotDone means the profile was the only one left.
  if (outcome.change == ProfileChange::NotDone) return Invalid("the last profile stays");
  if (outcome.change != ProfileChange::Done) return NotWritten();
  // The device ran the deleted profile: it runs the one now selected at once.
  if (running && handlers != nullptr) {
    // outcome.index is the profile selected after the delete. When SwitchTo gives no value, the
    // call still replies with success.
    if (const std::optional<int> upload = handlers->SwitchTo(*api.device, outcome.index))
      return UploadReply(*upload);
  }
  return {};
}

BusReply Reset(const ApiCall& api, ProfileHandlers* handlers, panels::CDeviceProfileUI& panel) {
  const Named named = FindNamed(api, panel, 0);
  if (named.index < 0) return named.error;
  if (handlers == nullptr)
    return BusReply::Error(kDeviceUnreachableError, "the program is closing");
  int upload = 0;
  // ResetAndApply reports the macro overflow through upload, its out parameter.
  if (handlers->ResetAndApply(*api.device, named.index, upload) != ProfileChange::Done)
    return NotWritten();
  return UploadReply(upload);
}

BusReply Import(const ApiCall& api, panels::CDeviceProfileUI& panel) {
  const std::optional<std::string> path = PathArgument(api.call, 0);
  if (!path) return Invalid("path: an absolute file path");
  // The panel checks and adds the file; any problem is turned into its description.
  const profiles::ProfileStore::ImportOutcome outcome = panel.ImportProfileFile(*path);
  if (outcome.problem != profiles::ProfileImportProblem::None)
    return Invalid(*path + ": " + std::string(profiles::ProfileImportDescription(outcome.problem)));
  // Replies with the name the imported profile got.
  return Text(NameAt(panel, outcome.index));
}

BusReply Export(const ApiCall& api, panels::CDeviceProfileUI& panel) {
  const Named named = FindNamed(api, panel, 0);
  if (named.index < 0) return named.error;
  // The profile's name is argument 0 and the path is argument 1.
  const std::optional<std::string> path = PathArgument(api.call, 1);
  if (!path) return Invalid("path: an absolute file path");
  if (!panel.ExportProfileAt(named.index, *path))
    return Invalid(*path + ": the profile cannot be written there");
  return {};
}

BusReply ProfilesCall(const ApiCall& api) {
  panels::CDeviceProfileUI* panel = ProfilePanelOf(*api.device);
  // Every method needs the panel and its store.
  if (panel == nullptr || panel->Store() == nullptr)
    return BusReply::Error(kDeviceUnreachableError, "the device's page is not built yet");
  // The handlers come from the window's profile route. They are null without a window, or when the
  // route is not a ProfileHandlers; only Switch, Delete and Reset use them.
  ProfileHandlers* handlers =
      api.window != nullptr ? dynamic_cast<ProfileHandlers*>(api.window->GetPanelRoutes().profiles)
                            : nullptr;
  const std::string& method = api.call.method;
  if (method == "List") return List(*api.device, *panel);
  if (method == "Switch") return Switch(api, handlers, *panel);
  if (method == "Add") return Add(api, *panel);
  if (method == "Copy") return Copy(api, *panel);
  if (method == "Rename") return Rename(api, *panel);
  if (method == "Delete") return Delete(api, handlers, *panel);
  if (method == "Reset") return Reset(api, handlers, *panel);
  if (method == "Import") return Import(api, *panel);
  if (method == "Export") return Export(api, *panel);
  // Any other method name gets an invalid-argument reply.
  return Invalid("no such method: " + method);
}

}  // namespace

// The extern declaration gives the const object external linkage so other files can use it.
extern const ApiFeature kProfilesFeature;
// Takes the interface name from the shared kProfilesInterface constant, and applies only to
// devices that pass HasProfiles.
const ApiFeature kProfilesFeature = {.interface = kProfilesInterface,
                                     .onManager = false,
                                     .properties = &ProfilesProperties,
                                     .managerProperties = nullptr,
                                     .call = &ProfilesCall,
                                     .appliesTo = &HasProfiles};

}  // namespace velmora::app
