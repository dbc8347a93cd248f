// io.github.velmora.Q7Pro.Macros: a keyboard's or mouse's macros, through its page's macro
// editor: listed, shown action by action, deleted (keys that play the macro move off it as
// with the editor's delete button), imported from and exported to macro files with the
// editor's checks, recorded from live input into a new macro, and written to the device with
// the key map (the key assignment panel's save-keys flow).
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "app/key_assign/key_assign_handlers.h"
#include "app/macros/macro_handlers.h"
#include "app/main_window.h"
#include "app/scripting/api_feature.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "platform/input_capture/input_capture.h"
#include "profiles/macro_file.h"
#include "profiles/macro_list_document.h"
#include "toolkit/core/host.h"

namespace velmora::app {
namespace {

using panels::CMacroControlUI;
using platform::BusProperties;
using platform::BusReply;

constexpr char kBusyError[] = "io.github.velmora.Q7Pro.Error.Busy";
constexpr char kNotAvailableError[] = "io.github.velmora.Q7Pro.Error.NotAvailable";
// The longest recording the API starts: ten minutes.
constexpr uint32_t kMaxRecordingMs = 600000;

bool HasMacros(const devices::COrvaneUSBDevice& device) {
  return dynamic_cast<const devices::COrvaneKeyboardDevice*>(&device) != nullptr ||
         dynamic_cast<const devices::COrvaneMouseDevice*>(&device) != nullptr;
}

BusProperties MacrosProperties(devices::COrvaneUSBDevice& device) {
  return {{"MacroCount", static_cast<uint32_t>(device.MacroCount())},
          {"MaxMacros", static_cast<uint32_t>(profiles::kMaxMacroCount)},
          {"MaxActions", static_cast<uint32_t>(profiles::kMaxMacroEvents)}};
}

BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

BusReply Text(std::string text) { return {.values = {std::move(text)}}; }

const std::string* TextArgument(const platform::BusCall& call, size_t at) {
  return call.args.size() > at ? std::get_if<std::string>(&call.args[at]) : nullptr;
}

// A path argument; only absolute paths, as the program's working folder is not the caller's.
std::optional<std::string> PathArgument(const platform::BusCall& call, size_t at) {
  const std::string* path = TextArgument(call, at);
  if (path == nullptr || path->empty() || path->front() != '/') return std::nullopt;
  return *path;
}

// Macro names are told apart without regard to case, as the editor does.
bool SameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The macro a name (compared without case) or a list number names; -1 for none.
int FindMacro(const std::vector<profiles::MacroListEntry>& entries, const std::string& wanted) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (SameName(entries[i].name, wanted)) return static_cast<int>(i);
  if (!wanted.empty() && wanted.size() < 4 && std::all_of(wanted.begin(), wanted.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      })) {
    const int n = std::stoi(wanted);
    if (n < static_cast<int>(entries.size())) return n;
  }
  return -1;
}

// The macro argument 0 names, or an error reply.
std::variant<int, BusReply> MacroArgument(const ApiCall& api) {
  const std::string* wanted = TextArgument(api.call, 0);
  if (wanted == nullptr) return Invalid("macro: a name or a list number");
  const int index = FindMacro(profiles::ReadMacroList(api.device->UserDataFolder()), *wanted);
  if (index < 0) return Invalid("no macro " + *wanted + " (see macro list)");
  return index;
}

CMacroControlUI* EditorOf(const ApiCall& api) { return MacroPanelOf(*api.device); }

// Why a new macro cannot be called name; empty when it can.
std::string NameProblem(const CMacroControlUI& panel, const std::string& name) {
  if (name.find_first_not_of(" \t") == std::string::npos) return "name: not empty";
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }))
    return "name: no tabs, line breaks or other control characters";
  const std::vector<std::string> names = panel.GetMacroNames();
  if (std::any_of(names.begin(), names.end(),
                  [&](const std::string& taken) { return SameName(taken, name); }))
    return "a macro named " + name + " exists already";
  return {};
}

// Gives the editor's selected macro the name, as its rename button with the name typed.
bool RenameSelected(devices::COrvaneUSBDevice& device, CMacroControlUI& panel,
                    const std::string& name) {
  if (toolkit::CControlUI* edit = panel.FindSubControl("macro_edit_macroname")) edit->SetText(name);
  const panels::MacroRenameResult renamed = panel.RenameSelectedMacro();
  device.LoadMacroConfig();
  return renamed.name == name;
}

BusReply NoEditor() {
  return BusReply::Error(kDeviceUnreachableError, "the device's page has no macro editor");
}

