// io.github.velmora.Q7Pro.Keys: a keyboard's or mouse's keys and what each does, given new
// functions and written to the device through the same operations as the key assignment panel.
#include <cctype>
#include <string>
#include <vector>

#include "app/key_assign/key_assign_handlers.h"
#include "app/scripting/api_feature.h"
#include "devices/keys/assignment_words.h"
#include "devices/keys/key_code_table.h"
#include "devices/keys/key_vocabulary.h"
#include "devices/usb_device.h"
#include "panels/keyset/key_set_control_ui.h"

namespace velmora::app {
namespace {

using platform::BusProperties;
using platform::BusReply;

// The mark a remapped key's legend carries on the picture.
constexpr std::string_view kRemappedMark = "\u2022";

bool HasKeys(const devices::COrvaneUSBDevice& device) {
  const devices::DeviceKind kind = device.GetDeviceKind();
  return kind == devices::DeviceKind::Keyboard || kind == devices::DeviceKind::Mouse;
}

BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The names a key answers to: its name on the page and, for a key the key table knows, the
// table's name of its default.
std::vector<std::string> NamesOf(const devices::COrvaneUSBDevice& device, int index,
                                 const profiles::KeyAssignEntry& entry) {
  std::vector<std::string> names;
  std::string shown = device.KeyDisplayName(index);
  if (shown.ends_with(kRemappedMark)) shown.erase(shown.size() - kRemappedMark.size());
  if (!shown.empty()) names.push_back(shown);
  const profiles::KeyAssignment& own = entry.factory.type != 0 ? entry.factory : entry.current;
  if (const auto row = devices::FindRowByCode(own.type, own.first, own.second))
    names.push_back(devices::KeyRowName(*row));
  return names;
}

// KEY: a key's index, or a name it answers to (without regard to case); -1 when none.
int FindKey(const devices::COrvaneUSBDevice& device, const std::string& key) {
  const std::vector<profiles::KeyAssignEntry> keys = device.AssignedKeys();
  if (!key.empty() &&
      std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      key.size() < 5) {
    const int index = std::stoi(key);
    return static_cast<size_t>(index) < keys.size() ? index : -1;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    for (const std::string& name : NamesOf(device, static_cast<int>(i), keys[i])) {
      if (Lower(name) == Lower(key)) return static_cast<int>(i);
    }
  }
  return -1;
}

BusProperties KeysProperties(devices::COrvaneUSBDevice& device) {
  const std::vector<profiles::KeyAssignEntry> keys = device.AssignedKeys();
  std::string lines;
  const profiles::KeyAssignment none{0, devices::kTypeKeyboardKey, 0, 0};
  for (size_t i = 0; i < keys.size(); ++i) {
    // A key position the keyboard does not have (no default, nothing assigned) is not listed.
    const auto empty = [&none](profiles::KeyAssignment code) {
      code.position = 0;
      return code == none;
    };
    if (empty(keys[i].current) && empty(keys[i].factory)) continue;
    std::string function =
        devices::AssignmentLabel(devices::TheKeyVocabulary(), device.GetLanguageTexts(),
                                 keys[i].current, device.MacroNameList());
    // An empty text gets its dash with push_back: GCC 12 at -O3 takes the assignment of a short
    // literal to a string for an overlapping copy (a false -Wrestrict) and fails the build.
    if (function.empty()) function.push_back('-');
    std::string name = device.KeyDisplayName(static_cast<int>(i));
    if (name.ends_with(kRemappedMark)) name.erase(name.size() - kRemappedMark.size());
    if (name.empty()) name.push_back('-');
    lines += std::to_string(i);
    lines += '\t';
    lines += name;
    lines += '\t';
    lines += function;
    if (keys[i].current != keys[i].factory) lines += "\t*";
    lines += '\n';
  }
  return {{"Keys", lines}, {"KeyCount", static_cast<uint32_t>(keys.size())}};
}

// Assign(s key, s function, s arguments): the words of the assignment vocabulary.
BusReply Assign(const ApiCall& api) {
  const auto* key =
      api.call.args.size() == 3 ? std::get_if<std::string>(&api.call.args[0]) : nullptr;
  const auto* function = key != nullptr ? std::get_if<std::string>(&api.call.args[1]) : nullptr;
  const auto* arguments =
      function != nullptr ? std::get_if<std::string>(&api.call.args[2]) : nullptr;
  if (arguments == nullptr) return Invalid("key, function and arguments: three strings");
  devices::COrvaneUSBDevice& device = *api.device;
  const int index = FindKey(device, *key);
  if (index < 0) return Invalid("no key " + *key + " (see the Keys property)");
  const devices::AssignmentWords words = devices::ParseAssignmentWords(
      *function, devices::SplitWords(*arguments), device.MacroCount());
  if (!words.assignment) return Invalid(words.error);
  const profiles::KeyAssignEntry entry = device.AssignedKeys()[static_cast<size_t>(index)];
  const profiles::KeyAssignment record = words.isDefault ? entry.factory : *words.assignment;
  const KeyStoreResult result = StoreKeyAssignment(device, index, record);
  // The panel shows the key it edits as it is now.
  if (panels::CKeySetControlUI* panel = KeyAssignPanelOf(device);
      panel != nullptr && device.GetSelectedKey() == index) {
    const profiles::KeyAssignEntry now = device.AssignedKeys()[static_cast<size_t>(index)];
    panel->LoadKey(now.current, now.factory);
  }
  if (result == KeyStoreResult::Refused)
    return BusReply::Error(kDeviceUnreachableError,
                           "the device refused the key map; the key keeps its function");
  return {};
}

BusReply KeysCall(const ApiCall& api) {
  if (api.call.method == "Assign") return Assign(api);
  if (api.call.method == "WriteKeyMap") return WriteKeysReply(*api.device);
  return Invalid("no such method: " + api.call.method);
}

}  // namespace

BusReply WriteKeysReply(devices::COrvaneUSBDevice& device) {
  bool written = false;
  const int result = WriteKeysToDevice(device, written);
  if (result > 0)
    return Invalid("the macros are " + std::to_string(result) +
                   " actions too many for the device's memory; nothing was written");
  if (!written)
    return BusReply::Error(kDeviceUnreachableError, "the device did not take the key map");
  return {};
}

extern const ApiFeature kKeysFeature;
const ApiFeature kKeysFeature = {.interface = "io.github.velmora.Q7Pro.Keys",
                                 .onManager = false,
                                 .properties = &KeysProperties,
                                 .managerProperties = nullptr,
                                 .call = &KeysCall,
                                 .appliesTo = &HasKeys};

}  // namespace velmora::app
