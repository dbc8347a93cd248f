// io.github.velmora.Q7Pro.Manager: the program-wide lighting switches on the manager object,
// worked as the window's own switches and game messages work them.
#include <array>
#include <string>

#include "app/app_identity.h"
#include "app/lighting/sync_lighting.h"
#include "app/main_window.h"
#include "app/scripting/api_feature.h"
#include "devices/discovery/main_window_devices.h"
#include "devices/usb_device.h"
#include "platform/registered_messages.h"

namespace velmora::app {
namespace {

using platform::BusReply;

BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

// The events of the game messages by their names in the API, with the event kind each sends.
struct GameEvent {
  const char* name;
  const char* message;
  int64_t kind;
};
constexpr std::array<GameEvent, 4> kGameEvents = {{{"start", "Game_Start", 0},
                                                   {"end", "Game_End", 1},
                                                   {"kill", "Game_Kill", 2},
                                                   {"death", "Game_Death", 2}}};
constexpr uint32_t kMaxGameMode = 255;  // a light mode number travels in one byte

// SetSync(b on): on gives every device the current device's lighting, as the selector's
// "same mode" button does; off lets every device run its own again.
BusReply SetSync(const ApiCall& api, bool on) {
  devices::MainWindowDevices& devices = api.window->Devices();
  if (!on) {
    for (devices::COrvaneUSBDevice* device : devices.Devices(devices::DeviceList::All))
      device->SetSynchronised(false);
    return {};
  }
  devices::COrvaneUSBDevice* current = devices.GetCurrentDevice();
  if (api.sync == nullptr || current == nullptr)
    return BusReply::Error(kDeviceUnreachableError, "no device to synchronise with");
  api.sync->ApplySameMode(*current);
  if (!current->IsSynchronised())
    return Invalid("the current device's effect cannot be synchronised");
  return {};
}

BusReply ManagerCall(const ApiCall& api) {
  const platform::BusCall& call = api.call;
  if (call.method == "SetSync" || call.method == "SetLightControl") {
    const bool on = std::get<bool>(call.args.at(0));  // GDBus checked the type
    if (call.method == "SetSync") return SetSync(api, on);
    if (api.window->IsLightControlOn() != on) api.window->FlipLightControl();
    return {};
  }
  if (call.method == "GameEvent") {
    const std::string& event = std::get<std::string>(call.args.at(0));
    const uint32_t mode = std::get<uint32_t>(call.args.at(1));
    if (mode > kMaxGameMode) return Invalid("mode: 0 to " + std::to_string(kMaxGameMode));
    for (const GameEvent& known : kGameEvents) {
      if (event != known.name) continue;
      api.window->SendMessage(platform::RegisterWindowMessage(known.message),
                              static_cast<toolkit::UiWParam>(known.kind),
                              static_cast<toolkit::UiLParam>(mode));
      return {};
    }
    return Invalid("event: start, end, kill or death");
  }
  return Invalid("no such method: " + call.method);
}

// Sync: whether some device runs synchronised lighting; LightControl: whether the program
// drives the lighting.
platform::BusProperties ManagerProperties(CMainWnd& window) {
  bool synchronised = false;
  for (devices::COrvaneUSBDevice* device : window.Devices().Devices(devices::DeviceList::All))
    synchronised = synchronised || device->IsSynchronised();
  return {{"Sync", synchronised}, {"LightControl", window.IsLightControlOn()}};
}

}  // namespace

extern const ApiFeature kManagerFeature;
const ApiFeature kManagerFeature = {.interface = "io.github.velmora.Q7Pro.Manager",
                                    .onManager = true,
                                    .properties = nullptr,
                                    .managerProperties = &ManagerProperties,
                                    .call = &ManagerCall};

}  // namespace velmora::app