// A name as one field of a line: tabs and line breaks (which a macro list from elsewhere may
// hold) become spaces.
std::string Field(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

// List() -> s: "N<TAB>name<TAB>actions" per macro, in list order.
BusReply List(const ApiCall& api) {
  const std::string folder = api.device->UserDataFolder();
  std::string text;
  const auto entries = profiles::ReadMacroList(folder);
  for (size_t i = 0; i < entries.size(); ++i) {
    const Json::Value file = profiles::ReadMacroFile(folder, entries[i].guid);
    const Json::Value& events = file.isObject() ? file["Events"] : Json::Value::nullSingleton();
    text += std::to_string(i) + "\t" + Field(entries[i].name) + "\t" +
            std::to_string(events.isArray() ? events.size() : 0) + "\n";
  }
  return Text(text);
}

// A hand-edited number beyond int64 shows as 0 instead of making JsonCpp throw.
int64_t IntegerOrZero(const Json::Value& value) { return value.isInt64() ? value.asInt64() : 0; }

// Show(s macro) -> s: "Action<TAB>Button<TAB>Type<TAB>Delay" per action, as the file stores
// them (Delay in its decimal form).
BusReply Show(const ApiCall& api) {
  const auto found = MacroArgument(api);
  if (const auto* error = std::get_if<BusReply>(&found)) return *error;
  const std::string folder = api.device->UserDataFolder();
  const auto entries = profiles::ReadMacroList(folder);
  const Json::Value file =
      profiles::ReadMacroFile(folder, entries[static_cast<size_t>(std::get<int>(found))].guid);
  const Json::Value& events = file.isObject() ? file["Events"] : Json::Value::nullSingleton();
  std::string text;
  if (events.isArray()) {
    for (const Json::Value& event : events) {
      if (!event.isObject()) continue;
      const Json::Value& button = event["Button"];
      const Json::Value& type = event["Type"];
      text += std::string(event["Action"].isString() ? event["Action"].asString() : "") + "\t" +
              std::to_string(IntegerOrZero(button)) + "\t" + std::to_string(IntegerOrZero(type)) +
              "\t" + std::to_string(profiles::MacroDelayValue(event["Delay"])) + "\n";
    }
  }
  return Text(text);
}

// Delete(s macro): keys that play it get their defaults, keys on later macros follow them
// down, and the key map is written again when keys changed.
BusReply Delete(const ApiCall& api) {
  const auto found = MacroArgument(api);
  if (const auto* error = std::get_if<BusReply>(&found)) return *error;
  CMacroControlUI* panel = EditorOf(api);
  if (panel == nullptr) return NoEditor();
  if (panel->IsRecording()) return BusReply::Error(kBusyError, "a macro is being recorded");
  // The editor must show the macro the list names: its Guid is the macro's identity.
  const int index = std::get<int>(found);
  const auto entries = profiles::ReadMacroList(api.device->UserDataFolder());
  if (!SelectMacro(*panel, index) ||
      panel->GetSelectedMacroGuid() != entries[static_cast<size_t>(index)].guid)
    return BusReply::Error(kDeviceUnreachableError,
                           "the editor does not show macro " + *TextArgument(api.call, 0) +
                               " as the macro list names it; nothing was deleted");
  bool keysChanged = false;
  if (DeleteSelectedMacroAndKeys(*api.device, *panel, keysChanged) < 0)
    return BusReply::Error(kDeviceUnreachableError, "the macro list could not be written");
  bool written = false;
  if (keysChanged && WriteKeysToDevice(*api.device, written) == 0 && !written)
    return BusReply::Error(kDeviceUnreachableError,
                           "the macro is deleted; the device did not take the new key map");
  return {};
}

// Upload(): the macros the keys use and the key map, as "key_butt_prosave" writes them.
BusReply Upload(const ApiCall& api) { return WriteKeysReply(*api.device); }

// Import(s path, s name) -> s name: the editor's checks; a refused file changes nothing. An
// empty name: the file's name, as the editor's import button gives.
BusReply Import(const ApiCall& api) {
  const std::optional<std::string> path = PathArgument(api.call, 0);
  if (!path) return Invalid("path: an absolute file path");
  const std::string* name = TextArgument(api.call, 1);
  if (name == nullptr) return Invalid("name: text, empty for the file's name");
  CMacroControlUI* panel = EditorOf(api);
  if (panel == nullptr) return NoEditor();
  if (panel->IsRecording()) return BusReply::Error(kBusyError, "a macro is being recorded");
  if (!name->empty()) {
    if (const std::string problem = NameProblem(*panel, *name); !problem.empty())
      return Invalid(problem);
  }
  const panels::MacroImportResult imported = panel->ImportMacro(*path);
  if (imported.name.empty())
    return Invalid(*path + ": " + std::string(profiles::MacroProblemDescription(imported.problem)));
  api.device->LoadMacroConfig();
  if (name->empty()) return Text(imported.name);
  if (!RenameSelected(*api.device, *panel, *name))
    return BusReply::Error(kDeviceUnreachableError, "imported as " + imported.name +
                                                        "; the macro list could not be written");
  return Text(*name);
}

// Export(s macro, s path): the macro file, byte for byte.
BusReply Export(const ApiCall& api) {
  const auto found = MacroArgument(api);
  if (const auto* error = std::get_if<BusReply>(&found)) return *error;
  const std::optional<std::string> path = PathArgument(api.call, 1);
  if (!path) return Invalid("path: an absolute file path");
  const std::string folder = api.device->UserDataFolder();
  const auto entries = profiles::ReadMacroList(folder);
  if (!profiles::ExportMacroFile(folder, entries[static_cast<size_t>(std::get<int>(found))].guid,
                                 *path))
    return Invalid(*path + ": the macro cannot be written there");
  return {};
}

// The time mode a Record call names.
std::optional<panels::RecordTimeMode> TimeModeOf(const std::string& text) {
  if (text == "real") return panels::RecordTimeMode::RealTime;
  if (text == "fixed") return panels::RecordTimeMode::FixedTime;
  if (text == "none") return panels::RecordTimeMode::NoTime;
  return std::nullopt;
}

// Record(s name, u ms, s time, u fixedMs) -> s name: a new macro of that name records the
// desktop's keys and mouse buttons for ms, then is saved and the macros are written with the
// key map, as after the editor's stop button. Returns at once; the recording ends by itself.
BusReply Record(const ApiCall& api) {
  const std::string* name = TextArgument(api.call, 0);
  // Each optional is filled by assignment: GCC 12 at -O2 takes an optional made by a
  // conditional expression for uninitialised (a false -Wmaybe-uninitialized).
  std::optional<uint32_t> ms;
  if (api.call.args.size() > 1) ms = WholeNumberOf(api.call.args[1]);
  const std::string* time = TextArgument(api.call, 2);
  std::optional<uint32_t> fixed;
  if (api.call.args.size() > 3) fixed = WholeNumberOf(api.call.args[3]);
  if (name == nullptr) return Invalid("name: not empty");
  if (!ms || *ms == 0 || *ms > kMaxRecordingMs)
    return Invalid("time: 1 to " + std::to_string(kMaxRecordingMs) + " ms");
  const std::optional<panels::RecordTimeMode> mode =
      time != nullptr ? TimeModeOf(*time) : std::nullopt;
  if (!mode) return Invalid("time mode: real, fixed or none");
  if (!fixed || *fixed > static_cast<uint32_t>(profiles::kMaxMacroDelay))
    return Invalid("fixed delay: 0 to " + std::to_string(profiles::kMaxMacroDelay) + " ms");
  CMacroControlUI* panel = EditorOf(api);
  auto* handlers =
      api.window != nullptr ? dynamic_cast<MacroHandlers*>(api.window->GetMacroRoutes()) : nullptr;
  if (panel == nullptr || handlers == nullptr || api.window->GetHost() == nullptr)
    return NoEditor();
  if (handlers->IsRecording()) return BusReply::Error(kBusyError, "a macro is being recorded");
  if (const std::string problem = NameProblem(*panel, *name); !problem.empty())
    return Invalid(problem);
  if (static_cast<int>(panel->GetMacroNames().size()) >= profiles::kMaxMacroCount)
    return Invalid("the list holds " + std::to_string(profiles::kMaxMacroCount) + " macros");
  if (panel->AddNewMacro().empty() || !RenameSelected(*api.device, *panel, *name))
    return BusReply::Error(kDeviceUnreachableError, "the macro list could not be written");
  if (toolkit::CControlUI* edit = panel->FindSubControl("macro_fixed_time_edit"))
    edit->SetText(std::to_string(*fixed));
  switch (handlers->BeginRecording(*api.device, *mode, panels::RecordPlacement::Append)) {
    case MacroHandlers::RecordingStart::Started:
      break;
    case MacroHandlers::RecordingStart::NoCapture: {
      // The new macro goes again: nothing was recorded into it.
      bool keysChanged = false;
      std::ignore = DeleteSelectedMacroAndKeys(*api.device, *panel, keysChanged);
      platform::InputCapture* capture = api.window->GetInputCapture();
      return BusReply::Error(
          kNotAvailableError,
          "the desktop's input cannot be read here" +
              (capture != nullptr ? ": " + capture->UnavailableReason() : std::string()));
    }
    case MacroHandlers::RecordingStart::Busy:
    case MacroHandlers::RecordingStart::NoEditor:
      return BusReply::Error(kBusyError, "a macro is being recorded");
  }
  handlers->StopRecordingAfter(api.window->GetHost()->Loop(), *ms);
  return Text(*name);
}

BusReply MacrosCall(const ApiCall& api) {
  if (api.call.method == "List") return List(api);
  if (api.call.method == "Show") return Show(api);
  if (api.call.method == "Delete") return Delete(api);
  if (api.call.method == "Upload") return Upload(api);
  if (api.call.method == "Import") return Import(api);
  if (api.call.method == "Export") return Export(api);
  if (api.call.method == "Record") return Record(api);
  return Invalid("no such method: " + api.call.method);
}

}  // namespace

extern const ApiFeature kMacrosFeature;
const ApiFeature kMacrosFeature = {.interface = "io.github.velmora.Q7Pro.Macros",
                                   .onManager = false,
                                   .properties = &MacrosProperties,
                                   .managerProperties = nullptr,
                                   .call = &MacrosCall,
                                   .appliesTo = &HasMacros};

}  // namespace velmora::app
